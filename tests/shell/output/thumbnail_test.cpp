/*
 * Follows a thumbnail from rendered pixels to the bitmap on disk: find the box around the drawn
 * content, fit its size to the wanted one, reduce by area averaging, turn the colours into a grey
 * palette and encode an 8-bit bitmap. The early tests check these steps one at a time with sizes
 * small enough to work out by hand. The later ones run the whole path through SaveThumbnail and
 * SaveToolBitmap and read the size back from the file's header. Image rows count from the top,
 * while content boxes and the file's rows count from the bottom, so several expected values are
 * flipped.
 */
#include "unique_temp_folder.h"
#include "output_test_support.h"
#include "shell/output/thumbnail_file.h"
#include "shell/output/thumbnail_image.h"
#include "shell/output/thumbnail_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

using namespace shell;
using output_test::read_bytes;
using output_test::u32;

namespace {

// A white picture with a black rectangle, given in rows from the top.
RgbImage picture_with_rectangle(int w, int h, int x0, int y0, int x1, int y1)
{
    RgbImage image(w, h, white_pixel);
    // The end values are exclusive: x0 = 100 and x1 = 300 paint columns 100 to 299.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            image.pixels[std::size_t(y) * w + x] = 0x203040;
    return image;
}

}  // namespace

TEST(ThumbnailPath, ExtensionFromTheFileNamesLastDot)
{
    const struct {
        const char* document;
        const char* picture;
    } cases[] = {
        {"/jobs/rev.2/part.krv", "/jobs/rev.2/part.bmp"},  // a dot in the folder does not count
        {"/jobs/part", "/jobs/part.bmp"},
        {"/jobs/a.b.krv", "/jobs/a.b.bmp"},
        {"part.sat", "part.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(thumbnail_path_for(c.document), std::filesystem::path(c.picture)) << c.document;
}

TEST(ThumbnailContentBox, AllWhiteGivesTheTenByTenBoxAtTheUpperRight)
{
    const RgbImage white(400, 300, white_pixel);
    // With nothing drawn the edges come from fixed distances to the upper right corner: for 400 x
    // 300, rows 280 to 290 and columns 385 to 395. The size is the plain difference of the edges,
    // hence 10 x 10 and not 11 x 11.
    const ContentBox box = FindContentBox(white);
    EXPECT_EQ(box.lower, 300 - 20);
    EXPECT_EQ(box.upper, 300 - 10);
    EXPECT_EQ(box.left, 400 - 15);
    EXPECT_EQ(box.right, 400 - 5);
    const std::optional<PalettePicture> picture = make_thumbnail_picture(white, {200, 150}, false);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 10);
    EXPECT_EQ(picture->height, 10);
}

TEST(ThumbnailContentBox, DrawnRectangleWidenedByTen)
{
    // Rows 50..149 from the top of 300 are rows 150..249 from the bottom.
    const ContentBox box = FindContentBox(picture_with_rectangle(400, 300, 100, 50, 300, 150));
    // The painted columns 100 to 299 move out by 10 on each side to 90 and 309, which makes the
    // box 219 wide. In the same way rows 150 to 249 become 140 and 259, 119 high.
    EXPECT_EQ(box.left, 90);
    EXPECT_EQ(box.right, 309);
    EXPECT_EQ(box.lower, 140);
    EXPECT_EQ(box.upper, 259);
}

// The paint covers columns 96 to 99, inside the last five columns, 95 to 99. The lower edge
// therefore ends where an all-white picture has it: 100 - 10 - 10 = 80, as 300 - 10 - 10 = 280
// above.
TEST(ThumbnailContentBox, TheLastFiveColumnsNeverFillARow)
{
    // Content only in the right border: columns count, rows do not.
    const ContentBox box = FindContentBox(picture_with_rectangle(100, 100, 96, 0, 100, 100));
    EXPECT_EQ(box.lower, 80);  // no filled row: H - 10, widened
    EXPECT_EQ(box.left, 85);   // no filled column from 5 below W - 5: W - 5, widened
}

TEST(ThumbnailFit, SizesForBoxes)
{
    const struct {
        int box_w, box_h;
        int width, height;
    } cases[] = {
        {100, 80, 100, 80},    // smaller: never enlarged
        {10, 10, 10, 10},      // the all-white box
        {600, 100, 200, 33},   // wide: 200 wide, 150 * (1/6) / 0.75 high
        {100, 600, 25, 150},   // tall: 200 * 0.75 / 6 wide
        {400, 300, 200, 150},  // the wanted proportions
        {200, 100, 200, 100},  // as wide as wanted: fitted, 150 * 0.5 / 0.75
    };
    for (const auto& c : cases) {
        // The box starts at zero, so its far edges are its width and height. The side that limits
        // the fit takes the full wanted length and the other is cut to a whole number: 600 x 100
        // gives 33.3 and so 33.
        const PictureSize fitted = fit_size_to_box({0, 0, c.box_w, c.box_h}, {200, 150});
        EXPECT_EQ(fitted.width, c.width) << c.box_w << " x " << c.box_h;
        EXPECT_EQ(fitted.height, c.height) << c.box_w << " x " << c.box_h;
    }
}

TEST(ThumbnailResample, AreaAveragingReducesAndNeverEnlarges)
{
    RgbImage row(3, 1, 0);
    row.pixels = {0x000000, 0x5A5A5A, 0xB4B4B4};  // 0, 90, 180
    // Going from three pixels to two, each new pixel covers 1.5 old ones. Pixel 0 is (0 + 90 / 2)
    // / 1.5 = 30, or 0x1E, and pixel 1 is (90 / 2 + 180) / 1.5 = 150, or 0x96.
    const std::optional<RgbImage> reduced = ResampleBitmap(row, 2, 1);
    ASSERT_TRUE(reduced);
    // Pixel 0 takes all of source 0 (2/3) and a third of source 1: 30; pixel 1: 30 + 120 = 150.
    EXPECT_EQ(reduced->pixels[0], 0x1E1E1Eu);
    EXPECT_EQ(reduced->pixels[1], 0x969696u);
    // A target wider than the source and a target of zero width both give no image, while the
    // unchanged size further down is accepted and returns the same pixels.
    EXPECT_FALSE(ResampleBitmap(row, 4, 1));
    EXPECT_FALSE(ResampleBitmap(row, 0, 1));
    const std::optional<RgbImage> same = ResampleBitmap(row, 3, 1);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->pixels, row.pixels);
}

TEST(ThumbnailPalette, EntriesAreGrey)
{
    const struct {
        std::uint32_t colour;
        bool grey_middle;
        int grey;
    } cases[] = {
        {0xFFFFFF, false, 255},                         // white stays white
        {0xE6E6E6, false, 200},                         // near-white 230 turns 30 darker
        {0x646464, false, 100}, {0x646464, true, 120},  // middle tones become one grey
        {0xFF0000, false, 147},                         // sqrt(255² / 3)
        {0x000000, true, 0},
    };
    for (const auto& c : cases) {
        const std::uint32_t entry = grey_palette_entry(c.colour, c.grey_middle);
        // Multiplying by 0x010101 copies the grey into the three colour bytes: 147 is 0x93 and
        // becomes 0x939393.
        EXPECT_EQ(entry, std::uint32_t(c.grey) * 0x010101u) << std::hex << c.colour;
    }
    const PalettePicture picture = make_grey_palette_picture(picture_with_rectangle(30, 20, 5, 5, 25, 15), false);
    ASSERT_EQ(picture.palette.size(), 256u);
    // The last comparison shifts without a mask, so it also requires the entry's top byte to be
    // zero.
    for (std::uint32_t entry : picture.palette)
        EXPECT_TRUE((entry & 0xFF) == ((entry >> 8) & 0xFF) && (entry & 0xFF) == (entry >> 16)) << std::hex << entry;
}

TEST(ThumbnailFile, LayoutOfThe8BitBitmap)
{
    PalettePicture picture = make_grey_palette_picture(picture_with_rectangle(10, 3, 0, 0, 10, 1), false);
    const std::string bytes = encode_thumbnail_bitmap(picture);
    const std::size_t stride = 12;  // 10 bytes padded to 4
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // File header 14, info header 40, palette 256 * 4 = 1024 and three rows of 12 bytes make 1114.
    // Without the pixel rows that is 1078, the pixel offset checked below.
    EXPECT_EQ(u32(bytes, 2), 14 + 40 + 1024 + stride * 3);
    EXPECT_EQ(u32(bytes, 2), bytes.size());
    EXPECT_EQ(u32(bytes, 10), 1078u);
    EXPECT_EQ(u32(bytes, 14), 40u);
    EXPECT_EQ(u32(bytes, 18), 10u);
    EXPECT_EQ(u32(bytes, 22), 3u);           // positive: rows from the bottom
    // The four bytes at 26 hold two 16-bit fields, the planes in the low half and the bits per
    // pixel in the high half.
    EXPECT_EQ(u32(bytes, 26) & 0xFFFF, 1u);  // planes
    EXPECT_EQ(u32(bytes, 26) >> 16, 8u);     // bits per pixel
    EXPECT_EQ(u32(bytes, 30), 0u);           // no compression
    EXPECT_EQ(u32(bytes, 34), stride * 3);
    // The top row is dark, the file's first row (at 1078) is the bottom one: white.
    const auto white_index = std::uint8_t(bytes[1078]);
    // The picture's top row is the third row in the file, at 1078 + 24 = 1102.
    const auto dark_index = std::uint8_t(bytes[1078 + 2 * stride]);
    EXPECT_EQ(u32(bytes, 54 + 4 * white_index), 0xFFFFFFu);
    EXPECT_LT(u32(bytes, 54 + 4 * dark_index) & 0xFF, 0x80u);
    const std::optional<RgbImage> back = decode_thumbnail_bitmap(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 10);
    EXPECT_EQ(back->height, 3);
    // Decoding turns the rows round again, so row 2 is the white bottom row and row 0 the dark top
    // one.
    EXPECT_EQ(back->at(0, 2), 0xFFFFFFu);
    EXPECT_EQ(back->at(0, 0), u32(bytes, 54 + 4 * dark_index));
}

TEST(ThumbnailFile, DamagedBitmapsAreRefusedWithAReason)
{
    const std::string good =
        encode_thumbnail_bitmap(make_grey_palette_picture(picture_with_rectangle(8, 8, 2, 2, 6, 6), false));
    // Overwrites four bytes with the value, low byte first. At offset 28 this covers the bits per
    // pixel and the low half of the compression field, which is zero in both the good file and the
    // changed one.
    const auto with = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        for (int n = 0; n < 4; ++n)
            bytes[at + std::size_t(n)] = char((value >> (8 * n)) & 0xFF);
        return bytes;
    };
    // Some values are chosen for the arithmetic they upset: 0x80000000 read as a signed height has
    // no positive counterpart, and 0xFFFFFFF0 plus the 64 pixel bytes would wrap in 32 bits to
    // 0x30, which lies inside the file.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a bitmap", "PK" + good.substr(2)},
        {"cut in the pixels", good.substr(0, good.size() - 5)},
        {"cut in the header", good.substr(0, 30)},
        {"huge width", with(18, 100000)},
        {"negative width", with(18, 0xFFFFFFF6u)},
        {"lowest height", with(22, 0x80000000u)},
        {"compressed", with(30, 1)},
        {"4 bits", with(28, 4)},
        {"pixels past the end", with(10, 0xFFFFFFF0u)},
        {"header past the end", with(14, 0x7FFFFFFFu)},
    };
    for (const auto& c : cases) {
        // The string is new for each case, so a reason left by an earlier one cannot satisfy the
        // check.
        std::string why;
        EXPECT_FALSE(decode_thumbnail_bitmap(c.bytes, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(SaveThumbnail, PictureBesideTheModelSizedToItsContent)
{
    const std::filesystem::path folder = unique_temp_folder("korvane_thumbnail_test");
    std::filesystem::create_directories(folder);
    const struct {
        const char* what;
        RgbImage rendered;
        int width, height;
    } cases[] = {
        {"all white", RgbImage(640, 480, white_pixel), 10, 10},
        // 80 x 60 drawn: the box with its margins, 99 x 79.
        {"small model", picture_with_rectangle(640, 480, 300, 200, 380, 260), 99, 79},
        // 600 x 60 drawn: box 619 x 79, so 200 wide and 150 * (79 / 619) / 0.75 high.
        {"wide model", picture_with_rectangle(640, 480, 20, 200, 620, 260), 200, 25},
    };
    for (const auto& c : cases) {
        ThumbnailRequest request;
        // Just the document is set here, so the 200 x 150 limit behind the expected sizes comes
        // from the request's defaults. For the wide model the height works out as 25.5 and is cut
        // to 25.
        request.document = folder / "part.krv";
        ASSERT_TRUE(SaveThumbnail(request, [&] { return std::optional<RgbImage>(c.rendered); })) << c.what;
        const std::string bytes = read_bytes(folder / "part.bmp");
        ASSERT_GE(bytes.size(), 54u) << c.what;
        EXPECT_EQ(u32(bytes, 18), std::uint32_t(c.width)) << c.what;
        EXPECT_EQ(u32(bytes, 22), std::uint32_t(c.height)) << c.what;
    }
    // A view that cannot be drawn writes nothing.
    std::filesystem::remove(folder / "part.bmp");
    ThumbnailRequest request;
    request.document = folder / "part.krv";
    EXPECT_FALSE(SaveThumbnail(request, [] { return std::optional<RgbImage>(); }));
    // The picture of the last loop case was removed above, so a file found here would have been
    // written by the failed call.
    EXPECT_FALSE(std::filesystem::exists(folder / "part.bmp"));
    std::filesystem::remove_all(folder);
}

TEST(SaveToolBitmap, ZoomedGreyPictureOfTheFittedSize)
{
    const std::filesystem::path folder = unique_temp_folder("korvane_tool_bitmap_test");
    std::filesystem::create_directories(folder);
    double zoomed = 0;
    int renders = 0;
    // 300 x 100 drawn in mid grey: box 319 x 119, fitted into 64 x 64 as 64 x 23;
    // the thumbnail fits the box into 64 x 23 once more: 64 * (23 / 64) / (119 / 319) = 61 wide.
    const RgbImage rendered = [] {
        // The helper's dark colour is replaced by 0x646464 because the grey flag acts on middle
        // tones, as the palette test shows with 100 becoming 120.
        RgbImage image = picture_with_rectangle(640, 480, 100, 100, 400, 200);
        for (std::uint32_t& pixel : image.pixels)
            if (pixel != white_pixel)
                pixel = 0x646464;
        return image;
    }();
    ASSERT_TRUE(SaveToolBitmap(
        folder / "punch.krv", 64, 64,
        [&] {
            ++renders;
            return std::optional<RgbImage>(rendered);
        },
        [&](double factor) { zoomed = factor; }));
    EXPECT_EQ(zoomed, 0.65);
    // One picture yields the box that sets the size 64 x 23, the other is fitted into that size.
    // The callback returns the same image whatever the zoom, so the box is 319 x 119 both times.
    EXPECT_EQ(renders, 2);
    const std::string bytes = read_bytes(folder / "punch.bmp");
    ASSERT_GE(bytes.size(), 1078u);
    EXPECT_EQ(u32(bytes, 18), 61u);
    EXPECT_EQ(u32(bytes, 22), 23u);
    // The grey flag makes the middle tones the one grey 120.
    const auto middle = std::uint8_t(bytes[1078 + 11 * 64 + 32]);
    EXPECT_EQ(u32(bytes, 54 + 4 * middle), 0x787878u);
    std::filesystem::remove_all(folder);
}
