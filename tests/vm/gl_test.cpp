/*
 * Renders views into images with OpenGL and compares chosen pixels with the colours that the
 * geometry, materials and background should give. The fixture makes sure an application exists,
 * then creates a renderer, and skips its tests where OpenGL isn't available. Each scene is a
 * plate, a 2D overlay or a bare background, with sizes picked so that the expected pixels can be
 * worked out by hand. The tests cover transforms, textures, text, gradients and the shared one-off
 * renderer, and the last one runs without an application to check the error text.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "platform/vm/display/display_object.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/gl/offscreen.h"
#include "platform/vm/props/props.h"
#include "platform/vm/view/view.h"
#include "qt_test_application.h"
#include "vm_test_support.h"

namespace {
struct rgb8 {
    int r, g, b;
};
// Unpacks a pixel stored as 0xAARRGGBB and drops the alpha byte: 0xffff8000 gives 255, 128, 0.
rgb8 channels(std::uint32_t argb)
{
    return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff), static_cast<int>(argb & 0xff)};
}
// The margin of 2 per channel absorbs rounding: a colour part of 0.5 is 127.5 in eight bits and
// may come out as 127 or 128.
void expect_colour(std::uint32_t argb, rgb8 want, const char* where)
{
    const rgb8 got = channels(argb);
    EXPECT_NEAR(got.r, want.r, 2) << where;
    EXPECT_NEAR(got.g, want.g, 2) << where;
    EXPECT_NEAR(got.b, want.b, 2) << where;
}

class Offscreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_test_application();
        std::string why;
        // Created here and not in a member initialiser, because members are built before SetUp
        // runs and the renderer needs the application first.
        renderer = std::make_unique<vm_offscreen_renderer>();
        // A skip inside SetUp keeps the test body from running, so the tests can use the renderer
        // without checking it again.
        if (!renderer->ready(&why))
            GTEST_SKIP() << "no OpenGL here: " << why;
    }
    std::unique_ptr<vm_offscreen_renderer> renderer;
};

TEST_F(Offscreen, BodyShowsInItsColourWhereItProjectsAndBackgroundElsewhere)
{
    ENTITY* body = fake_entity(500);
    auto view = vm_make<vm_view>();
    view->RenderingSettings().background = {0.0, 0.0, 1.0};
    // The camera stands on the z axis and looks straight down at the plate, with y upwards in the
    // picture.
    view->camera().set_PositionTargetUp({0, 0, 100}, {0, 0, 0}, {0, 1, 0});
    // A field of 40 units over 200 pixels gives 5 pixels per unit, so the plate of 10 units is 50
    // pixels wide around the centre at 100.
    view->camera().set_Field(40, 40);
    auto object = vm_create_entity_display_object(body, plate_mesh(fake_entity(501), fake_entity(502), 10, 0));
    // Specular off and ambient + diffuse = 1: a plate facing the light shows its base colour.
    auto material = vm_make<vm_material_props>();
    material->set_BaseColor({1.0, 0.5, 0.0});
    material->set_Specular(0);
    object->PushMaterialProps(material.get());
    view->host().AddDisplayObject(object.get());

    vm_image image;
    std::string why;
    ASSERT_TRUE(renderer->render(*view, 200, 200, image, &why)) << why;
    ASSERT_EQ(image.width, 200);
    // The plate covers pixels 75..125 in both directions.
    expect_colour(image.pixel(100, 100), {255, 128, 0}, "plate centre");
    expect_colour(image.pixel(85, 115), {255, 128, 0}, "inside the plate");
    expect_colour(image.pixel(10, 10), {0, 0, 255}, "corner");
    // The plate's right edge is at 125, so this pixel is background now and becomes the plate's
    // centre after the move below.
    expect_colour(image.pixel(150, 100), {0, 0, 255}, "right of the plate");

    // Moved right by 10 model units (50 pixels), the plate leaves the centre.
    object->set_Transform(vm_mat4::translation({10, 0, 0}));
    ASSERT_TRUE(renderer->render(*view, 200, 200, image, &why)) << why;
    expect_colour(image.pixel(100, 100), {0, 0, 255}, "old centre");
    expect_colour(image.pixel(150, 100), {255, 128, 0}, "new centre");
    // The view isn't touched directly: the loss alone must take the plate out of the next picture.
    vm_entity_lost(body);
    ASSERT_TRUE(renderer->render(*view, 200, 200, image, &why)) << why;
    expect_colour(image.pixel(150, 100), {0, 0, 255}, "after the body was lost");
}

TEST_F(Offscreen, TextureFromAnImageFileColoursTheBody)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    ASSERT_TRUE(green.save(folder.filePath("green.png")));

    ENTITY* body = fake_entity(520);
    auto view = vm_make<vm_view>();
    view->RenderingSettings().background = {0, 0, 0};
    // Here 40 units span 100 pixels, or 2.5 per unit, so the plate covers about 37 to 63 and pixel
    // 50 is well inside.
    view->camera().set_Field(40, 40);
    auto object = vm_create_entity_display_object(body, plate_mesh(fake_entity(521), fake_entity(522), 10, 0));
    auto texture = vm_make<vm_texture_props>();
    texture->set_FileName("green.png");
    texture->set_SearchPath(folder.path().toStdString());  // found through the search folder
    auto material = vm_make<vm_material_props>();
    // With a white base the picture file's green shows unchanged, and plain white is left when the
    // file can't be read, so the two results can't be confused.
    material->set_BaseColor({1, 1, 1});
    material->set_Specular(0);
    material->set_TextureProps(texture.get());
    object->PushMaterialProps(material.get());
    view->host().AddDisplayObject(object.get());
    vm_image image;
    std::string why;
    ASSERT_TRUE(renderer->render(*view, 100, 100, image, &why)) << why;
    expect_colour(image.pixel(50, 50), {0, 200, 0}, "textured plate");

    texture->set_FileName("missing.png");  // an unreadable image leaves the colour alone
    ASSERT_TRUE(renderer->render(*view, 100, 100, image, &why)) << why;
    expect_colour(image.pixel(50, 50), {255, 255, 255}, "untextured plate");
    vm_entity_lost(body);
}

// A 2D overlay: a filled square and a text, in the drawing properties' font.
class overlay : public vm_display_object {
public:
    void Draw(IVMDraw3D*, IVMDraw2D* d, IVMDrawContext*, IVMDisplayObjectFilter*, IVMDisplayObjectHost*) override
    {
        // Four corners as x, y pairs in pixels; the 4 passed below counts points, not numbers.
        const double square[8] = {10, 10, 40, 10, 40, 40, 10, 40};
        d->Polygon2D(square, 4);
        // The y value of 90 is the text's baseline. Rows count downwards, so the letters stand in
        // the rows just above it.
        d->Text2D(10, 90, "MMMM");
    }
};

TEST_F(Offscreen, OverlayPolygonsAndTextsLandOnTheirPixels)
{
    auto view = vm_make<vm_view>();
    view->RenderingSettings().background = {0, 0, 0};
    auto o = vm_make<overlay>();
    auto yellow = vm_make<vm_material_props>();
    yellow->set_BaseColor({1, 1, 0});
    auto big = vm_make<vm_drawing_props>();
    big->set_Font({"Sans", 24, true, false});
    // The overlay's Draw sets no colour or font, so both must come from these properties pushed on
    // the object.
    o->PushMaterialProps(yellow.get());
    o->PushDrawingProps(big.get());
    view->host().AddDisplayObject(o.get());
    vm_image image;
    std::string why;
    ASSERT_TRUE(renderer->render(*view, 120, 120, image, &why)) << why;
    expect_colour(image.pixel(25, 25), {255, 255, 0}, "inside the square");
    expect_colour(image.pixel(60, 25), {0, 0, 0}, "beside the square");
    // Glyph shapes depend on the installed font, so lit pixels are counted over an area instead of
    // testing single ones. The area starts at row 60, below the square that ends at 40, so the
    // square can't add to the count.
    int lit = 0;
    for (int y = 60; y < 92; ++y)
        for (int x = 10; x < 110; ++x)
            lit += channels(image.pixel(x, y)).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 50) << "the text's glyphs above its baseline";
}

TEST_F(Offscreen, GradientBackgroundBlendsItsFourCorners)
{
    auto view = vm_make<vm_view>();
    auto& settings = view->RenderingSettings();
    settings.gradient = true;
    // The corners run clockwise from the top left; swapping two entries would move colours to the
    // wrong corners.
    settings.gradient_corners[0] = {1, 0, 0};  // top left
    settings.gradient_corners[1] = {0, 1, 0};  // top right
    settings.gradient_corners[2] = {0, 0, 1};  // bottom right
    settings.gradient_corners[3] = {0, 0, 0};  // bottom left
    vm_image image;
    std::string why;
    ASSERT_TRUE(renderer->render(*view, 64, 64, image, &why)) << why;
    // The pixel's centre is 1.5/64 from both edges, so a bilinear blend keeps about 95% of the
    // corner colour, near 243. That is why the limit is 240 and not 255.
    EXPECT_GT(channels(image.pixel(1, 1)).r, 240);
    EXPECT_GT(channels(image.pixel(62, 1)).g, 240);
    EXPECT_GT(channels(image.pixel(62, 62)).b, 240);
    const rgb8 bottom_left = channels(image.pixel(1, 62));
    // The black corner picks up a little from its neighbours, about 12 summed over the channels by
    // the same reckoning, so the limit is 20 rather than 0.
    EXPECT_LT(bottom_left.r + bottom_left.g + bottom_left.b, 20);
}

TEST_F(Offscreen, OneOffPicturesOfTwoViewsAtTwoSizesEachShowTheirOwnBody)
{
    // Every one-off picture goes through one kept renderer: the second view's
    // picture must not show the first view's body, size or background.
    struct shown {
        InterfacePtr<vm_view> view = vm_make<vm_view>();
        InterfacePtr<IVMDisplayObject> body;
    };
    // Each call uses three keys, key to key + 2, for the body, its face and its edges, so the keys
    // passed in must be at least three apart.
    const auto make = [](int key, rgb_color colour, rgb_color background) {
        shown s;
        s.view->RenderingSettings().background = background;
        s.view->camera().set_PositionTargetUp({0, 0, 100}, {0, 0, 0}, {0, 1, 0});
        s.view->camera().set_Field(40, 40);
        s.body = vm_create_entity_display_object(fake_entity(key),
                                                 plate_mesh(fake_entity(key + 1), fake_entity(key + 2), 10, 0));
        auto material = vm_make<vm_material_props>();
        material->set_BaseColor(colour);
        material->set_Specular(0);
        s.body->PushMaterialProps(material.get());
        s.view->host().AddDisplayObject(s.body.get());
        return s;
    };
    const shown orange = make(540, {1.0, 0.5, 0.0}, {0, 0, 1}), green = make(550, {0.0, 1.0, 0.0}, {0, 0, 0});
    vm_image image;
    std::string why;
    // The second round adds the step back from the small green picture to the large orange one, so
    // the kept renderer has to grow again as well as shrink.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(vm_render_offscreen(*orange.view, 200, 200, image, &why)) << why;
        ASSERT_EQ(image.width, 200);
        expect_colour(image.pixel(100, 100), {255, 128, 0}, "orange plate");
        expect_colour(image.pixel(10, 10), {0, 0, 255}, "blue background");
        ASSERT_TRUE(vm_render_offscreen(*green.view, 100, 60, image, &why)) << why;
        ASSERT_EQ(image.width, 100);
        ASSERT_EQ(image.height, 60);
        // The middle of a picture of 100 by 60 pixels, so the changed height must have been
        // applied too.
        expect_colour(image.pixel(50, 30), {0, 255, 0}, "green plate");
        expect_colour(image.pixel(2, 2), {0, 0, 0}, "black background");
    }
    // The bodies' pointers weren't kept, so the tests build the same keys again from their
    // numbers.
    vm_entity_lost(fake_entity(540));
    vm_entity_lost(fake_entity(550));
}

// A plain TEST, because the fixture would create the very application that must be absent here.
TEST(OffscreenWithoutApplication, ExplainsInsteadOfCrashing)
{
    // An application made by an earlier test in the same process would defeat the check, so the
    // case counts as skipped, not failed.
    if (QGuiApplication::instance())
        GTEST_SKIP() << "an application object exists already in this process";
    vm_offscreen_renderer renderer;
    std::string why;
    EXPECT_FALSE(renderer.ready(&why));
    EXPECT_NE(why.find("application"), std::string::npos) << why;
}

}  // namespace
