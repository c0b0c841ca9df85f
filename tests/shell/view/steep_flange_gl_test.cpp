// Under a real display (xvfb-run), with mouse and key events sent to the
// program's window as the user sends them: a 100 x 60 x 2 plate (inner
// radius 2) made through Create Sketch, and the flange tool's click on the
// side strip under its back edge (y 60), the dialog set to relief "None",
// align "Outside", length 30, and 160 degrees typed, then Apply. The
// preview shows the wall where Apply builds it, and the wall stands above
// the plate, leaning back over it as the closed form puts it
// (flange_closed_form.h); the part's volume is the closed form's.
//
// Then the bend's angle as the user sets it: 179 through "Edit Dimension"
// on the bend's menu, 185 through the Bend panel's angle field, each one
// undo step, the wall keeping its flat height 26 and leaning as the closed
// form puts it; the preview is drawn in every window of the document.
// Past 188 degrees the wall would run back into the plate:
// 200 is refused with its reason by the flange tool and by either road, and
// 180, folded flat onto the plate, by the flange's sketch; each refusal is
// one message, the part saving to the text it saved before, with no step
// added.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bend_menu_angle_gl.h"
#include "features/flange_angle_refusal.h"
#include "flange_closed_form.h"
#include "flange_tray_window_gl.h"
#include "model/history/history_manager.h"
#include "model_test_support.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/services/messages.h"
#include "platform/vm/draw/recorder.h"
#include "text_differences.h"
#include "tools/flange_tool.h"

namespace {

using namespace shell_test::flange_tray_window;

constexpr test_support::FlangeSection section{radius, sheet, sheet};

class SteepFlangeGl : public FlangeTrayWindowGl {
protected:
    // The flange tool's click on the back edge and Apply with the angle
    // typed; the preview as the dialog showed it just before Apply, when
    // `looking` may look at the windows too.
    void make_flange(const QString& angle, const std::function<void()>& looking = {})
    {
        vm_qvl_tool_manager& tools = view_->tool_manager();
        tools.ActivateTool(tool_flange, true);
        auto* tool = dynamic_cast<vm_qvl_flange_tool*>(tools.tool(tool_flange));
        ASSERT_NE(tool, nullptr);
        flange_on_edge_at(back_preset, 2.0, plate_length / 2.0, plate_width, angle, [&] {
            preview_ = tool->get_Preview();
            if (looking)
                looking();
        });
        tools.ActivateTool(tool_none, true);
        test_support::settle_events();
    }

    flange_bend_feature* bend() const { return features_of<flange_bend_feature>(part()).front(); }
    BODY* wall() const { return features_of<sketch_feature>(part()).back()->get_FlatObject()->get_Body3D(); }

    // The wall, F long beyond its bend, where the closed form puts it at
    // the angle, and the part's volume the closed form's.
    void expect_flange_at(double degrees, double flat)
    {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        EXPECT_DOUBLE_EQ(bend()->get_BendObject()->get_Angle(), degrees);
        const double D = test_support::outside_setback(section, degrees);
        const test_support::WallBox expected = test_support::flange_wall_box(section, plate_width, degrees, D, flat);
        const auto y = extent_along(wall(), 1);
        const auto z = extent_along(wall(), 2);
        EXPECT_NEAR(y.first, expected.across_low, 1e-9);
        EXPECT_NEAR(y.second, expected.across_high, 1e-9);
        EXPECT_NEAR(z.first, expected.up_low, 1e-9);
        EXPECT_NEAR(z.second, expected.up_high, 1e-9);
        EXPECT_NEAR(test_support::united_solid_volume(part()),
                    plate_length * ((plate_width - D) * sheet + test_support::bend_section_area(section, degrees) +
                                    flat * sheet),
                    1e-6);
    }

    // A refused angle: one message saying why, the part saving to the text
    // it saved before, no step added and nothing to redo.
    struct Before {
        std::string text;
        event_qvl* newest = nullptr;
    };
    Before before() const
    {
        return {model_test::save_text_undated(root_), root_->get_HistoryManager()->get_LastAddedUndoEvent()};
    }
    void expect_refused(const Before& was, services::ScopedMessageRecorder& messages, const std::string& why)
    {
        ASSERT_EQ(messages->message_box_count(), 1u);
        EXPECT_EQ(messages->message_boxes().front().text, why);
        history_manager* history = root_->get_HistoryManager();
        EXPECT_EQ(history->get_LastAddedUndoEvent(), was.newest);
        EXPECT_EQ(history->get_FirstRedoEvent(), nullptr);
        const std::string after = model_test::save_text_undated(root_);
        EXPECT_TRUE(after == was.text) << test_support::differing_lines(after, was.text);
    }

    std::optional<flange_preview::Preview> preview_;
};

TEST_F(SteepFlangeGl, AFlangeOf160DegreesMadeByClicksStandsAboveThePlateLeaningBackOverIt)
{
    ASSERT_NO_FATAL_FAILURE(make_flange("160"));
    ASSERT_EQ(features_of<flange_bend_feature>(part()).size(), 1u);
    expect_flange_at(160.0, wall_height);
    // Above the plate's top face, and back over the plate (which the relief
    // left up to y 56).
    const auto y = extent_along(wall(), 1);
    const auto z = extent_along(wall(), 2);
    EXPECT_GT(z.first, sheet);
    EXPECT_LT(y.first, plate_width - setback - 20.0);

    // The preview's corners are the wall's.
    ASSERT_TRUE(preview_.has_value());
    ENTITY_LIST vertices;
    ASSERT_TRUE(api_get_vertices(wall(), vertices).ok());
    std::vector<SPAposition> previewed(preview_->outline.begin(), preview_->outline.end());
    previewed.insert(previewed.end(), preview_->offset_outline.begin(), preview_->offset_outline.end());
    for (const SPAposition& p : previewed) {
        double nearest = HUGE_VAL;
        for (ENTITY* e : vertices)
            nearest = std::min(nearest, (static_cast<VERTEX*>(e)->position() * get_owner_body_transf(e) - p).len());
        EXPECT_LT(nearest, 1e-6) << "a preview corner at " << p.x() << ", " << p.y() << ", " << p.z();
    }
    app_.ExitInstance();
}

// With a second window on the document (Window, New Window), the preview
// of the 160 degree flange picked in the first is drawn in both: each holds
// the tool's drawing in its display list and draws its two outlines, the
// same in both. Apply takes it out of both.
TEST_F(SteepFlangeGl, ThePreviewIsDrawnInEveryWindowOfTheDocument)
{
    CPlakenorView* first = view_;
    CPlakenorView* second = open_new_window();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    second->ApplyPreset(6);
    second->ZoomExtentsImmediate(true);
    view_ = first;
    auto* tool = dynamic_cast<vm_qvl_flange_tool*>(first->tool_manager().tool(tool_flange));
    ASSERT_NE(tool, nullptr);
    // The preview's two outlines as a window draws them, rendered into a
    // recorder; none when its list does not hold the drawing.
    const auto drawn_outlines = [&](CPlakenorView& window) {
        std::vector<std::vector<vm_vec3>> outlines;
        vm_view& view = window.vis_view();
        if (!view.host().HasDisplayObject(const_cast<IVMDisplayObject*>(tool->get_Drawing())))
            return outlines;
        vm_draw_recorder recorder(view.camera(), view.get_Width(), view.get_Height());
        view.Render(recorder);
        for (const vm_recorded_primitive& p : recorder.primitives())
            if (p.object == tool->get_Drawing() && p.kind == vm_primitive_kind::polyline)
                outlines.emplace_back(p.points.begin(), p.points.end());
        return outlines;
    };
    bool looked = false;
    ASSERT_NO_FATAL_FAILURE(make_flange("160", [&] {
        looked = true;
        const std::vector<std::vector<vm_vec3>> in_first = drawn_outlines(*first);
        const std::vector<std::vector<vm_vec3>> in_second = drawn_outlines(*second);
        ASSERT_EQ(in_first.size(), 2u) << "the first window draws both outlines";
        ASSERT_EQ(in_second.size(), 2u) << "the second window draws both outlines";
        for (std::size_t o = 0; o < 2; ++o) {
            ASSERT_EQ(in_first[o].size(), in_second[o].size());
            for (std::size_t i = 0; i < in_first[o].size(); ++i) {
                EXPECT_NEAR(in_first[o][i].x, in_second[o][i].x, 1e-9);
                EXPECT_NEAR(in_first[o][i].y, in_second[o][i].y, 1e-9);
                EXPECT_NEAR(in_first[o][i].z, in_second[o][i].z, 1e-9);
            }
        }
    }));
    EXPECT_TRUE(looked);
    EXPECT_TRUE(drawn_outlines(*first).empty());
    EXPECT_TRUE(drawn_outlines(*second).empty());
    expect_flange_at(160.0, wall_height);
    app_.ExitInstance();
}

// Past 188 degrees this wall would run back into the plate: Apply tells
// why, once, and leaves the plate as it was, with no step added.
TEST_F(SteepFlangeGl, AFlangeOf200DegreesClickedIsRefusedWithItsReason)
{
    vm_qvl_tool_manager& tools = view_->tool_manager();
    tools.ActivateTool(tool_flange, true);
    QPushButton* apply = nullptr;
    ASSERT_NO_FATAL_FAILURE(open_flange_dialog_at(back_preset, 2.0, plate_length / 2.0, plate_width, "200", apply));
    const Before was = before();
    services::ScopedMessageRecorder messages;
    apply->click();
    test_support::settle_events();
    const std::string plate = "\"" + features_of<sketch_feature>(part()).front()->get_FeatureName() + "\"";
    ASSERT_NO_FATAL_FAILURE(expect_refused(
        was, messages,
        "The bend \"Bend 1\", turned to 200 degrees, would run its wall \"Sketch 2\" back through " + plate + "."));
    EXPECT_TRUE(features_of<flange_bend_feature>(part()).empty());
    tools.ActivateTool(tool_none, true);
    app_.ExitInstance();
}

TEST_F(SteepFlangeGl, TheAngleSetThroughTheBendsMenuOrTheBendPanelKeepsTheWallOnItsBend)
{
    ASSERT_NO_FATAL_FAILURE(make_flange("160"));
    history_manager* history = root_->get_HistoryManager();
    const std::string quoted_bend = "\"" + bend()->get_FeatureName() + "\"";
    const std::string quoted_wall = "\"" + features_of<sketch_feature>(part()).back()->get_FeatureName() + "\"";
    const std::string quoted_plate = "\"" + features_of<sketch_feature>(part()).front()->get_FeatureName() + "\"";
    const std::string into_the_plate = "The bend " + quoted_bend +
                                       ", turned to 200 degrees, would run its wall " + quoted_wall +
                                       " back through " + quoted_plate + ".";

    {
        SCOPED_TRACE("179 through Edit Dimension");
        event_qvl* newest = history->get_LastAddedUndoEvent();
        services::ScopedMessageRecorder messages;
        const shell_test::BendMenuAngleEdit seen = shell_test::edit_bend_angle_by_menu(*view_, *bend(), "179");
        ASSERT_TRUE(seen.menu_seen);
        ASSERT_TRUE(seen.dialog_seen);
        EXPECT_EQ(messages->message_box_count(), 0u);
        EXPECT_NE(history->get_LastAddedUndoEvent(), newest);
        expect_flange_at(179.0, wall_height);
    }
    {
        SCOPED_TRACE("185 in the Bend panel");
        event_qvl* newest = history->get_LastAddedUndoEvent();
        services::ScopedMessageRecorder messages;
        ASSERT_NO_FATAL_FAILURE(apply_to_top_bend("angle", "185"));
        EXPECT_EQ(messages->message_box_count(), 0u);
        EXPECT_NE(history->get_LastAddedUndoEvent(), newest);
        expect_flange_at(185.0, wall_height);
    }
    // Each refused road: one message saying why, the flange left at 185.
    const std::string folded_flat =
        flange_half_turn_refusal(bend()->get_FeatureName(), features_of<sketch_feature>(part()).back()->get_FeatureName());
    const auto refused = [&](const char* road, const std::function<void()>& type_angle, const std::string& why) {
        SCOPED_TRACE(road);
        const Before was = before();
        services::ScopedMessageRecorder messages;
        type_angle();
        expect_refused(was, messages, why);
        expect_flange_at(185.0, wall_height);
    };
    refused(
        "200 through Edit Dimension",
        [&] { EXPECT_TRUE(shell_test::edit_bend_angle_by_menu(*view_, *bend(), "200").dialog_seen); },
        into_the_plate);
    refused("200 in the Bend panel", [&] { apply_to_top_bend("angle", "200"); }, into_the_plate);
    refused("180 in the Bend panel", [&] { apply_to_top_bend("angle", "180"); }, folded_flat);
    // Two undos by the toolbar's button: 179, then the flange as made.
    click_toolbar_button(services::ids::ID_UNDO);
    expect_flange_at(179.0, wall_height);
    click_toolbar_button(services::ids::ID_UNDO);
    expect_flange_at(160.0, wall_height);
    app_.ExitInstance();
}

}  // namespace
