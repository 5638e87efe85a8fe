#pragma once
// A set of key slots (0 to 199) as a fixed bit field, and a copy of one that
// another thread can test without a lock.
#include <array>
#include <atomic>
#include <cstdint>

namespace bz {

class KeySet {
  public:
    static constexpr int kKeys = 200;
    static constexpr int kWords = (kKeys + 63) / 64;

    void add(int key) {
        if (isKey(key))
            words[static_cast<std::size_t>(key) / 64] |= bit(key);
    }
    bool has(int key) const {
        return isKey(key) && (words[static_cast<std::size_t>(key) / 64] & bit(key)) != 0;
    }
    bool empty() const {
        for (std::uint64_t w : words)
            if (w != 0)
                return false;
        return true;
    }
    int count() const {
        int n = 0;
        for (std::uint64_t w : words)
            n += __builtin_popcountll(w);
        return n;
    }
    // The lowest key in the set, -1 when empty.
    int first() const {
        for (int i = 0; i < kWords; ++i)
            if (words[i] != 0)
                return i * 64 + __builtin_ctzll(words[i]);
        return -1;
    }
    void merge(const KeySet& other) {
        for (int i = 0; i < kWords; ++i)
            words[i] |= other.words[i];
    }
    // Calls f(key) for every key in the set, in ascending order.
    template <class F> void forEach(F f) const {
        for (int i = 0; i < kWords; ++i)
            for (std::uint64_t w = words[i]; w != 0; w &= w - 1)
                f(i * 64 + __builtin_ctzll(w));
    }

    std::array<std::uint64_t, kWords> words{};

  private:
    static bool isKey(int key) { return key >= 0 && key < kKeys; }
    static std::uint64_t bit(int key) { return std::uint64_t{1} << (key % 64); }
};

// Written by one thread, tested by another without a lock: a set stored
// with release is seen whole by a thread that has synchronised with the
// writer since (for example through a mutex).
class AtomicKeySet {
  public:
    void store(const KeySet& set) {
        for (int i = 0; i < KeySet::kWords; ++i)
            words[i].store(set.words[i], std::memory_order_release);
    }
    KeySet load() const {
        KeySet set;
        for (int i = 0; i < KeySet::kWords; ++i)
            set.words[i] = words[i].load(std::memory_order_acquire);
        return set;
    }
    // Adds `set`'s keys.
    void merge(const KeySet& set) {
        for (int i = 0; i < KeySet::kWords; ++i)
            words[i].fetch_or(set.words[i], std::memory_order_acq_rel);
    }
    // Empties the set and returns what it held. Words seen empty are left
    // alone (a key added meanwhile is taken by the next call).
    KeySet take() {
        KeySet set;
        for (int i = 0; i < KeySet::kWords; ++i)
            if (words[i].load(std::memory_order_relaxed) != 0)
                set.words[i] = words[i].exchange(0, std::memory_order_acq_rel);
        return set;
    }
    bool empty() const {
        for (const auto& w : words)
            if (w.load(std::memory_order_acquire) != 0)
                return false;
        return true;
    }
    void clear() { store(KeySet()); }
    bool has(int key) const {
        if (key < 0 || key >= KeySet::kKeys)
            return false;
        const std::uint64_t w =
            words[static_cast<std::size_t>(key) / 64].load(std::memory_order_acquire);
        return (w & (std::uint64_t{1} << (key % 64))) != 0;
    }

  private:
    std::array<std::atomic<std::uint64_t>, KeySet::kWords> words{};
};

} // namespace bz
