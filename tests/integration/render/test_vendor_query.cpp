// The plug-in's own kit-loading query, asked through the dispatcher as a
// host that knows it does.
#include <gtest/gtest.h>

#include <cstring>

#include "host/PluginHost.h"
#include "shell/KdrVendorQuery.h"

namespace {

class VendorQuery : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(host.load(KDR_PLUGIN_PATH)) << host.error();
        host.start(44100.0f, 512);
    }

    // A record full of a marker byte, with `size` set.
    static KdrLoadStatus marked(std::int32_t size) {
        KdrLoadStatus status;
        std::memset(&status, 0x5A, sizeof status);
        status.size = size;
        return status;
    }

    bz::host::PluginHost host;
};

// Resuming waited for the default kit: it is complete before any block.
TEST_F(VendorQuery, AnswersWithTheLoadingState) {
    KdrLoadStatus status = marked(sizeof(KdrLoadStatus));
    EXPECT_EQ(host.dispatch(effVendorSpecific, kKdrLoadQuery, 0, &status), 1);
    EXPECT_EQ(status.size, static_cast<std::int32_t>(sizeof(KdrLoadStatus)));
    EXPECT_EQ(status.keysTotal, 200);
    EXPECT_EQ(status.keysDone, 200);
    EXPECT_EQ(status.loading, 0);
    EXPECT_GT(status.memoryBytes, 0);
    EXPECT_GE(status.memoryPeakBytes, status.memoryBytes);

    // A record of the first layout gets all but the peak.
    KdrLoadStatus shorter = marked(kKdrLoadStatusMinSize);
    EXPECT_EQ(host.dispatch(effVendorSpecific, kKdrLoadQuery, 0, &shorter), 1);
    EXPECT_EQ(shorter.memoryBytes, status.memoryBytes);
    EXPECT_EQ(shorter.memoryPeakBytes, marked(0).memoryPeakBytes);
}

TEST_F(VendorQuery, OtherCallsAnswerZeroAndWriteNothing) {
    struct Call {
        const char* what;
        std::int32_t index;
        std::intptr_t value;
        std::int32_t size;
    };
    const Call calls[] = {
        {"another index", 0x4B64724D, 0, sizeof(KdrLoadStatus)},
        {"index 0", 0, 0, sizeof(KdrLoadStatus)},
        {"a non-zero value", kKdrLoadQuery, 1, sizeof(KdrLoadStatus)},
        {"a record too small", kKdrLoadQuery, 0, kKdrLoadStatusMinSize - 8},
        {"a negative size", kKdrLoadQuery, 0, -1},
    };
    for (const Call& call : calls) {
        KdrLoadStatus status = marked(call.size);
        const KdrLoadStatus before = status;
        EXPECT_EQ(host.dispatch(effVendorSpecific, call.index, call.value, &status), 0)
            << call.what;
        EXPECT_EQ(std::memcmp(&status, &before, sizeof status), 0) << call.what;
    }
    EXPECT_EQ(host.dispatch(effVendorSpecific, kKdrLoadQuery, 0, nullptr), 0);
}

} // namespace
