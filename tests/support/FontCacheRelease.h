#pragma once
// cairo and fontconfig keep their font caches for the life of the process;
// handing them back when the tests end keeps the leak checker to our own
// memory. Use the macro once per test program.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

class FontCacheRelease : public ::testing::Environment {
  public:
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

#define KDR_RELEASE_FONT_CACHES_AT_EXIT                                                            \
    namespace {                                                                                    \
    const auto* const fontCacheRelease =                                                           \
        ::testing::AddGlobalTestEnvironment(new FontCacheRelease);                                 \
    }
