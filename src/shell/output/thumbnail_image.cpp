/*
 * Finds the drawn part of a rendered view, cuts it out, shrinks it by area averaging and turns it
 * into an 8-bit grey picture. The functions work on values and share no state but the fixed
 * palette, which is built once. The content box counts rows from the bottom while pixels are
 * stored from the top, so row numbers are converted wherever the two meet.
 */
#include "shell/output/thumbnail_image.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace shell {
namespace {

// The top byte is masked off, so white stays background whatever that byte holds.
bool is_content(std::uint32_t pixel) { return (pixel & 0xFFFFFF) != white_pixel; }

bool column_filled(const RgbImage& image, int x)
{
    for (int row = 0; row < image.height; ++row)
        if (is_content(image.at(x, row)))
            return true;
    return false;
}

// The last five columns never count for a row: they hold the view's border.
bool row_filled(const RgbImage& image, int row)
{
    for (int x = 0; x <= image.width - 6; ++x)
        if (is_content(image.at_bottom_up(x, row)))
            return true;
    return false;
}

// One destination pixel's share of one source pixel along an axis.
struct AxisWeight {
    int source;
    int destination;
    double weight;
};

// Source pixel i covers [i·D/S, (i+1)·D/S) of the destination axis; each
// part of it lying in one destination pixel is that pixel's weight for it.
std::vector<AxisWeight> axis_weights(int source_size, int destination_size)
{
    // Shrinking 4 pixels to 3 gives a scale of 0.75: source 1 covers 0.75 to 1.5 and adds 0.25 to
    // pixel 0 and 0.5 to pixel 1. The shares of a destination pixel add up to about 1, so the sums
    // need no division later.
    std::vector<AxisWeight> weights;
    const double scale = double(destination_size) / source_size;
    for (int i = 0; i < source_size; ++i) {
        const double from = i * scale;
        const double to = (i + 1) * scale;
        for (int d = int(from); d < destination_size && d < to; ++d) {
            const double share = std::min(to, d + 1.0) - std::max(from, double(d));
            // Drops the slivers that rounding leaves at pixel borders.
            if (share >= 0.0001)
                weights.push_back({i, d, share});
        }
    }
    return weights;
}

int channel(std::uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }

std::uint32_t pack(int r, int g, int b) { return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b); }

// Smallest squared distance over the 256 entries; on a tie the lower index wins. Dark red (26, 0,
// 0) lands on grey 6 at index 216, with distance 472 against 625 for the nearest red.
std::uint8_t nearest_palette_index(std::uint32_t rgb)
{
    const std::vector<std::uint32_t>& palette = fixed_palette();
    int best = 0;
    long best_distance = -1;
    for (int n = 0; n < int(palette.size()); ++n) {
        const long dr = channel(rgb, 16) - channel(palette[n], 16);
        const long dg = channel(rgb, 8) - channel(palette[n], 8);
        const long db = channel(rgb, 0) - channel(palette[n], 0);
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = n;
            best_distance = distance;
        }
    }
    return std::uint8_t(best);
}

}  // namespace

// Negative sides count as zero here, so the product of the sizes cannot wrap.
RgbImage::RgbImage(int w, int h, std::uint32_t fill)
    : width(w), height(h), pixels(std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)), fill)
{}

ContentBox FindContentBox(const RgbImage& image)
{
    const int w = image.width;
    const int h = image.height;
    ContentBox box;
    if (w <= 0 || h <= 0)
        return box;
    // The start values stand for finding nothing. An all-white 100 x 80 picture gives lower and
    // upper 70, left and right 95, and after widening columns 85 to 95 and rows 60 to 70.
    box.lower = h - 10;
    for (int row = 5; row < h - 10; ++row)
        if (row_filled(image, row)) {
            box.lower = row;
            break;
        }
    box.upper = box.lower;
    for (int row = h - 10; row > box.lower; --row)
        if (row_filled(image, row)) {
            box.upper = row;
            break;
        }
    box.left = w - 5;
    for (int x = 5; x < w - 5; ++x)
        if (column_filled(image, x)) {
            box.left = x;
            break;
        }
    box.right = box.left;
    for (int x = w - 5; x > box.left; --x)
        if (column_filled(image, x)) {
            box.right = x;
            break;
        }
    // An edge moves by the full 10 or not at all: left 30 becomes 20, but left 8 stays 8. In a
    // picture 80 high, upper 65 stays too, because 75 would pass row 70.
    if (box.lower > 10)
        box.lower -= 10;
    if (box.left > 10)
        box.left -= 10;
    if (box.upper + 10 < h - 10)
        box.upper += 10;
    if (box.right + 10 < w - 5)
        box.right += 10;
    return box;
}

PictureSize fit_size_to_box(const ContentBox& box, PictureSize wanted)
{
    const int bw = box.width();
    const int bh = box.height();
    if (bw < wanted.width && bh < wanted.height)
        return {std::max(bw, 0), std::max(bh, 0)};
    // Still reached by a tall box without width, which would divide by zero below.
    if (bw <= 0 || wanted.width <= 0)
        return {0, 0};
    const double c = double(bh) / bw;
    const double e = double(wanted.height) / wanted.width;
    PictureSize fitted = wanted;
    // Compares height to width. A 400 x 100 box with 200 x 200 wanted has 0.25 against 1 and
    // becomes 200 x 50. Neither side ends up larger than the box's. A very flat box can truncate
    // to height 0, a size ResampleBitmap answers with nothing.
    if (c > e)
        fitted.width = int(wanted.width * e / c);
    else
        fitted.height = int(wanted.height * c / e);
    return fitted;
}

RgbImage copy_content_box(const RgbImage& image, const ContentBox& box)
{
    const int left = std::clamp(box.left, 0, image.width);
    // The lower bound is the clipped left edge, so a reversed box gives an empty copy rather than
    // a negative width. The bottom edge is bound to the top in the same way.
    const int right = std::clamp(box.right, left, image.width);
    // Bottom-up row r is top-down row height - 1 - r.
    const int top = std::clamp(image.height - 1 - box.upper, 0, image.height);
    const int bottom = std::clamp(image.height - 1 - box.lower, top, image.height);
    RgbImage copy(right - left, bottom - top, white_pixel);
    for (int y = 0; y < copy.height; ++y)
        std::copy_n(image.pixels.begin() + std::ptrdiff_t(top + y) * image.width + left, copy.width,
                    copy.pixels.begin() + std::ptrdiff_t(y) * copy.width);
    return copy;
}

std::optional<RgbImage> ResampleBitmap(const RgbImage& image, int width, int height)
{
    if (width <= 0 || height <= 0 || width > image.width || height > image.height)
        return std::nullopt;
    const std::vector<AxisWeight> columns = axis_weights(image.width, width);
    const std::vector<AxisWeight> rows = axis_weights(image.height, height);
    std::vector<double> sums(std::size_t(width) * height * 3, 0.0);
    // A pixel's weight is the area it covers, the product of its row and column shares. Reducing 2
    // x 2 to one pixel weighs each by 0.25, so 10, 20, 30 and 40 give 25.
    for (const AxisWeight& row : rows) {
        double* target_row = &sums[std::size_t(row.destination) * width * 3];
        for (const AxisWeight& column : columns) {
            const std::uint32_t pixel = image.at(column.source, row.source);
            const double weight = row.weight * column.weight;
            double* target = target_row + std::size_t(column.destination) * 3;
            target[0] += weight * channel(pixel, 16);
            target[1] += weight * channel(pixel, 8);
            target[2] += weight * channel(pixel, 0);
        }
    }
    RgbImage result(width, height, 0);
    for (std::size_t n = 0; n < result.pixels.size(); ++n) {
        // Truncated, but a sum of shares a rounding step below a whole value keeps it.
        const auto clamp_channel = [](double value) { return std::clamp(int(value + 1e-6), 0, 255); };
        result.pixels[n] =
            pack(clamp_channel(sums[3 * n]), clamp_channel(sums[3 * n + 1]), clamp_channel(sums[3 * n + 2]));
    }
    return result;
}

const std::vector<std::uint32_t>& fixed_palette()
{
    static const std::vector<std::uint32_t> palette = [] {
        std::vector<std::uint32_t> entries;
        // The order fixes the indices: a cube colour sits at 36r + 6g + b, so pure red is 180 and
        // white 215, and the greys follow from 216.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    entries.push_back(pack(r * 51, g * 51, b * 51));
        // Greys between the cube's own six.
        for (int k = 1; entries.size() < 256; ++k) {
            // k runs from 1 to 40 and gives 6 up to 249, so black and white are not repeated.
            const int v = int(std::lround(k * 255.0 / 41.0));
            entries.push_back(pack(v, v, v));
        }
        return entries;
    }();
    return palette;
}

std::uint32_t grey_palette_entry(std::uint32_t rgb, bool grey_middle)
{
    const double r = channel(rgb, 16);
    const double g = channel(rgb, 8);
    const double b = channel(rgb, 0);
    // Pure red gives sqrt(65025 / 3), cut to 147, which grey_middle then turns into 120.
    int n = int(std::sqrt((r * r + g * g + b * b) * 0.3333333333333333));
    // White itself stays 255, while grey 249 drops to 219 and so stands out from a white
    // background.
    if (n > 220 && n < 255)
        n -= 30;
    if (grey_middle && n > 50 && n < 150)
        n = 120;
    n = std::clamp(n, 0, 255);
    return pack(n, n, n);
}

PalettePicture make_grey_palette_picture(const RgbImage& image, bool grey_middle)
{
    PalettePicture picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.indices.reserve(image.pixels.size());
    // Remembers the index for a colour already met, sparing the search through 256 entries for
    // repeated pixels.
    std::unordered_map<std::uint32_t, std::uint8_t> known;
    for (std::uint32_t pixel : image.pixels) {
        const std::uint32_t rgb = pixel & 0xFFFFFF;
        auto found = known.find(rgb);
        if (found == known.end())
            found = known.emplace(rgb, nearest_palette_index(rgb)).first;
        picture.indices.push_back(found->second);
    }
    // The indices were chosen against the coloured palette. Greying the entries in place, in the
    // same order, keeps them valid.
    for (std::uint32_t entry : fixed_palette())
        picture.palette.push_back(grey_palette_entry(entry, grey_middle));
    return picture;
}

}  // namespace shell
