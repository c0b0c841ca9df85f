// The corner fillet and chamfer tools driven as a user drives them: a
// 100 x 50 plate from the sketch tool, the tool started by its command, the
// cursor moved onto a corner of the plate and a click there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "features/chamfer_feature.h"
#include "features/fillet_feature.h"
#include "features/feature_create_operations.h"
#include "features/fillet_attributes.h"
#include "model/framework/find_attrib.h"
#include "model/groups/group.h"
#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "features/flat_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "platform/kernel/ops/make_edges.h"
#include "model/operations/create_operations.h"
#include "model/operations/erase_entities.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "platform/services/application_globals.h"
#include "platform/services/neighbour_slot.h"
#include "corner_dependent_plate.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "sketch/snap_types.h"
#include "tool_harness.h"
#include "tools/corner_feature_edit.h"
#include "tools/corner_tool.h"
#include "tools/corner_tool_seams.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

namespace ids = services::ids;

constexpr double thickness = 2.0;
constexpr double untouched_plate_area = 100.0 * 50.0;

struct PlateDialog : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100;
        choices.width = 50;
        choices.thickness = thickness;
        return CreateSketchAnswer::ok;
    }
};

// A panel that keeps the feature it was handed, as the docked panels do.
template <class Panel>
struct KeepingPanel : Panel {
    feature* shown = nullptr;
    int shows = 0;
    void show() override { ++shows; }
    feature* get_feature() override { return shown; }
    void set_feature(feature* f) override { shown = f; }
};

class CornerTool : public ::testing::Test {
protected:
    CornerTool()
    {
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        auto fillet = std::make_unique<vm_qvl_corner_tool>(vm_qvl_corner_tool::Kind::fillet);
        fillet_tool = fillet.get();
        harness.tools().add_tool(tool_fillet, std::move(fillet));
        auto chamfer = std::make_unique<vm_qvl_corner_tool>(vm_qvl_corner_tool::Kind::chamfer);
        chamfer_tool = chamfer.get();
        harness.tools().add_tool(tool_chamfer, std::move(chamfer));
    }
    void make_plate()
    {
        ASSERT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
        harness.show_part_bodies();
    }
    smpart* part() const { return harness.root()->get_FirstSMPart(); }
    double plate_volume() const
    {
        BODY* solid = part()->unite_Bodies3D();
        double volume = 0.0;
        if (solid != nullptr) {
            EXPECT_TRUE(api_body_volume(solid, volume).ok());
            api_delent(solid);
        }
        return volume;
    }
    // A point on the plate's top face on the side edge y = 0, near x.
    ToolPoint on_bottom_edge(double x) { return harness.pixel_of(x, 0.0, thickness); }
    int features_of(bool (*is_kind)(const ENTITY*)) const
    {
        int n = 0;
        for (feature* f = part()->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            n += is_kind(f) ? 1 : 0;
        return n;
    }

    tool_harness::ToolHarness harness;
    PlateDialog plate;
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    KeepingPanel<FilletPanel> fillets;
    ScopedNeighbour<FilletPanel> fillets_installed{&fillets};
    KeepingPanel<ChamferPanel> chamfers;
    ScopedNeighbour<ChamferPanel> chamfers_installed{&chamfers};
    vm_qvl_corner_tool* fillet_tool = nullptr;
    vm_qvl_corner_tool* chamfer_tool = nullptr;
};

TEST_F(CornerTool, HoveringACornerPreviewsItWithoutTouchingTheModel)
{
    make_plate();
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    harness.tools().ActivateTool(tool_fillet, true);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_fillet);
    EXPECT_EQ(fillets.shows, 1);
    harness.move(on_bottom_edge(5.0));
    EXPECT_TRUE(fillet_tool->hover_valid());
    EXPECT_EQ(harness.prompt_at(on_bottom_edge(5.0)), "Click to Fillet this edge");
    ASSERT_NE(fillet_tool->get_PreviewFeature(), nullptr);
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(harness.model_text(), before);
    EXPECT_EQ(features_of(is_fillet_feature), 0);
}

// A second plate of the part whose side runs through the plate's corner
// (0, 0): that corner is no free corner and is neither previewed nor cut;
// the corner (100, 0) still is.
TEST_F(CornerTool, ACornerOnAnotherPlatesEdgeIsRefusedAndNothingChanges)
{
    make_plate();
    // The second plate in its own frame, the part's as the first one's.
    flat_feature* second = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part(), &second).ok());
    ASSERT_TRUE(second->create_FlatObject({}, {}, 0, true, nullptr).ok());
    std::vector<EDGE*> side;
    const SPAposition corners[] = {{-40.0, -20.0, 0.0}, {0.0, -20.0, 0.0}, {0.0, 30.0, 0.0}, {-40.0, 30.0, 0.0}};
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        ASSERT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], e).ok());
        side.push_back(e);
    }
    ASSERT_TRUE(second->get_FlatObject()->build_Body1D(side).ok());
    ASSERT_FALSE(regenerate_part(part()).status.is_error());
    harness.show_part_bodies();
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();

    harness.tools().ActivateTool(tool_fillet, true);
    harness.move(on_bottom_edge(5.0));
    EXPECT_FALSE(fillet_tool->hover_valid()) << "the corner on the other plate's side is not previewed";
    harness.click(on_bottom_edge(5.0));
    EXPECT_EQ(features_of(is_fillet_feature), 0);
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_TRUE(harness.model_text() == before) << "the model is as it was";
    harness.move(on_bottom_edge(95.0));
    EXPECT_TRUE(fillet_tool->hover_valid()) << "the far corner is free";
}

TEST_F(CornerTool, AFilletOfRadiusFiveTakesItsCornerSquareLessTheQuarterCircle)
{
    make_plate();
    const int markers = harness.undo_markers();
    harness.tools().ActivateTool(tool_fillet, true);
    static_cast<fillet_feature*>(fillet_tool->get_PreviewFeature())->set_FilletRadius(5.0);
    harness.move(on_bottom_edge(5.0));
    const auto items = harness.context_menu_texts(on_bottom_edge(5.0));
    EXPECT_EQ(std::count(items.begin(), items.end(), "Fillet This Edge"), 1);
    EXPECT_TRUE(harness.tools().OnCommand(ids::ID_FILLET_THIS_EDGE));
    ASSERT_EQ(features_of(is_fillet_feature), 1);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    const double taken = 25.0 - 25.0 * std::numbers::pi / 4.0;
    EXPECT_NEAR(plate_volume(), thickness * (untouched_plate_area - taken), 1e-4);
    EXPECT_NEAR(untouched_plate_area - taken, 4994.635, 1e-3);
    // The new feature sits in a group of its own under the model's root.
    group* owner = fillets.shown != nullptr ? fillets.shown->get_GroupOwner() : nullptr;
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->get_GroupName(), "Fillet");

    // The same corner again, from the menu found on it before the click, is
    // refused with its message and nothing recorded.
    EXPECT_TRUE(harness.tools().OnCommand(ids::ID_FILLET_THIS_EDGE));
    ASSERT_FALSE(harness.message_box_texts().empty());
    EXPECT_EQ(harness.message_box_texts().back(), "This Vertex is already associated with a Fillet!");
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(features_of(is_fillet_feature), 1);
}

// The type names of the undo list's events from the newest back to the
// newest step marker, oldest first.
std::vector<std::string> last_step_events()
{
    std::vector<std::string> names;
    for (event_qvl* e = get_active_history_manager()->get_LastAddedUndoEvent(); e != nullptr; e = e->get_OlderEvent()) {
        names.insert(names.begin(), e->type_name());
        if (names.front() == "delta_state_event")
            break;
    }
    return names;
}

TEST_F(CornerTool, ANewFilletIsRecordedAsMarkerFeatureCornerGroupAndMove)
{
    make_plate();
    harness.tools().ActivateTool(tool_fillet, true);
    harness.move(on_bottom_edge(5.0));
    harness.click(on_bottom_edge(5.0));
    EXPECT_EQ(last_step_events(),
              (std::vector<std::string>{"delta_state_event", "create_entity_event", "create_attrib_event",
                                        "create_entity_event", "move_entity_event"}));
}

TEST_F(CornerTool, ASecondCornerGoesIntoThePanelsFeatureWhenItIsTheLastOfThePart)
{
    make_plate();
    harness.tools().ActivateTool(tool_fillet, true);
    static_cast<fillet_feature*>(fillet_tool->get_PreviewFeature())->set_FilletRadius(5.0);
    harness.move(on_bottom_edge(5.0));
    harness.click(on_bottom_edge(5.0));
    const int markers = harness.undo_markers();
    harness.show_part_bodies();
    harness.move(harness.pixel_of(95.0, 50.0, thickness));
    EXPECT_TRUE(fillet_tool->hover_valid());
    harness.click(harness.pixel_of(95.0, 50.0, thickness));
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_EQ(last_step_events(), (std::vector<std::string>{"delta_state_event", "create_attrib_event"}));
    EXPECT_EQ(features_of(is_fillet_feature), 1);
    const double taken = 25.0 - 25.0 * std::numbers::pi / 4.0;
    EXPECT_NEAR(plate_volume(), thickness * (untouched_plate_area - 2.0 * taken), 1e-4);
}

TEST_F(CornerTool, AFiveByFiveChamferCutsHalfItsSquareAndUndoesToThePlate)
{
    make_plate();
    harness.tools().ActivateTool(tool_chamfer, true);
    auto* preview = static_cast<chamfer_feature*>(chamfer_tool->get_PreviewFeature());
    ASSERT_NE(preview, nullptr);
    preview->set_ChamferDistance1(5.0);
    preview->set_ChamferDistance2(5.0);
    harness.move(on_bottom_edge(5.0));
    harness.click(on_bottom_edge(5.0));
    ASSERT_EQ(features_of(is_chamfer_feature), 1);
    EXPECT_NEAR(plate_volume(), thickness * 4987.5, 1e-4);
    harness.undo();
    EXPECT_EQ(features_of(is_chamfer_feature), 0);
    EXPECT_NEAR(plate_volume(), thickness * untouched_plate_area, 1e-4);
    harness.redo();
    ASSERT_EQ(features_of(is_chamfer_feature), 1);
    EXPECT_NEAR(plate_volume(), thickness * 4987.5, 1e-4);
}

TEST_F(CornerTool, FlipChamferIsOfferedOnlyByTheActiveChamferToolAfterAPreview)
{
    make_plate();
    harness.tools().ActivateTool(tool_chamfer, true);
    auto items = harness.context_menu_texts(harness.pixel_of(-80, -40));
    EXPECT_EQ(std::count(items.begin(), items.end(), "Flip chamfer"), 0);
    harness.move(on_bottom_edge(5.0));
    items = harness.context_menu_texts(on_bottom_edge(5.0));
    EXPECT_EQ(std::count(items.begin(), items.end(), "Chamfer this edge"), 1);
    EXPECT_EQ(std::count(items.begin(), items.end(), "Flip chamfer"), 1);
    EXPECT_FALSE(chamfer_tool->flip());
    EXPECT_TRUE(harness.tools().OnCommand(ids::ID_FLIP_CHAMFER));
    EXPECT_TRUE(chamfer_tool->flip());
    harness.tools().ExitTool();
    harness.tools().ActivateTool(tool_none, true);
    harness.tools().ActivateTool(tool_chamfer, true);
    EXPECT_TRUE(chamfer_tool->flip());
}

}  // namespace

namespace {

TEST_F(CornerTool, APanelShowingAnotherPartsFilletNeverTakesThisPartsCorner)
{
    make_plate();
    smpart* other = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(harness.root(), &other, 1.0, 1.0, "").ok());
    fillet_feature* others_fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(other, 3.0, &others_fillet).ok());
    fillets.shown = others_fillet;
    harness.tools().ActivateTool(tool_fillet, true);
    fillets.shown = others_fillet;
    harness.move(on_bottom_edge(5.0));
    harness.click(on_bottom_edge(5.0));

    EXPECT_EQ(features_of(is_fillet_feature), 1);
    EXPECT_EQ(find_first_attrib<ATTRIB_FILLETDATA>(others_fillet), nullptr);
    ASSERT_NE(fillets.shown, nullptr);
    EXPECT_EQ(fillets.shown->get_SMPart(), part());
}

}  // namespace

namespace {

// The views' tint as a recorder: the features of each call.
struct RecordedTint : DependentFeatureTint {
    std::vector<std::vector<feature*>> tinted;
    std::vector<std::vector<feature*>> untinted;
    bool tint(const std::vector<feature*>& features) override
    {
        tinted.push_back(features);
        return true;
    }
    bool untint(const std::vector<feature*>& features) override
    {
        untinted.push_back(features);
        return true;
    }
};

// The harness's tools as the active document's.
struct HarnessDocument : services::ApplicationAccessors {
    explicit HarnessDocument(IQVLToolManager* tools) : manager(tools) {}
    IQVLToolManager* active_tool_manager() override { return manager; }
    IQVLToolManager* manager;
};

double plate_less_fillet(double r) { return untouched_plate_area - r * r * (1.0 - std::numbers::pi / 4.0); }

// An R5 fillet made by the tool on the plate's corner (0, 0), and a square
// plate of side 30 placed by the fillet's tangent point (5, 0): the square
// depends on the fillet, the plate it rounds does not.
class CornerEdit : public CornerTool {
protected:
    void SetUp() override
    {
        make_plate();
        harness.tools().ActivateTool(tool_fillet, true);
        static_cast<fillet_feature*>(fillet_tool->get_PreviewFeature())->set_FilletRadius(5.0);
        harness.move(on_bottom_edge(5.0));
        harness.click(on_bottom_edge(5.0));
        harness.tools().ActivateTool(tool_none, true);
        ASSERT_TRUE(fillets.shown != nullptr && is_fillet_feature(fillets.shown));
        fillet = static_cast<fillet_feature*>(fillets.shown);
        const ENTITY_LIST flats = part()->get_FlatObjects();
        ASSERT_GE(flats.count(), 1);
        square = corner_test::plate_placed_by(part(), static_cast<flat_object*>(flats[0]), {5.0, 0.0, 0.0},
                                              {100.0, 0.0, 0.0}, 0.0, -40.0, 30.0);
        ASSERT_NE(square, nullptr);
    }
    // The rounded plate and the square beside it.
    double area() const { return plate_volume() / thickness; }

    fillet_feature* fillet = nullptr;
    flat_feature* square = nullptr;
    RecordedTint tint;
    HarnessDocument document{&harness.tools()};
    ScopedNeighbour<services::ApplicationAccessors> document_installed{&document};
};

TEST_F(CornerEdit, EditingTintsExactlyTheFeaturesDependingOnTheFilletUntilItEnds)
{
    EXPECT_EQ(vm_qvl_corner_tool::dependents_of(fillet), std::vector<feature*>{square});
    {
        ScopedNeighbour<DependentFeatureTint> views{&tint};
        EXPECT_TRUE(fillet_tool->BeginEdit(fillet));
        EXPECT_TRUE(fillet_tool->editing());
        EXPECT_EQ(fillet_tool->edited(), fillet);
        ASSERT_EQ(tint.tinted.size(), 1u);
        EXPECT_EQ(tint.tinted[0], std::vector<feature*>{square}) << "the square, not the plate nor the fillet";
        // A second begin while editing tints nothing more.
        EXPECT_TRUE(fillet_tool->BeginEdit(fillet));
        EXPECT_EQ(tint.tinted.size(), 1u);
        fillet_tool->EndEdit(fillet);
        EXPECT_FALSE(fillet_tool->editing());
        EXPECT_EQ(fillet_tool->edited(), nullptr);
        ASSERT_EQ(tint.untinted.size(), 1u);
        EXPECT_EQ(tint.untinted[0], std::vector<feature*>{square});
    }
    // Without the views' tint the edit says the tint was not available.
    EXPECT_FALSE(fillet_tool->BeginEdit(fillet));
    fillet_tool->EndEdit(fillet);
    // The square itself has no dependents: nothing to tint, nothing missing.
    EXPECT_TRUE(vm_qvl_corner_tool::dependents_of(square).empty());
}

// The panels' road: shown, a new radius recorded and committed through the
// tool is one undo step; the commit leaves the square tinted again on its
// rebuilt body, and letting the fillet go takes the tint off.
TEST_F(CornerEdit, ACommitThroughTheToolIsOneUndoStepAndTheEditGoesOn)
{
    ScopedNeighbour<DependentFeatureTint> views{&tint};
    ASSERT_NEAR(area(), plate_less_fillet(5.0) + 900.0, 1e-6);
    corner_feature_edit::begin(fillet);
    EXPECT_TRUE(fillet_tool->editing());
    EXPECT_EQ(tint.tinted.size(), 1u);

    const int markers = harness.undo_markers();
    record_delta_state_event();
    record_change_double_event(fillet, fillet_feature::radius_id, 5.0, 8.0);
    fillet->set_FilletRadius(8.0);
    EXPECT_TRUE(corner_feature_edit::commit(fillet));
    EXPECT_NEAR(area(), plate_less_fillet(8.0) + 900.0, 1e-6);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_TRUE(fillet_tool->editing()) << "the panel still shows the fillet";
    EXPECT_EQ(tint.tinted.size(), 2u) << "the rebuilt square tinted again";
    EXPECT_EQ(tint.tinted.back(), std::vector<feature*>{square});

    ASSERT_TRUE(harness.undo());
    EXPECT_NEAR(area(), plate_less_fillet(5.0) + 900.0, 1e-6) << "one undo step back to R5";

    corner_feature_edit::end(fillet);
    EXPECT_FALSE(fillet_tool->editing());
    ASSERT_FALSE(tint.untinted.empty());
    EXPECT_EQ(tint.untinted.back(), std::vector<feature*>{square});
    // The tool's own preview is no edit of the panel's.
    corner_feature_edit::begin(fillet_tool->get_PreviewFeature());
    EXPECT_FALSE(fillet_tool->editing());
    // A commit with nothing begun commits nothing.
    EXPECT_FALSE(fillet_tool->Commit(fillet));
}

}  // namespace

namespace {

// The plate's sketch plane offers the centre of each rounded corner's arc
// as a centre snap point, as long as the fillet rounds it, and only to
// features after the fillet (stop: the feature the points are made for).
std::vector<SPAposition> offered_centres(sketch_plane* plane, feature* stop = nullptr)
{
    plane->update_SnapPoints(snap_every_kind, stop);
    std::vector<SPAposition> centres;
    for (snap_point* s : plane->get_SnapPoints()) {
        SPAposition at;
        if (s->get_SnapType() == snap_centre && s->get_LocalPosition(at))
            centres.push_back(at);
    }
    return centres;
}

TEST_F(CornerTool, TheFilletArcsCentreIsASnapPointOfThePlatesPlaneUntilTheFilletIsErased)
{
    make_plate();
    const ENTITY_LIST flats = part()->get_FlatObjects();
    ASSERT_EQ(flats.count(), 1);
    auto* plane = dynamic_cast<sketch_plane*>(static_cast<flat_object*>(flats[0])->get_SketchPlane());
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(offered_centres(plane).empty()) << "a plate of straight sides has no centre";

    harness.tools().ActivateTool(tool_fillet, true);
    static_cast<fillet_feature*>(fillet_tool->get_PreviewFeature())->set_FilletRadius(5.0);
    harness.move(on_bottom_edge(5.0));
    harness.click(on_bottom_edge(5.0));
    harness.tools().ActivateTool(tool_none, true);
    ASSERT_NE(fillets.shown, nullptr);

    std::vector<SPAposition> centres = offered_centres(plane);
    ASSERT_EQ(centres.size(), 1u) << "one centre, offered once";
    EXPECT_NEAR(centres[0].x(), 5.0, 1e-9);
    EXPECT_NEAR(centres[0].y(), 5.0, 1e-9);
    EXPECT_TRUE(offered_centres(plane, fillets.shown).empty()) << "nothing of the fillet before it";

    ASSERT_TRUE(erase_feature(fillets.shown, false));
    EXPECT_TRUE(offered_centres(plane).empty()) << "erased, the fillet offers nothing";
    ASSERT_TRUE(harness.undo());
    centres = offered_centres(plane);
    ASSERT_EQ(centres.size(), 1u) << "the undo gives the centre back";
    EXPECT_NEAR(centres[0].x(), 5.0, 1e-9);
    EXPECT_NEAR(centres[0].y(), 5.0, 1e-9);
}

}  // namespace
