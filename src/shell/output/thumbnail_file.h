#pragma once
// The thumbnail file beside every saved model: an uncompressed 8-bit
// device-independent bitmap, little-endian, rows from the bottom, pixels at
// offset 1078 after the 256-entry palette. The reader also takes 24-bit
// pictures and refuses anything it cannot show safely.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/output/thumbnail_image.h"

namespace shell {

inline constexpr std::size_t thumbnail_pixel_offset = 14 + 40 + 4 * 256;  // 1078
// Larger pictures are not thumbnails: the reader refuses them.
inline constexpr int thumbnail_largest_side = 4096;

// The picture's file beside the document: the file name's part from its
// last "." becomes ".bmp"; a name without "." gets ".bmp" appended.
std::filesystem::path thumbnail_path_for(const std::filesystem::path& document);

// The whole file's bytes.
std::string encode_thumbnail_bitmap(const PalettePicture& picture);
// Written whole through a temporary file; false when it cannot be written.
bool write_thumbnail_file(const std::filesystem::path& path, const PalettePicture& picture);

// The picture of a bitmap file's bytes (8-bit palette or 24-bit, no
// compression); nothing, with the reason in why, for anything else.
std::optional<RgbImage> decode_thumbnail_bitmap(std::string_view bytes, std::string* why = nullptr);
// Reads at most the bytes a largest thumbnail can have.
std::optional<RgbImage> read_thumbnail_file(const std::filesystem::path& path, std::string* why = nullptr);

}  // namespace shell
