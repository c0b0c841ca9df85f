// Under a real display (xvfb-run): on a sketched 100 x 50 plate the
// reference dimension tool picks two corners; the horizontal dimension's
// preview follows the cursor and shows its text where the preview puts it.
// The screenshot is kept beside the test. A model with a reference dimension,
// saved and opened again, shows the dimension as its switch was stored, and
// one Show/Hide turns it over.

#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>

#include <cmath>
#include <filesystem>
#include <memory>

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/operations/reference_dimension_operations.h"
#include "display/dimension_shape.h"
#include "display/reference_dimension_display_object.h"
#include "display/reference_dimension_display_object_maker.h"
#include "event_waits.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "program_start.h"
#include "plate_window_gl.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "tools/reference_dimension_tool.h"
#include "tools/reference_dimension_tool_seams.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"
#include "tools/tool_manager.h"

namespace reference_dimension_gl {

// The dialog with New on, a horizontal dimension in the XY plane.
struct HorizontalChosen : ReferenceDimensionDialogPort {
    // The fields hold what the setters were given. The set_ methods left empty drop their value,
    // so the matching getters keep answering with constants.
    bool visible = false, new_on = false;
    dimensions::reference_dimension* shown = nullptr;
    void show(bool on) override { visible = on; }
    bool is_visible() const override { return visible; }
    void set_dimension(dimensions::reference_dimension* d) override { shown = d; }
    dimensions::reference_dimension* dimension() const override { return shown; }
    // New counts only while the dialog is visible: set_new(true) on a hidden dialog still answers
    // false until show(true).
    bool is_new() const override { return visible && new_on; }
    void set_new(bool on, bool) override { new_on = on; }
    bool is_pick_offset() const override { return false; }
    void set_pick_offset(bool) override {}
    bool is_pick_plane() const override { return false; }
    void set_pick_plane(bool) override {}
    bool is_drive_parameter() const override { return false; }
    void set_drive_parameter(bool) override {}
    // Type, plane and offset are fixed answers, so set_type cannot turn the test's dimension into
    // another kind.
    int type() const override { return dimensions::horizontal_dimension; }
    void set_type(int) override {}
    int location_kind() const override { return dimensions::plane_xy; }
    double location_offset() const override { return 0.0; }
    void set_offset_text(double) override {}
    int display_config() const override { return 0; }
    double wanted_value() const override { return 0.0; }
    bool press_new() override { return false; }
};

// Makes a HorizontalChosen for whoever asks and ignores the link, so nothing in this dialog calls
// back into the tool.
struct HorizontalDialogs : ReferenceDimensionDialogs {
    std::unique_ptr<ReferenceDimensionDialogPort> make(ReferenceDimensionToolLink&) override
    {
        return std::make_unique<HorizontalChosen>();
    }
};

// How many pixels within reach of (x, y) differ from the background.
int drawn_pixels_near(const QImage& picture, QRgb background, double x, double y, int reach)
{
    int drawn = 0;
    // Scans a square of (2 * reach + 1) pixels a side: reach 6 looks at 169 pixels, reach 3 at 49.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            // Positions off the picture are skipped, so a square over the edge counts fewer pixels
            // and one wholly outside gives 0. The comparison is exact: a faintly blended edge
            // pixel counts as drawn.
            if (px >= 0 && py >= 0 && px < picture.width() && py < picture.height() &&
                picture.pixel(px, py) != background)
                ++drawn;
        }
    return drawn;
}

// Adds nothing to the base; it gives the tests their own suite name. The window, view_ and app_
// come from PlateWindowGl.
class ReferenceDimensionGl : public shell_test::PlateWindowGl {};

TEST_F(ReferenceDimensionGl, AHorizontalPreviewBetweenTwoPlateCornersShowsItsTextAtItsProjectedPlace)
{
    CPlakenorView* view = view_;
    HorizontalDialogs dialogs;
    // Declared after dialogs and so destroyed before it: the pointer it was given stays valid for
    // as long as it exists.
    ScopedNeighbour<ReferenceDimensionDialogs> installed{&dialogs};
    view->tool_manager().ActivateTool(tool_reference_dimension, true);
    auto* tool = dynamic_cast<vm_qvl_reference_dimension_tool*>(view->tool_manager().tool(tool_reference_dimension));
    ASSERT_NE(tool, nullptr);
    test_support::settle_events();

    // Takes model x and y at z 2, the height at which the reopening test places its dimension's
    // ends too.
    const auto pixel = [&](double x, double y) { return view->vis_view().project_to_view({x, y, 2.0}); };
    // Sends a move, a left press and a release, all at the same rounded pixel, so no drag comes
    // between press and release.
    const auto click = [&](const vm_view_point& at) {
        const int x = static_cast<int>(std::lround(at.x));
        const int y = static_cast<int>(std::lround(at.y));
        view->OnMouse(0, 0, x, y, 0);
        view->OnMouse(1, 1, x, y, view_button_left);
        view->OnMouse(2, 1, x, y, 0);
    };
    // Just inside the corners along the long sides, away from the sketch's
    // corner handles: the ends snap to the corner vertices.
    click(pixel(5, 0));
    click(pixel(95, 50));
    // At y 80 the cursor is 30 beyond the plate's long side at y 50. Only a move is sent, without
    // a click, so the dimension is still a preview when it is examined.
    const vm_view_point location = pixel(50, 80);
    view->OnMouse(0, 0, static_cast<int>(std::lround(location.x)), static_cast<int>(std::lround(location.y)), 0);
    ASSERT_TRUE(tool->is_dimension_preview_shown());
    const DimensionShape& shape = tool->dimension_preview()->get_Shape();
    // The clicks were at x 5 and x 95, only 90 apart; 100 comes out only if both ends snapped to
    // the corners at x 0 and x 100. The 50 between them in y does not count in a horizontal
    // dimension.
    EXPECT_EQ(shape.text, "100");
    EXPECT_NEAR(shape.measured, 100.0, 1e-6);

    view->vis_view().Invalidate();
    test_support::settle_events();
    // RGB32 gives every pixel the same opaque alpha, so the exact comparison with the background
    // depends on colour alone.
    const QImage picture = view->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    picture.save(QString::fromStdString((std::filesystem::current_path() / "reference_dimension_gl_preview.png").string()));
    // Every count below is measured against this one pixel, so it must be empty background.
    const QRgb background = picture.pixel(1, 1);
    // Projected positions are in view units, the picture in its own pixels: a picture 1600 wide of
    // a view 800 wide gives 2, and each position is doubled before the lookup.
    const double scale = double(picture.width()) / view->vis_view().get_Width();
    // The text is drawn where the preview placed it, above the plate where
    // nothing else is drawn.
    const vm_view_point text = view->vis_view().project_to_view(shape.text_position);
    EXPECT_GT(drawn_pixels_near(picture, background, text.x * scale, text.y * scale, 6), 4)
        << "text at " << text.x << ", " << text.y;
    // The dimension line is drawn too, where it shows in the window (its far
    // end may run past the window's side); the window's corner stays empty.
    int seen = 0;
    for (const double along : {0.0, 0.25, 0.75, 1.0}) {
        const vm_view_point at = view->vis_view().project_to_view(shape.t + (shape.u - shape.t) * along);
        // The margin of 4 view units is wider than the reach of 3 used below, which keeps the
        // searched square off the window's border at a scale of 1.
        if (at.x < 4 || at.y < 4 || at.x > view->vis_view().get_Width() - 4 || at.y > view->vis_view().get_Height() - 4)
            continue;
        ++seen;
        EXPECT_GT(drawn_pixels_near(picture, background, at.x * scale, at.y * scale, 3), 0)
            << "dimension line at " << at.x << ", " << at.y;
    }
    // Points outside the window are skipped, so without this the loop could pass having checked
    // nothing.
    EXPECT_GE(seen, 2);
    // Covers picture pixels 10 to 30 both ways, unscaled. It also guards the background sample:
    // had that pixel been part of a drawing, the empty pixels here would count as drawn.
    EXPECT_EQ(drawn_pixels_near(picture, background, 20, 20, 10), 0);
    // The tool is left while dialogs and its installation are still in scope, and before the
    // application exits.
    view->tool_manager().ActivateTool(tool_none, true);
    app_.ExitInstance();
}

// Whether the window draws the model's first reference dimension: its
// object is visible and among the objects the window's view holds.
bool first_dimension_drawn(CPlakenorView& view)
{
    auto* manager = dynamic_cast<dimensions::reference_dimension_manager*>(
        view.document().root()->get_ReferenceDimensionManager());
    // False stands for a missing manager or dimension as well as for a hidden one, so a caller
    // expecting false needs another check to tell them apart.
    if (manager == nullptr || manager->get_FirstReferenceDimension() == nullptr)
        return false;
    auto* maker = dynamic_cast<display::ReferenceDimensionDisplayObjectMaker*>(&dimensions::reference_dimension_drawing());
    EntityDisplayObject* object = maker != nullptr ? maker->object_of(manager->get_FirstReferenceDimension()) : nullptr;
    if (object == nullptr || !object->get_Visible())
        return false;
    // The host's entries are compared by address, so the object is first queried for the same
    // interface the host hands out.
    const InterfacePtr<IVMDisplayObject> drawn = InterfacePtr<EntityDisplayObject>(object).query<IVMDisplayObject>();
    IVMDisplayObjectHost& held = view.vis_view().host();
    for (std::size_t i = 0; i < held.get_Count(); ++i)
        if (held.get_DisplayObject(i).get() == drawn.get())
            return true;
    return false;
}

// Each case builds a plate with a dimension, sets its switch, saves, opens the file and runs the
// command once, checking the drawing at every stage.
TEST_F(ReferenceDimensionGl, AReopenedModelShowsItsReferenceDimensionAsStoredAndOneShowHideTurnsItOver)
{
    struct Case {
        bool stored_shown;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.stored_shown ? "stored shown" : "stored hidden");
        CPlakenorView* made = app_.new_document();
        ASSERT_NE(made, nullptr);
        shell_test::PlateChosen plate{50.0};
        ScopedNeighbour<CreateSketchDialog> chosen{&plate};
        ASSERT_TRUE(made->tool_manager().OnCommand(services::ids::ID_CREATE_SKETCH));
        // The call names no document, so it relies on the new one being current; the check on made
        // below confirms where the dimension went.
        ASSERT_TRUE(dimensions::create_reference_dimension({0, 0, 2}, {100, 0, 2}, {50, -20, 2},
                                                           dimensions::horizontal_dimension, dimensions::plane_xy,
                                                           0.0, "<>"));
        made->document().root()->regenerate(nullptr);
        ASSERT_TRUE(first_dimension_drawn(*made));
        // A new dimension starts out shown, as just asserted, so only the hidden case has to
        // change the switch before saving.
        if (!c.stored_shown) {
            ASSERT_TRUE(dimensions::show_all_reference_dimensions(false));
            ASSERT_FALSE(first_dimension_drawn(*made));
        }
        // Each case has its own file name, so the second cannot read what the first stored.
        const std::filesystem::path saved =
            std::filesystem::current_path() /
            (c.stored_shown ? "reference_dimension_reopen_shown.krv" : "reference_dimension_reopen_hidden.krv");
        ASSERT_TRUE(made->document().OnSaveDocument(saved));

        CPlakenorView* reopened = app_.OpenDocumentFile(saved);
        ASSERT_NE(reopened, nullptr);
        test_support::settle_events();
        EXPECT_EQ(first_dimension_drawn(*reopened), c.stored_shown);
        // The command goes through the main frame, not to a given view; the check after it reads
        // the reopened one.
        ASSERT_TRUE(app_.main_frame()->run_command(services::ids::ID_SHOW_HIDE_REF_DIMENSIONS));
        // The stored-shown case goes from drawn to not drawn, the other the opposite way. For the
        // hidden case this also proves that the dimension was loaded, since a lost one would have
        // passed the check before the command.
        EXPECT_EQ(first_dimension_drawn(*reopened), !c.stored_shown);
    }
    // Runs once, after the loop, because both cases use the same application.
    app_.ExitInstance();
}

}  // namespace reference_dimension_gl
