#pragma once
// The picture steps of a thumbnail, free of windows: where the drawn content
// of a rendered view lies, the size the thumbnail gets, the reduction to that
// size and the 8-bit grey picture that goes into the file. Rows are counted
// from the bottom, as in the bitmap file.

#include <cstdint>
#include <optional>
#include <vector>

namespace shell {

// 0x00RRGGBB pixels, rows from the top (as rendered).
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    RgbImage() = default;
    RgbImage(int w, int h, std::uint32_t fill);
    std::uint32_t at(int x, int row_from_top) const { return pixels[std::size_t(row_from_top) * width + x]; }
    // Row numbers from the bottom, as the content box gives them.
    std::uint32_t at_bottom_up(int x, int row) const { return at(x, height - 1 - row); }
};

inline constexpr std::uint32_t white_pixel = 0xFFFFFF;

// The drawn content in bottom-up rows; width right - left, height upper - lower.
struct ContentBox {
    int left = 0;
    int lower = 0;
    int right = 0;
    int upper = 0;
    int width() const { return right - left; }
    int height() const { return upper - lower; }
};

// Anything not pure white is content. Rows are searched from row 5 up and
// from H - 10 down, columns from 5 and from W - 5, then the box is widened by
// 10 pixels where the picture allows: an all-white picture gives the 10 x 10
// box at its upper right.
ContentBox FindContentBox(const RgbImage& image);

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The thumbnail's size for the box: the box's own size when it is smaller
// than the wanted one (pictures are never enlarged), otherwise the wanted
// size narrowed or lowered to the box's proportions.
PictureSize fit_size_to_box(const ContentBox& box, PictureSize wanted);

// The box out of the picture: columns left to right - 1, rows upper down
// to lower + 1 (from the bottom); the box is first clipped to the picture.
RgbImage copy_content_box(const RgbImage& image, const ContentBox& box);

// Area-averaging reduction; nothing when either wanted side is larger than
// the picture's or not positive (pictures are never enlarged).
std::optional<RgbImage> ResampleBitmap(const RgbImage& image, int width, int height);

// An 8-bit picture with its 256-entry palette (0x00RRGGBB).
struct PalettePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette;  // 256 entries
    std::vector<std::uint8_t> indices;   // rows from the top
};

// Maps the colours to a fixed 256-colour palette (a 6 x 6 x 6 colour cube
// and a ramp of 40 greys) and greys that palette: each entry becomes
// n = sqrt((r² + g² + b²) / 3), near-white (220 < n < 255) 30 darker, and
// with grey_middle the middle tones (50 < n < 150) the one grey 120.
PalettePicture make_grey_palette_picture(const RgbImage& image, bool grey_middle);

// The fixed palette before greying, and the greying of one entry.
const std::vector<std::uint32_t>& fixed_palette();
std::uint32_t grey_palette_entry(std::uint32_t rgb, bool grey_middle);

}  // namespace shell
