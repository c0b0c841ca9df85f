// The flange dialogs' pictures: every number the dialogs show gives a drawn
// image of its size, no two alike; the length pictures mark where the length
// is measured from (red) and to (green); other numbers give nothing.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstddef>
#include <set>

#include "dialogs/flange_pictures/flange_pictures.h"
#include "qt_test_application.h"

namespace {

using namespace dialogs::flange_pictures;

// The base class sets up the Qt application before any test body runs; QPixmap, which
// picture_pixmap returns, needs one.
class FlangePictureImages : public ::testing::Test, private TestApplication {};

// A null image has no rows or columns, so it counts 0 and does not fail by itself.
std::size_t pixels_where(const QImage& image, bool (*test)(QRgb))
{
    std::size_t count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// Transparent and nearly white pixels are background: opaque (250, 250, 250) is not drawn, (249,
// 255, 255) is.
bool is_drawn(QRgb p) { return qAlpha(p) > 0 && (qRed(p) < 250 || qGreen(p) < 250 || qBlue(p) < 250); }
// The limits leave room for shades but shut out pale mixes: (255, 0, 0) counts, (255, 128, 128)
// does not.
bool is_origin_red(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool is_target_green(QRgb p) { return qGreen(p) > 120 && qRed(p) < 60 && qBlue(p) < 80; }

TEST_F(FlangePictureImages, EveryPictureIsDrawnAtItsSizeAndNoTwoAreAlike)
{
    // Adding or removing a picture means changing this number too.
    ASSERT_EQ(known_pictures().size(), 21u);
    std::set<std::size_t> seen;
    std::vector<QImage> images;
    for (const int id : known_pictures()) {
        const QImage image = picture_image(id);
        ASSERT_FALSE(image.isNull()) << id;
        const bool button = id == flip_position_button || id == flip_bend_button || id == undo_button;
        EXPECT_EQ(image.size(), button ? QSize(20, 20) : QSize(120, 80)) << id;
        EXPECT_EQ(picture_size(id), image.size()) << id;
        // Something is drawn, and the drawing does not fill the picture.
        const std::size_t drawn = pixels_where(image, is_drawn);
        // For a 120 x 80 picture, 9600 pixels, the drawn count must lie between 480 and 7200; for
        // a 20 x 20 button between 20 and 300, both ends excluded.
        EXPECT_GT(drawn, std::size_t(image.width() * image.height()) / 20) << id;
        EXPECT_LT(drawn, std::size_t(image.width() * image.height()) * 3 / 4) << id;
        // Comparing with the earlier images covers each pair once. The image joins the list only
        // afterwards, or it would be found equal to itself.
        for (const QImage& other : images)
            EXPECT_NE(image, other) << id;
        images.push_back(image);
        EXPECT_EQ(picture_pixmap(id).size(), image.size()) << id;
    }
}

TEST_F(FlangePictureImages, TheLengthPicturesMarkWhereTheLengthIsMeasuredFromAndTo)
{
    for (const int id : {373, 374, 375, 376, 377, 378, 379, 380, 381, 382}) {
        const QImage image = picture_image(id);
        EXPECT_GT(pixels_where(image, is_origin_red), 0u) << id;
        EXPECT_GT(pixels_where(image, is_target_green), 0u) << id;
    }
    // These must hold not a single pixel within the red or green limits, so an accent colour added
    // to one of them can fail here.
    for (const int id : {385, 386, 387, 388, 389, 390, 391}) {
        const QImage image = picture_image(id);
        EXPECT_EQ(pixels_where(image, is_origin_red), 0u) << id;
        EXPECT_EQ(pixels_where(image, is_target_green), 0u) << id;
    }
    // The sketch's three origins.
    EXPECT_GT(pixels_where(picture_image(sketch_origins), is_origin_red), 0u);
}

TEST_F(FlangePictureImages, ANumberThatIsNoPictureGivesNothing)
{
    // 372 and 392 lie just outside the numbers tested above, and 0 is what the picture choosers in
    // flange_spin return when they have no picture.
    for (const int id : {0, -1, 372, 384 + 100, 392, 421}) {
        EXPECT_TRUE(picture_image(id).isNull()) << id;
        EXPECT_TRUE(picture_size(id).isEmpty()) << id;
        EXPECT_TRUE(picture_pixmap(id).isNull()) << id;
    }
}

}  // namespace
