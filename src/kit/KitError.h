#pragma once
// Errors of the kit model and its readers: class prefix, qualified
// operation name, fixed text (ending with a blank) and the offending value.
#include <stdexcept>
#include <string>

namespace bz {

[[noreturn]] inline void throwKitError(const char* classPrefix, const char* operation,
                                       const char* text, const std::string& value) {
    throw std::logic_error(std::string(classPrefix) + operation + text + value);
}

[[noreturn]] inline void throwKitError(const char* classPrefix, const char* operation,
                                       const char* text, int value) {
    throwKitError(classPrefix, operation, text, std::to_string(value));
}

} // namespace bz
