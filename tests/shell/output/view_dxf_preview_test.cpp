// The Export DXF dialog's preview in a document window (offscreen): the view
// turns to the top, draws the box and the bend lines as one display object
// of the view, and gives the camera back exactly unless an origin is picked.

#include "shell/output/view_dxf_preview.h"

#include "platform/vm/camera/camera.h"
#include "platform/vm/display/display_interfaces.h"
#include "platform/vm/view/view.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Compares by component with a small tolerance, since the camera values may pass through
// floating-point calculations on the way.
void expect_same(const vm_vec3& a, const vm_vec3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

class ViewDxfPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_test_application();
        auto document = std::make_unique<CPlakenorDoc>();
        ASSERT_TRUE(document->OnNewDocument("Korvane1"));
        view_ = std::make_unique<CPlakenorView>(std::move(document));
        // A slanted start view is needed: from a view that already looked down the z axis, a
        // missing turn or a missing return would go unnoticed.
        view_->vis_view().camera().set_PositionTargetUp({200, -250, 180}, {10, 20, 0}, {0, 0, 1});
    }
    std::size_t objects() { return view_->vis_view().get_DisplayObjectHost()->get_Count(); }

    std::unique_ptr<CPlakenorView> view_;
};

dialogs::ExportDxfPreviewLines box_and_one_line()
{
    dialogs::ExportDxfPreviewLines lines;
    const SPAposition c[4] = {{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {0, 20, 0}};
    // The remainder closes the outline: side 3 runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        lines.box.emplace_back(c[i], c[(i + 1) % 4]);
    lines.bend_lines.emplace_back(SPAposition(10, 0, 0), SPAposition(10, 20, 0));
    return lines;
}

TEST_F(ViewDxfPreviewTest, DrawsTheBoxAndLinesFromTheTopAndGivesTheCameraBack)
{
    vm_camera& camera = view_->vis_view().camera();
    // These are copies taken before begin() moves the camera, so they still hold the old view at
    // the end.
    const vm_vec3 eye = camera.get_Position(), target = camera.get_Target(), up = camera.get_UpVector();
    const std::size_t before = objects();
    {
        // The inner scope destroys the preview before the camera is compared, so its destructor
        // must leave the restored view alone too.
        shell::ViewDxfPreview preview(*view_);
        preview.begin();
        vm_vec3 direction, view_up;
        view_->GetViewDirection(direction, view_up);
        EXPECT_NEAR(direction.x, 0, 1e-9);
        EXPECT_NEAR(direction.y, 0, 1e-9);
        // The sign is left open, so this accepts a view along the z axis from either end; x and y
        // being zero is what makes it straight.
        EXPECT_NE(direction.z, 0) << "looking along the z axis";
        preview.show(box_and_one_line());
        EXPECT_TRUE(preview.is_drawing());
        EXPECT_EQ(objects(), before + 1);
        // Ends are stored in pairs with the box first: four sides fill entries 0 to 7, and the
        // bend line follows at 8 and 9.
        ASSERT_EQ(preview.drawn_lines().size(), 10u) << "four sides and one bend line, two ends each";
        expect_same(preview.drawn_lines()[8], {10, 0, 0});
        expect_same(preview.drawn_lines()[9], {10, 20, 0});
        // Empty lines do not take the display object away; that happens in end().
        preview.show({});
        EXPECT_EQ(objects(), before + 1) << "shown again, not added twice";
        preview.end(true);
        EXPECT_EQ(objects(), before);
    }
    expect_same(camera.get_Position(), eye);
    expect_same(camera.get_Target(), target);
    expect_same(camera.get_UpVector(), up);
}

TEST_F(ViewDxfPreviewTest, AnOriginPickKeepsTheTopView)
{
    vm_camera& camera = view_->vis_view().camera();
    const vm_vec3 eye = camera.get_Position();
    shell::ViewDxfPreview preview(*view_);
    preview.begin();
    preview.show(box_and_one_line());
    // Read after begin() and before end(), this is the eye of the top view that end(false) has to
    // leave in place.
    const vm_vec3 top_eye = camera.get_Position();
    preview.end(false);
    expect_same(camera.get_Position(), top_eye);
    // Matching top_eye alone would also hold if begin() had not turned the view at all. This line
    // rules that out by requiring the eye to have moved sideways from its start at (200, -250).
    EXPECT_GT(std::fabs(camera.get_Position().x - eye.x) + std::fabs(camera.get_Position().y - eye.y), 1e-3);
    EXPECT_FALSE(preview.is_drawing());
}

}  // namespace
