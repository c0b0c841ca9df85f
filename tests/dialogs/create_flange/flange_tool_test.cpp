// The flange tool driven as a user drives it: activated in the tool
// manager, a click on the long top edge of the 100 x 50 x 2 plate, the
// preview drawn while the settings change, and Apply building the flange.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>
#include <memory>

#include "dialogs/create_flange/create_flange_settings.h"
#include "display/dimension_display_object.h"
#include "flange_plate.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "platform/kernel/topology/body.h"
#include "platform/vm/display/entity_display_object.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/projected_lines.h"
#include "sketch/snap_point.h"
#include "model/groups/group.h"
#include "model/history/history_manager.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/services/command_ids.h"
#include "platform/vm/draw/recorder.h"
#include "tool_harness.h"
#include "tools/flange_tool.h"
#include "tools/sketch_tool.h"
#include "features/flange_bend_feature.h"
#include "model/objects/bend_object.h"
#include "tools/tool_manager.h"

namespace {

// The settings with a window that only says whether it is shown.
struct ShownSettings : dialogs::CreateFlangeSettings {
    bool shown = false;
    bool IsVisible() const override { return shown; }
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
};

struct SettingsMaker : FlangeSettingsDialogs {
    ShownSettings* made = nullptr;
    std::unique_ptr<FlangeSettingsSource> make(FlangeApplier&) override
    {
        auto settings = std::make_unique<ShownSettings>();
        made = settings.get();
        return settings;
    }
};

class FlangeTool : public ::testing::Test {
protected:
    FlangeTool() : plate(flange_test::make_plate(harness.root()))
    {
        auto made = std::make_unique<vm_qvl_flange_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_flange, std::move(made));
        // The plate's solid in the view, so that clicks pick its edges.
        vm_provide_kernel_mesh();
        shown = vm_make<vm_entity_display_object>(plate.flat()->get_Body3D());
        shown->GenerateRenderingData();
        harness.window().view().host().AddDisplayObject(shown.get());
    }

    ShownSettings& settings() { return *maker.made; }
    const IVMDisplayObject* tool_drawing() const { return tool->get_Drawing(); }
    // The rectangle the last Apply made.
    const sketch_feature* last_sketch() const
    {
        for (feature* f = plate.part->get_Feature(); f != nullptr; f = f->get_PreviousFeature())
            if (auto* sketch = dynamic_cast<const sketch_feature*>(f))
                return sketch;
        return nullptr;
    }

    tool_harness::ToolHarness harness;
    flange_test::Plate plate;
    SettingsMaker maker;
    ScopedNeighbour<FlangeSettingsDialogs> installed{&maker};
    vm_qvl_flange_tool* tool = nullptr;
    InterfacePtr<vm_entity_display_object> shown;
};

// The long top edge of the plate, as the user clicks it.
constexpr double edge_x = 50.0, edge_y = 50.0;

std::vector<const vm_recorded_primitive*> polylines_of(const std::vector<vm_recorded_primitive>& drawn,
                                                       const IVMDisplayObject* object)
{
    std::vector<const vm_recorded_primitive*> found;
    for (const vm_recorded_primitive& p : drawn)
        if (p.kind == vm_primitive_kind::polyline && p.object == object)
            found.push_back(&p);
    return found;
}

void expect_same(const vm_vec3& drawn, const SPAposition& p, const char* what)
{
    EXPECT_NEAR(drawn.x, p.x(), 1e-9) << what;
    EXPECT_NEAR(drawn.y, p.y(), 1e-9) << what;
    EXPECT_NEAR(drawn.z, p.z(), 1e-9) << what;
}

void expect_same(const SPAposition& a, const SPAposition& b, const char* what)
{
    expect_same(vm_vec3{a.x(), a.y(), a.z()}, b, what);
}

TEST_F(FlangeTool, ActivationShowsTheSettingsAndAClickOnTheEdgeShowsThePreview)
{
    harness.tools().ActivateTool(tool_flange, true);
    ASSERT_NE(maker.made, nullptr);
    EXPECT_TRUE(settings().IsVisible());
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(edge_x, edge_y)), "Select Edge");
    harness.click_model(edge_x, edge_y);
    ASSERT_TRUE(tool->is_PreviewShown());
    EXPECT_EQ(settings().GetEdge(), tool->get_PickedEdge());
    EXPECT_DOUBLE_EQ(settings().GetEdgeLength(), 100.0);
    EXPECT_TRUE(settings().IsApplyEnabled());
}

// Default settings (90 degrees, "Along" 10, relief "None", align
// "Outside"): the relief sets the whole edge back by r + t = 4, so the
// plate's top face (z = 2) bends up about the centre y = 46, z = 4 into the
// flange's inner face y = 48, from z = 4 to 10 over the whole edge; the
// outer face lies a thickness beyond it, on the picked edge (y = 50); both
// are drawn as closed outlines.
TEST_F(FlangeTool, ThePreviewIsDrawnAtItsCorners)
{
    harness.tools().ActivateTool(tool_flange, true);
    harness.click_model(edge_x, edge_y);
    const std::optional<flange_preview::Preview> preview = tool->get_Preview();
    ASSERT_TRUE(preview);
    expect_same(preview->outline[0], SPAposition(100, 48, 4), "S");
    expect_same(preview->outline[1], SPAposition(0, 48, 4), "E");
    expect_same(preview->outline[2], SPAposition(0, 48, 10), "far E");
    expect_same(preview->outline[3], SPAposition(100, 48, 10), "far S");
    expect_same(preview->offset_outline[0], SPAposition(100, 50, 4), "outer S");
    expect_same(preview->offset_outline[2], SPAposition(0, 50, 10), "outer far E");
    const std::vector<vm_recorded_primitive> drawn = harness.draw();
    const auto outlines = polylines_of(drawn, tool_drawing());
    ASSERT_EQ(outlines.size(), 2u);
    ASSERT_EQ(outlines[0]->points.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        expect_same(outlines[0]->points[i], preview->outline[i], "drawn outline");
        expect_same(outlines[1]->points[i], preview->offset_outline[i], "drawn inner outline");
    }
    expect_same(outlines[0]->points[4], preview->outline[0], "closed");
}

TEST_F(FlangeTool, AClickOnAFaceLeavesThePreviewAsItWas)
{
    harness.tools().ActivateTool(tool_flange, true);
    harness.click_model(edge_x, edge_y);
    EDGE* picked = tool->get_PickedEdge();
    harness.click_model(50, 25);
    EXPECT_EQ(tool->get_PickedEdge(), picked);
    EXPECT_TRUE(tool->is_PreviewShown());
}

// "Width" 60 centred, "Along" 30: dimension 1 measures the width, dimension
// 2 is off, the length dimension measures 30.
TEST_F(FlangeTool, TheDimensionsShowWhatTheMethodTakes)
{
    harness.tools().ActivateTool(tool_flange, true);
    harness.click_model(edge_x, edge_y);
    settings().set_position_method(dialogs::CreateFlangeSettings::width_only);
    settings().set_distance1(60.0);
    settings().set_flat_length(30.0);
    (void)harness.draw();
    ASSERT_FALSE(tool->get_Dimension(0)->is_Suppressed());
    EXPECT_NEAR(tool->get_Dimension(0)->get_Shape().measured, 60.0, 1e-9);
    EXPECT_TRUE(tool->get_Dimension(1)->is_Suppressed());
    ASSERT_FALSE(tool->get_Dimension(2)->is_Suppressed());
    EXPECT_NEAR(tool->get_Dimension(2)->get_Shape().measured, 30.0, 1e-9);
    // "Horizontal" at a quarter turn has no length to show.
    settings().set_flange_method(dialogs::CreateFlangeSettings::horizontal);
    (void)harness.draw();
    EXPECT_TRUE(tool->get_Dimension(2)->is_Suppressed());
}

// End to end: 90 degrees, "Width" 60, "Along" 30, relief "Rectangular",
// A set-back typed as deep as the plate under the edge (50 from the top
// edge to the bottom one) or deeper: Apply refuses it in one message, in
// the settings' own words, and leaves the plate as it was, with no step.
TEST_F(FlangeTool, ASetBackAsDeepAsThePlateIsRefusedInOneMessage)
{
    harness.tools().ActivateTool(tool_flange, true);
    harness.click_model(edge_x, edge_y);
    settings().stored().m_intFlangeAlignMethod = dialogs::CreateFlangeSettings::align_distance;
    for (const auto& [typed, told] :
         {std::pair{50.0, "The new flange's set-back 50 would cut the plate away: nothing of it would be left for the "
                          "flange to stand on."},
          std::pair{70.0, "The new flange's set-back 70 would cut the plate away: nothing of it would be left for the "
                          "flange to stand on."}}) {
        SCOPED_TRACE(typed);
        settings().stored().m_dblAlignDistance = typed;
        ASSERT_TRUE(settings().IsApplyEnabled());
        const std::string before = harness.model_text();
        const int markers = harness.undo_markers();
        const std::size_t shown = harness.message_box_texts().size();
        EXPECT_FALSE(tool->ApplyFlange());
        const std::vector<std::string> texts = harness.message_box_texts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(shown), texts.end()),
                  std::vector<std::string>{told});
        EXPECT_EQ(harness.undo_markers(), markers);
        EXPECT_TRUE(harness.model_text() == before);
        // The tool forgot the edge with the refusal; it is clicked again.
        harness.click_model(edge_x, edge_y);
    }
}

// Apply. The flat is 60 wide, 20 from each end, square, and its corners are
// where the preview showed them; one undo step takes it back to the plate.
TEST_F(FlangeTool, ApplyBuildsTheFlangeWhereThePreviewShowedIt)
{
    harness.tools().ActivateTool(tool_flange, true);
    harness.click_model(edge_x, edge_y);
    settings().set_position_method(dialogs::CreateFlangeSettings::width_only);
    settings().set_distance1(60.0);
    settings().set_flat_length(30.0);
    settings().stored().m_intReliefMethod = dialogs::CreateFlangeSettings::relief_rectangular;
    ASSERT_TRUE(settings().IsApplyEnabled());
    const std::optional<flange_preview::Preview> preview = tool->get_Preview();
    ASSERT_TRUE(preview);
    const int markers = harness.undo_markers();
    ASSERT_TRUE(tool->ApplyFlange()) << (harness.message_box_texts().empty() ? "" : harness.message_box_texts()[0]);
    EXPECT_FALSE(tool->is_PreviewShown());
    EXPECT_EQ(harness.undo_markers(), markers + 1);

    const sketch_feature* sketch = last_sketch();
    ASSERT_NE(sketch, nullptr);
    ASSERT_EQ(sketch->get_VertexCount(), 4);
    // The preview's outline runs S, E, far E, far S; the sketch from the
    // base edge's far end (R4) towards its start.
    const SPAposition v[4] = {sketch->get_Vertex3DPosition(0), sketch->get_Vertex3DPosition(1),
                              sketch->get_Vertex3DPosition(2), sketch->get_Vertex3DPosition(3)};
    EXPECT_NEAR((v[1] - v[0]).len(), 60.0, 1e-9);
    EXPECT_NEAR(std::min(v[0].x(), v[1].x()), 20.0, 1e-9);
    EXPECT_NEAR(std::max(v[0].x(), v[1].x()), 80.0, 1e-9);
    EXPECT_NEAR((v[1] - v[0]) % (v[2] - v[1]), 0.0, 1e-9);
    const auto near_any = [&](const SPAposition& p) {
        for (const SPAposition& q : v)
            if ((p - q).len() < 1e-9)
                return true;
        return false;
    };
    // The sketch lies on the flange's outer face: the preview's second
    // outline.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(near_any(preview->offset_outline[i]))
            << "preview corner " << i << " " << preview->offset_outline[i].x() << " "
            << preview->offset_outline[i].y() << " " << preview->offset_outline[i].z();

    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(plate.part->get_FirstFeature(), static_cast<feature*>(plate.plate));
    EXPECT_EQ(plate.plate->get_NextFeature(), nullptr);
}

// The part's volume: its solids summed.
double part_volume(const smpart* part)
{
    double sum = 0.0;
    for (ENTITY* body : part->get_Bodies3D()) {
        double v = 0.0;
        EXPECT_TRUE(api_body_volume(static_cast<BODY*>(body), v).ok());
        sum += v;
    }
    return sum;
}

// Counts what the tool asks of the application's regeneration, passing the
// regeneration itself on.
struct CountedRegeneration : PartRegeneration {
    int regenerations = 0;
    int shown = 0;
    bool regenerate_part(smpart* part) override
    {
        ++regenerations;
        return PartRegeneration::regenerate_part(part);
    }
    void show_regenerated_part(smpart*) override { ++shown; }
};

// Apply regenerates the part within the build, and no more: the windows are
// told to show it at once, and nothing asks for another regeneration. What
// the part then is (the plate 100 x 50 x 2 with a flange 60 wide, more than
// a wall 60 x 2 x 20 on top of the plate), a whole regeneration, undo and
// redo give again: the same volume every way.
TEST_F(FlangeTool, ApplyRegeneratesThePartOnceAndUndoRedoGiveTheSamePart)
{
    CountedRegeneration counted;
    ScopedNeighbour<RegenerationNeighbour> installed_counter{&counted};
    harness.tools().ActivateTool(tool_flange, true);
    harness.click_model(edge_x, edge_y);
    settings().set_position_method(dialogs::CreateFlangeSettings::width_only);
    settings().set_distance1(60.0);
    settings().set_flat_length(30.0);
    settings().stored().m_intReliefMethod = dialogs::CreateFlangeSettings::relief_rectangular;
    const double plate_alone = part_volume(plate.part);
    EXPECT_NEAR(plate_alone, 100.0 * 50.0 * 2.0, 1e-6);
    ASSERT_TRUE(tool->ApplyFlange()) << (harness.message_box_texts().empty() ? "" : harness.message_box_texts()[0]);
    EXPECT_EQ(counted.regenerations, 0);
    EXPECT_EQ(counted.shown, 1);
    EXPECT_TRUE(harness.message_box_texts().empty());
    const double built = part_volume(plate.part);
    EXPECT_GT(built, plate_alone + 60.0 * 2.0 * 20.0);

    ASSERT_FALSE(regenerate_part(plate.part).status.is_error());
    EXPECT_NEAR(part_volume(plate.part), built, 1e-6) << "a whole regeneration";
    ASSERT_TRUE(harness.undo());
    EXPECT_NEAR(part_volume(plate.part), plate_alone, 1e-6) << "undone";
    ASSERT_TRUE(harness.redo());
    EXPECT_NEAR(part_volume(plate.part), built, 1e-6) << "redone";
    ASSERT_FALSE(regenerate_part(plate.part).status.is_error());
    EXPECT_NEAR(part_volume(plate.part), built, 1e-6) << "a whole regeneration after the redo";
}

// "User def. origin" on the picked edge: the cursor over the middle of the
// plate's short side x = 0 (y = 25) offers that point, 25 behind the edge
// in the flat's plane; the click takes it. "Horizontal" 60 at 60 degrees is
// then measured from it: the length dimension reads 60 from the origin to
// the flange's far corner, and Apply builds the flat the preview showed.
TEST_F(FlangeTool, AUserOriginIsOfferedUnderTheCursorTakenByTheClickAndMeasuredFrom)
{
    harness.tools().ActivateTool(tool_flange, true);
    harness.click_model(edge_x, edge_y);
    settings().set_bend_angle(60.0);
    settings().set_flange_method(dialogs::CreateFlangeSettings::horizontal);
    settings().set_user_origin(true);
    settings().set_flat_length(60.0);
    EXPECT_FALSE(settings().IsApplyEnabled());
    (void)harness.draw();
    EXPECT_TRUE(tool->get_Dimension(2)->is_Suppressed());
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(0.0, 25.0)), "Select Origin");

    harness.move_model(0.0, 25.0);
    ASSERT_NE(tool->get_Origin(), nullptr);
    EXPECT_NEAR(tool->get_OriginPosition().x(), 0.0, 1e-9);
    EXPECT_NEAR(tool->get_OriginPosition().y(), 25.0, 1e-9);
    EXPECT_NEAR(settings().GetUserOriginOffsets().x(), -25.0, 1e-9);
    EXPECT_EQ(settings().GetUserOriginReference(), nullptr);

    harness.click_model(0.0, 25.0);
    EXPECT_EQ(settings().GetUserOriginReference(), tool->get_Origin());
    EXPECT_FALSE(settings().IsSelectingOrigin());
    EXPECT_EQ(settings().GetEdge(), tool->get_PickedEdge());
    ASSERT_TRUE(settings().IsApplyEnabled());
    (void)harness.draw();
    ASSERT_FALSE(tool->get_Dimension(2)->is_Suppressed());
    EXPECT_NEAR(tool->get_Dimension(2)->get_Shape().measured, 60.0, 1e-9);
    const std::optional<flange_preview::Preview> preview = tool->get_Preview();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->origin_marked);
    // Horizontally 60 from y = 25: the outer face's far edge at y = 85.
    EXPECT_NEAR(preview->offset_outline[3].y(), 85.0, 1e-9)
        << preview->outline[3].y() << " " << preview->outline[3].z() << " " << preview->offset_outline[3].z();

    ASSERT_TRUE(tool->ApplyFlange()) << (harness.message_box_texts().empty() ? "" : harness.message_box_texts()[0]);
    const sketch_feature* sketch = last_sketch();
    ASSERT_NE(sketch, nullptr);
    double far_y = -1e9;
    for (int i = 0; i < sketch->get_VertexCount(); ++i)
        far_y = std::max(far_y, sketch->get_Vertex3DPosition(i).y());
    EXPECT_NEAR(far_y, 85.0, 1e-9);
    // The origin is kept on the length line, so redo measures from it again.
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(plate.plate->get_NextFeature(), nullptr);
    ASSERT_TRUE(harness.redo());
    ASSERT_NE(last_sketch(), nullptr);
    far_y = -1e9;
    for (int i = 0; i < last_sketch()->get_VertexCount(); ++i)
        far_y = std::max(far_y, last_sketch()->get_Vertex3DPosition(i).y());
    EXPECT_NEAR(far_y, 85.0, 1e-9);
}

// "Freeform": Apply builds the bend and its construction and hands the new
// flat's base edge to the sketch tool, which starts drawing there within the
// flange's undo step; leaving the unfinished sketch takes the flange back
// too, down to the plate. Without a sketch tool nothing is built.
TEST_F(FlangeTool, AFreeformFlangeIsDrawnByTheSketchToolInTheFlangesUndoStep)
{
    harness.tools().ActivateTool(tool_flange, true);
    harness.click_model(edge_x, edge_y);
    settings().stored().m_intSketchRectangle = 1;
    ASSERT_TRUE(settings().IsApplyEnabled());
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    EXPECT_FALSE(tool->ApplyFlange());
    ASSERT_FALSE(harness.message_box_texts().empty());
    EXPECT_EQ(harness.message_box_texts().back(), "Sketching a freeform flange is not available in this version.");
    EXPECT_EQ(harness.model_text(), before);

    auto made = std::make_unique<vm_qvl_sketch_tool>();
    vm_qvl_sketch_tool* sketcher = made.get();
    harness.tools().add_tool(tool_sketch, std::move(made));
    harness.click_model(edge_x, edge_y);
    ASSERT_TRUE(tool->ApplyFlange()) << (harness.message_box_texts().empty() ? "" : harness.message_box_texts().back());
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_sketch);
    EXPECT_EQ(sketcher->get_Mode(), vm_qvl_sketch_tool::mode_drawing);
    ASSERT_NE(sketcher->sketch(), nullptr);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    // The sketch hangs from the new bend zone's edge.
    const flange_bend_feature* bend = nullptr;
    for (feature* f = plate.plate->get_NextFeature(); f != nullptr && bend == nullptr; f = f->get_NextFeature())
        bend = dynamic_cast<const flange_bend_feature*>(f);
    ASSERT_NE(bend, nullptr);
    ASSERT_NE(sketcher->sketch()->get_FlatObject(), nullptr);
    EXPECT_EQ(sketcher->sketch()->get_FlatObject()->get_OriginReference().get_FlatObject(),
              static_cast<const flat_object*>(bend->get_BendObject()));

    harness.tools().ActivateTool(tool_none, true);
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(plate.plate->get_NextFeature(), nullptr);
}

// A rectangular relief cuts the picked edge into pieces, so the freeform
// flange has no projection of it to measure the sketch from: the sketch
// tool is handed none and still starts drawing on the new flat's base edge.
TEST_F(FlangeTool, AFreeformFlangeBesideAReliefStartsItsSketchWithoutTheEdgesProjection)
{
    auto made = std::make_unique<vm_qvl_sketch_tool>();
    vm_qvl_sketch_tool* sketcher = made.get();
    harness.tools().add_tool(tool_sketch, std::move(made));
    harness.tools().ActivateTool(tool_flange, true);
    harness.click_model(edge_x, edge_y);
    settings().stored().m_intSketchRectangle = 1;
    settings().stored().m_intReliefMethod = 1;
    settings().stored().m_dblReliefGap = 2.0;
    settings().stored().m_dblReliefDepth = 2.0;
    settings().set_distance1(20.0);
    settings().set_distance2(20.0);
    ASSERT_TRUE(settings().IsApplyEnabled());
    const int markers = harness.undo_markers();
    ASSERT_TRUE(tool->ApplyFlange()) << (harness.message_box_texts().empty() ? "" : harness.message_box_texts().back());
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_sketch);
    EXPECT_EQ(sketcher->get_Mode(), vm_qvl_sketch_tool::mode_drawing);
    ASSERT_NE(sketcher->sketch(), nullptr);
    EXPECT_EQ(harness.undo_markers(), markers + 1);

    harness.tools().ActivateTool(tool_none, true);
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(plate.plate->get_NextFeature(), nullptr);
}

// The sketch planes of the plate's part, oldest first.
std::vector<const sketch_plane*> planes_of(const smpart* part)
{
    std::vector<const sketch_plane*> planes;
    for (const feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (is_sketch_plane(f))
            planes.push_back(static_cast<const sketch_plane*>(f));
    return planes;
}

// A freeform 90 degree flange on the plate's long top edge, its base edge
// taken as the sketch's first side. Relief "None" with align "Outside" sets
// the edge back by r + t, so the flange's outer face stands on the picked
// edge: the new flat's base edge runs along y = 50 at z = r + t = 4 from
// x = 0 to 100.
class FreeformFlange : public FlangeTool {
protected:
    FreeformFlange()
    {
        auto made = std::make_unique<vm_qvl_sketch_tool>();
        sketcher = made.get();
        harness.tools().add_tool(tool_sketch, std::move(made));
        harness.tools().ActivateTool(tool_flange, true);
        harness.click_model(edge_x, edge_y);
        settings().stored().m_intSketchRectangle = 1;
        settings().stored().m_blnFreeformAutoAttachToBend = true;
    }

    // Looks at the flange's face from beyond it, so that clicks reach its
    // upright plane.
    void look_at_the_flange()
    {
        harness.window().view().camera().set_PositionTargetUp({50.0, 1000.0, 20.0}, {50.0, 0.0, 20.0},
                                                              {0.0, 0.0, 1.0});
    }

    vm_qvl_sketch_tool* sketcher = nullptr;
};

TEST_F(FreeformFlange, TheSketchStartsOnTheFlangesPlaneWithItsBaseEdgeAsFirstSide)
{
    settings().stored().m_intRadioSketchOrigin = 0;  // the picked edge line's end
    ASSERT_TRUE(settings().IsApplyEnabled());
    ASSERT_TRUE(tool->ApplyFlange()) << (harness.message_box_texts().empty() ? "" : harness.message_box_texts().back());
    ASSERT_EQ(sketcher->get_Mode(), vm_qvl_sketch_tool::mode_drawing);
    sketch_feature* sketch = sketcher->sketch();
    ASSERT_NE(sketch, nullptr);
    // The flange's plane is the part's only plane beside the plate's own:
    // the sketch tool made none and added no construction to it.
    const std::vector<const sketch_plane*> planes = planes_of(plate.part);
    ASSERT_EQ(planes.size(), 1u);
    EXPECT_NE(planes[0], plate.flat()->get_SketchPlane());
    EXPECT_EQ(sketch->get_SketchPlane(), planes[0]);
    const std::vector<construction_entity*> lines = planes[0]->get_ConstructionEntities();
    ASSERT_EQ(lines.size(), 2u);
    const auto* base_line = dynamic_cast<const projected_edge*>(lines[0]);
    ASSERT_NE(base_line, nullptr);
    // The base edge line's end and start are the first two vertices, in the
    // flange's face; the rubber band follows from the third.
    EXPECT_EQ(sketcher->vertex_index(), 2);
    expect_same(sketch->get_VertexPosition(0), base_line->get_EndPosition(), "first vertex on the line's end");
    expect_same(sketch->get_VertexPosition(1), base_line->get_StartPosition(), "second vertex on the line's start");
    // While it is drawn the sketch already stands on the flange in the
    // model: its first side is the base edge at (0, 50, 4)-(100, 50, 4).
    expect_same(sketch->get_Vertex3DPosition(0), SPAposition(0, 50, 4), "first vertex in the model");
    expect_same(sketch->get_Vertex3DPosition(1), SPAposition(100, 50, 4), "second vertex in the model");
    // The sketch measures from the end of the picked edge's line.
    const auto* picked_line = dynamic_cast<const projected_edge*>(lines[1]);
    ASSERT_NE(picked_line, nullptr);
    ASSERT_NE(sketch->get_OriginSnapPoint(), nullptr);
    SPAposition origin;
    ASSERT_TRUE(sketch->get_OriginSnapPoint()->get_LocalPosition(origin));
    expect_same(origin, picked_line->get_EndPosition(), "origin at the picked edge line's end");
    // The flange's group holds its plane; the sketch joins it when done.
    const group* flange_group = planes[0]->get_GroupOwner();
    ASSERT_NE(flange_group, nullptr);
    EXPECT_EQ(flange_group->get_GroupName(), "Flange");
}

// Leaving the unfinished sketch takes the flange back with it: the model's
// text is the plate's again, byte for byte, and no undo step is left.
TEST_F(FreeformFlange, LeavingTheUnfinishedSketchGivesThePlateBack)
{
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    ASSERT_TRUE(tool->ApplyFlange());
    ASSERT_NE(sketcher->sketch(), nullptr);
    EXPECT_NE(harness.model_text(), before);
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(harness.model_text(), before);
}

// A trapezoid drawn up the flange from its base edge: (0, 4) and (100, 4)
// from the edge, then (80, 24) and (20, 24) on the flange's face y = 50.
// Its flat is (100 + 60) / 2 x 20 = 1600 mm^2, 3200 mm^3 at t = 2; flange
// and sketch are one undo step, which undo and redo restore byte for byte.
TEST_F(FreeformFlange, AFinishedFreeformFlangeIsOneUndoStepWithTheDrawnFlat)
{
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    ASSERT_TRUE(tool->ApplyFlange());
    look_at_the_flange();
    harness.click(harness.pixel_of(80.0, 50.0, 24.0));
    harness.click(harness.pixel_of(20.0, 50.0, 24.0));
    ASSERT_EQ(sketcher->vertex_index(), 4);
    ASSERT_TRUE(harness.command(services::ids::ID_DONE));
    const sketch_feature* sketch = last_sketch();
    ASSERT_NE(sketch, nullptr);
    ASSERT_EQ(sketch->get_VertexCount(), 4);
    expect_same(sketch->get_Vertex3DPosition(0), SPAposition(0, 50, 4), "first vertex");
    expect_same(sketch->get_Vertex3DPosition(1), SPAposition(100, 50, 4), "second vertex");
    expect_same(sketch->get_Vertex3DPosition(2), SPAposition(80, 50, 24), "third vertex");
    expect_same(sketch->get_Vertex3DPosition(3), SPAposition(20, 50, 24), "fourth vertex");
    const auto volume = [](const sketch_feature* s) {
        double v = 0.0;
        EXPECT_TRUE(api_body_volume(s->get_FlatObject()->get_Body3D(), v).ok());
        return v;
    };
    EXPECT_NEAR(volume(sketch), 3200.0, 1e-6);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    const group* flange_group = sketch->get_GroupOwner();
    ASSERT_NE(flange_group, nullptr);
    EXPECT_EQ(flange_group->get_GroupName(), "Flange");
    const std::vector<const sketch_plane*> planes = planes_of(plate.part);
    ASSERT_EQ(planes.size(), 1u);
    EXPECT_EQ(planes[0]->get_GroupOwner(), flange_group);
    const std::string built = harness.model_text();

    // The saved text holds the redo list too: the plate's text comes back
    // once the undone step is let go; redo brings the same flat back.
    ASSERT_TRUE(harness.undo());
    ASSERT_TRUE(harness.redo());
    ASSERT_NE(last_sketch(), nullptr);
    EXPECT_NEAR(volume(last_sketch()), 3200.0, 1e-6);
    EXPECT_EQ(harness.model_text(), built);
    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_EQ(harness.model_text(), before);
}

TEST_F(FlangeTool, ContextMenuOffersCreateFlangeOnlyWhileTheSettingsAreHidden)
{
    const auto offered = [&] {
        const std::vector<std::string> texts = harness.context_menu_texts(harness.pixel_of(edge_x, edge_y));
        return std::find(texts.begin(), texts.end(), "Create Flange") != texts.end();
    };
    EXPECT_TRUE(offered());
    harness.tools().ActivateTool(tool_flange, true);
    EXPECT_FALSE(offered());
}

TEST_F(FlangeTool, DeactivationHidesTheSettingsAndThePreview)
{
    harness.tools().ActivateTool(tool_flange, true);
    harness.click_model(edge_x, edge_y);
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_FALSE(settings().IsVisible());
    EXPECT_FALSE(tool->is_PreviewShown());
    EXPECT_TRUE(polylines_of(harness.draw(), tool_drawing()).empty());
}

TEST(FlangeToolAlone, WithoutTheSettingsDialogTheToolSaysSoAndBuildsNothing)
{
    tool_harness::ToolHarness harness;
    auto made = std::make_unique<vm_qvl_flange_tool>();
    vm_qvl_flange_tool* tool = made.get();
    harness.tools().add_tool(tool_flange, std::move(made));
    harness.tools().ActivateTool(tool_flange, true);
    ASSERT_EQ(harness.message_box_texts().size(), 1u);
    EXPECT_EQ(harness.message_box_texts()[0], "The Create Flange Settings dialog is not available in this version.");
    EXPECT_FALSE(tool->ApplyFlange());
}

}  // namespace
