#pragma once
// Each test gets its own data folder and preference store, never the player's real one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/PrefsStore.h"

namespace nf_test {

// Makes a new folder "<prefix>-XXXXXX" under the test temporary directory and points the data
// folder there. With `openStore` the process-wide store is a fresh one in that folder.
// Returns an empty path (and fails the test) when no folder could be made.
inline std::filesystem::path UseFreshDataDir(const std::string& prefix, bool openStore = true) {
    std::string tmpl = (std::filesystem::path(::testing::TempDir()) / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) {
        ADD_FAILURE() << "cannot make a temporary folder from " << tmpl;
        return {};
    }
    std::filesystem::path dir = tmpl;
    engine::SetDataDir(dir);
    if (openStore) engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "prefs.json"));
    return dir;
}

}  // namespace nf_test
