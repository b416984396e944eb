#pragma once
// Replaces a file with new contents so that a crash or a full disk leaves either the old file or
// the whole new one: written to "<file><suffix>", synced, then renamed over the file.
#include <filesystem>
#include <string>

namespace engine {

// False, with `error` saying why, when the new contents could not be put in place; the
// temporary file is removed then and the old file is untouched.
bool ReplaceFile(const std::filesystem::path& file, const std::string& bytes, std::string& error,
                 const std::string& suffix = ".tmp");

}  // namespace engine
