#pragma once
// Reading PNG files: the size from the header alone, and the pixels as 8-bit RGBA, top row
// first. libpng on the desktop; stb_image in the browser build, which has no libpng.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::png {

// False, with `error` set, when the file is missing or not a PNG.
bool ReadSize(const std::string& file, int& width, int& height, std::string& error);
// Decodes into `rgba` (width * height * 4 bytes, already sized); false with `error` when the
// file cannot be decoded or no longer has that size.
bool ReadRgba(const std::string& file, int width, int height, std::vector<uint8_t>& rgba, std::string& error);

}  // namespace engine::png
