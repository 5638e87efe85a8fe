#pragma once
// Loads the built plug-in file through our host, as a host would, and
// switches it on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/PluginHost.h"
#include "support/TestDataFolder.h"

// The engine reads its kit library and rhythms from the data folder that
// KDR_CONFIG names: the shared test folder.
inline ::testing::Environment* const kSharedDataFolder =
    ::testing::AddGlobalTestEnvironment(new bz::test::SharedDataFolderEnvironment);

class PluginFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(host.load(KDR_PLUGIN_PATH)) << host.error();
        effect = host.effect();
        host.start(44100.0f, 512);
    }

    // The text a dispatcher opcode writes into a buffer full of 'x'.
    std::string textOf(std::int32_t opcode, std::int32_t index) {
        std::vector<char> buffer(256, 'x');
        host.dispatch(opcode, index, 0, buffer.data());
        return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
    }

    std::vector<float> allParameters() {
        std::vector<float> values;
        for (int i = 0; i < host.numParams(); ++i)
            values.push_back(host.getParameter(i));
        return values;
    }

    bz::host::PluginHost host;
    AEffect* effect = nullptr;
};
