// Under a real display (xvfb-run): the corner handles of a 100 x 60 plate
// made through Create Sketch, dragged with the mouse in its 3D window. A
// corner dragged behind the opposite one, which would run the outline the
// other way round and turn the plate's solid inside out, is refused; a
// corner dragged inwards reshapes the plate and one Undo gives it back. A
// corner let go near a grid point (snap spacing 5) lands exactly on it; a
// corner whose y a mark fixes, dragged diagonally, moves along x only. Each
// drag is one undo step: one Undo puts the corner back and leaves the
// history as it was before the drag, and the model saves to the same text
// as before the drag (the save time aside). A corner of a second sketch let
// go on the plate's corner is attached to it and follows it; so does the
// plate's corner let go on another part's corner brought onto its plane by
// a projected edge, when that part is moved. A cutout made with the
// Lip/Cutout tool in the middle of the bottom side follows that side's far
// corner when it is dragged along the side, and a drag that would leave
// the side shorter than the cutout is wide is refused and leaves nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "display/sketch_display_object_maker.h"
#include "model/history/event_qvl.h"
#include "model/operations/create_operations.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model_test_support.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "platform/vm/input/input_event.h"
#include "lip_cutout_window_gl.h"
#include "shell/document/document_commands.h"
#include "shell/frame/main_frame.h"
#include "features/display_switches.h"
#include "sketch/constraint_marks.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "text_differences.h"
#include "tools/tool_manager.h"
#include "tools/transform_tool.h"

namespace {

namespace ids = services::ids;

// The handle drawn in the 3D window (the other of the pair is the flat's).
constexpr int model_widget = 1;
// The Edit menu's "&Move" (the move tool); a projected line made in a model
// view (its points are model positions).
constexpr int move_command = 32920;
constexpr int projected_in_model_view = 3;

class SketchHandleDragGl : public shell_test::LipCutoutWindowGl {
protected:
    SketchHandleDragGl() : LipCutoutWindowGl(60.0) {}

    void SetUp() override
    {
        LipCutoutWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        sketch_ = plate_sketch();
        ASSERT_NE(sketch_, nullptr);
        maker_ = dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
        ASSERT_NE(maker_, nullptr);
        auto* plane = dynamic_cast<sketch_plane*>(sketch_->get_SketchPlane());
        ASSERT_NE(plane, nullptr);
        ASSERT_TRUE(api_run([&] {
                        plane->set_SnapOn(true);
                        plane->set_SnapSpacingX(5.0);
                        plane->set_SnapSpacingY(5.0);
                    }).ok());
        // The first drag's tip was turned off long ago.
        services::SettingsProfile::current().set_int(services::tips_section, "Widget drag", 0);
        // Selected, the sketch shows its handles.
        ASSERT_TRUE(sketch_->edit(1));
        // Seen from the top, as one edits a sketch.
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        test_support::settle_events();
    }

    QPoint on_screen(const vm_vec3& p) const { return PlateWindowGl::on_screen(p.x, p.y, p.z); }

    // Presses on vertex `vertex`'s handle and lets go where the handle's
    // point moved by (dx, dy) in the model projects to, over a few moves.
    void drag_corner(int vertex, double dx, double dy) { drag_corner_of(sketch_, vertex, dx, dy); }
    void drag_corner_of(sketch_feature* sketch, int vertex, double dx, double dy)
    {
        EntityDisplayObject* handle = maker_->sketch_handle_of(sketch, vertex, model_widget);
        ASSERT_NE(handle, nullptr);
        ASSERT_TRUE(handle->get_Visible());
        const vm_vec3 from = handle->get_DragOrigin();
        const QPoint press = on_screen(from);
        view_->OnMouse(vm_mouse_press, vm_button_left, press.x(), press.y(), view_button_left);
        for (double t : {0.25, 0.5, 0.75}) {
            const QPoint on_way = on_screen(from + vm_vec3{dx * t, dy * t, 0.0});
            view_->OnMouse(vm_mouse_move, vm_button_none, on_way.x(), on_way.y(), view_button_left);
        }
        const QPoint release = on_screen(from + vm_vec3{dx, dy, 0.0});
        view_->OnMouse(vm_mouse_move, vm_button_none, release.x(), release.y(), view_button_left);
        view_->OnMouse(vm_mouse_release, vm_button_left, release.x(), release.y(), 0);
        test_support::settle_events();
    }

    // One Undo, and the redo list let go as a save would not hold it; the
    // vertex the press selected is let go too, as a click elsewhere does.
    void undo()
    {
        ASSERT_TRUE(shell::DocumentCommands(view_).on_command(ids::ID_UNDO));
        root_->get_HistoryManager()->clear_RedoList();
        sketch_->deselect_VertexDimensions();
        test_support::settle_events();
    }

    // A cutout 20 wide and 10 deep in the middle of the plate's bottom
    // side, from (0, 0) to (100, 0), made with the Lip/Cutout tool, a click
    // on the side away from the handles and "Cut", length 10, distances 40
    // and 40. The tool leaves the handles off; the sketch then shows them
    // again.
    void cut_notch_in_bottom_side()
    {
        ASSERT_NO_FATAL_FAILURE(make_lip_with_the_tool({22.5, 0.0, 2.0}, {true, "10", "40", "40"}));
        ASSERT_EQ(sketch_->get_VertexCount(), 8);
        ASSERT_TRUE(sketch_->edit(1));
        test_support::settle_events();
    }

    // The plate's area: its solid's volume over the thickness.
    double plate_area() const
    {
        double volume = 0.0;
        EXPECT_TRUE(api_body_volume(sketch_->get_FlatObject()->get_Body3D(), volume).ok());
        return volume / 2.0;
    }

    // The document saved, so that its title carries no "*".
    void save_document()
    {
        CMainFrame& frame = *app_.main_frame();
        frame.ask_save_path = [this](const CPlakenorDoc&) { return folders().user_folder() / "plate.krv"; };
        ASSERT_TRUE(frame.SaveDocument(view_->document(), false));
        test_support::settle_events();
        ASSERT_FALSE(view_->document().is_modified());
        ASSERT_FALSE(view_->windowTitle().endsWith("*"));
    }

    void expect_corners(const std::vector<std::pair<double, double>>& corners) const
    {
        ASSERT_EQ(sketch_->get_VertexCount(), static_cast<int>(corners.size()));
        for (int i = 0; i < sketch_->get_VertexCount(); ++i) {
            const auto [x, y] = corners[static_cast<std::size_t>(i)];
            EXPECT_NEAR(sketch_->get_VertexPosition(i).x(), x, 1e-9) << "vertex " << i;
            EXPECT_NEAR(sketch_->get_VertexPosition(i).y(), y, 1e-9) << "vertex " << i;
        }
    }

    sketch_feature* sketch_ = nullptr;
    display::SketchDisplayObjectMaker* maker_ = nullptr;
};

TEST_F(SketchHandleDragGl, ACornerLetGoNearAGridPointLandsOnItAndOneUndoPutsItBack)
{
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
    const std::string saved_before = model_test::save_text_undated(root_);
    ASSERT_EQ(sketch_->get_VertexPosition(2).x(), 100.0);
    ASSERT_EQ(sketch_->get_VertexPosition(2).y(), 60.0);

    // Let go about (137.8, 86.9), well away from the snap points at the
    // plate's corners: the nearest grid point is (140, 85).
    drag_corner(2, 37.8, 26.9);
    EXPECT_EQ(sketch_->get_VertexPosition(2).x(), 140.0);
    EXPECT_EQ(sketch_->get_VertexPosition(2).y(), 85.0);
    EXPECT_NE(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest);

    undo();
    EXPECT_EQ(sketch_->get_VertexPosition(2).x(), 100.0);
    EXPECT_EQ(sketch_->get_VertexPosition(2).y(), 60.0);
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "one drag, one undo step";
    const std::string saved_after = model_test::save_text_undated(root_);
    EXPECT_TRUE(saved_after == saved_before) << test_support::differing_lines(saved_before, saved_after);
    app_.ExitInstance();
}

TEST_F(SketchHandleDragGl, ACornerWithAHorizontalMarkDraggedDiagonallyMovesAlongXOnly)
{
    // Vertex 3, the corner at (0, 60), keeps y = 60.
    // The part regenerated after the mark, as after any edit: its solid's
    // vertices carry the mark too before the text is saved.
    ASSERT_TRUE(api_run([&] {
                    new constraint_dimension2d(sketch_->get_VertexEntity(3), 60.0, 1);
                    EXPECT_FALSE(regenerate_part(root_->get_FirstSMPart()).status.is_error());
                }).ok());
    test_support::settle_events();
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
    const std::string saved_before = model_test::save_text_undated(root_);

    drag_corner(3, 27.3, 18.6);
    EXPECT_EQ(sketch_->get_VertexPosition(3).y(), 60.0);
    EXPECT_GT(sketch_->get_VertexPosition(3).x(), 20.0) << "the corner moved along x";

    undo();
    EXPECT_EQ(sketch_->get_VertexPosition(3).x(), 0.0);
    EXPECT_EQ(sketch_->get_VertexPosition(3).y(), 60.0);
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "one drag, one undo step";
    const std::string saved_after = model_test::save_text_undated(root_);
    EXPECT_TRUE(saved_after == saved_before) << test_support::differing_lines(saved_before, saved_after);
    app_.ExitInstance();
}

// The plate's top side (100, 60)-(0, 60) bent inwards into an arc of radius
// 60 (centre (50, 93.17)); its end at (0, 60) dragged down and to the right
// slides along the arc's circle, the arc keeping its centre and radius. One
// Undo gives back the saved text (to a last-digit round-off), the plate's
// area and its volume: the arc comes back the short way round.
TEST_F(SketchHandleDragGl, AnArcsEndDraggedAlongItsCircleAndOneUndoGiveTheArcBack)
{
    smpart* part = root_->get_FirstSMPart();
    ASSERT_TRUE(api_run([&] {
                    EXPECT_TRUE(sketch_->set_Radius(2, 60.0, false));
                    EXPECT_TRUE(sketch_->apply_to_Body());
                    EXPECT_FALSE(regenerate_part(part).status.is_error());
                }).ok());
    root_->get_HistoryManager()->clear_RedoList();
    ASSERT_TRUE(sketch_->edit(1));
    test_support::settle_events();
    const SPAposition centre(50.0, 60.0 + std::sqrt(60.0 * 60.0 - 50.0 * 50.0), 0.0);
    ASSERT_NEAR((sketch_->get_ArcCenter(2) - centre).len(), 0.0, 1e-9);
    const double angle = 2.0 * std::asin(50.0 / 60.0);
    const double area = 100.0 * 60.0 - 0.5 * 60.0 * 60.0 * (angle - std::sin(angle));
    ASSERT_NEAR(plate_area(), area, 1e-6);
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
    const std::string saved_before = model_test::save_text_undated(root_);

    drag_corner(3, 10.4, -12.2);
    const SPAposition dragged = sketch_->get_VertexPosition(3);
    EXPECT_GT(dragged.x(), 5.0) << "the corner moved";
    EXPECT_NEAR((dragged - centre).len(), 60.0, 1e-9) << "along the arc's circle";
    EXPECT_NEAR((sketch_->get_ArcCenter(2) - centre).len(), 0.0, 1e-9);
    EXPECT_NE(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest);

    undo();
    EXPECT_NEAR((sketch_->get_VertexPosition(3) - SPAposition(0, 60, 0)).len(), 0.0, 1e-9);
    EXPECT_NEAR((sketch_->get_ArcCenter(2) - centre).len(), 0.0, 1e-9);
    EXPECT_NEAR(plate_area(), area, 1e-6);
    double volume = 0.0;
    ASSERT_TRUE(api_body_volume(sketch_->get_FlatObject()->get_Body3D(), volume).ok());
    EXPECT_NEAR(volume, 2.0 * area, 1e-6);
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "one drag, one undo step";
    const std::string saved_after = model_test::save_text_undated(root_);
    EXPECT_EQ(test_support::records_differing_beyond(saved_after, saved_before, 1e-9), "");
    app_.ExitInstance();
}

// The corner (100, 60) dragged to (-20, -20), behind the corner (0, 0):
// the outline (0, 0), (100, 0), (-20, -20), (0, 60) would cross nothing but
// run clockwise, a plate of area -1600 whose solid is inside out. The
// release is refused with a beep and no message box; the corner goes back,
// the plate keeps its area and runs counterclockwise, and the history, the
// saved text and the title's "*" are as before the press.
TEST_F(SketchHandleDragGl, ACornerDraggedBehindTheOppositeCornerIsRefusedAndThePlateKeepsItsWayRound)
{
    ASSERT_NO_FATAL_FAILURE(save_document());
    ASSERT_NEAR(plate_area(), 6000.0, 1e-6);
    ASSERT_TRUE(sketch_->runs_Counterclockwise());
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
    const std::string saved_before = model_test::save_text_undated(root_);
    services::ScopedMessageRecorder messages;

    drag_corner(2, -120.0, -80.0);
    EXPECT_GE(messages->beep_count(), 1u);
    EXPECT_EQ(messages->message_box_count(), 0u);
    expect_corners({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
    EXPECT_NEAR(plate_area(), 6000.0, 1e-6);
    EXPECT_TRUE(sketch_->runs_Counterclockwise());
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "no step left behind";
    EXPECT_FALSE(view_->document().is_modified());
    EXPECT_FALSE(view_->windowTitle().endsWith("*"));
    sketch_->deselect_VertexDimensions();
    const std::string saved_after = model_test::save_text_undated(root_);
    EXPECT_TRUE(saved_after == saved_before) << test_support::differing_lines(saved_before, saved_after);
    app_.ExitInstance();
}

// The same corner dragged inwards to (60, 30): the plate (0, 0), (100, 0),
// (60, 30), (0, 60) of area 3300 is built, the title gets its "*", and one
// Undo gives back the rectangle, its area and the saved text.
TEST_F(SketchHandleDragGl, ACornerDraggedInwardsReshapesThePlateAndOneUndoGivesItBack)
{
    ASSERT_NO_FATAL_FAILURE(save_document());
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
    const std::string saved_before = model_test::save_text_undated(root_);
    services::ScopedMessageRecorder messages;

    drag_corner(2, -40.0, -30.0);
    EXPECT_EQ(messages->beep_count(), 0u);
    EXPECT_EQ(messages->message_box_count(), 0u);
    expect_corners({{0, 0}, {100, 0}, {60, 30}, {0, 60}});
    EXPECT_NEAR(plate_area(), 3300.0, 1e-6);
    EXPECT_TRUE(sketch_->runs_Counterclockwise());
    EXPECT_TRUE(view_->windowTitle().endsWith("*"));

    undo();
    expect_corners({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
    EXPECT_NEAR(plate_area(), 6000.0, 1e-6);
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "one drag, one undo step";
    const std::string saved_after = model_test::save_text_undated(root_);
    EXPECT_TRUE(saved_after == saved_before) << test_support::differing_lines(saved_before, saved_after);
    app_.ExitInstance();
}

// A 20 x 20 square drawn after the plate on its plane: its corner let go
// by the plate's corner (100, 60), with only vertices offered as snap
// points, lands on it and is attached; when the plate's corner moves and
// the part regenerates, the square's corner goes with it.
TEST_F(SketchHandleDragGl, ACornerLetGoOnAnotherPlatesCornerIsAttachedAndFollowsIt)
{
    smpart* part = root_->get_FirstSMPart();
    sketch_feature* square = add_square(part, sketch_->get_SketchPlane(), {150, 100, 0}, 20.0);
    ASSERT_NE(square, nullptr);
    ASSERT_TRUE(api_run([&] {
                    EXPECT_FALSE(regenerate_part(part).status.is_error());
                    root_->set_SnapTypes(snap_vertex);
                }).ok());
    ASSERT_TRUE(square->edit(1));
    view_->OnZoomExtents();
    test_support::settle_events();

    drag_corner_of(square, 0, -49.3, -39.4);
    EXPECT_EQ(square->get_VertexPosition(0).x(), 100.0);
    EXPECT_EQ(square->get_VertexPosition(0).y(), 60.0);
    EXPECT_TRUE(square->is_VertexAttached(0));

    ASSERT_TRUE(api_run([&] {
                    // Let go of the construction lines' crossing that holds it.
                    EXPECT_TRUE(sketch_->set_VertexPosition(2, {110.0, 75.0, 0.0}, false, false, true));
                    EXPECT_TRUE(sketch_->apply_to_Body());
                    EXPECT_FALSE(regenerate_part(part).status.is_error());
                }).ok());
    EXPECT_NEAR(square->get_VertexPosition(0).x(), 110.0, 1e-9);
    EXPECT_NEAR(square->get_VertexPosition(0).y(), 75.0, 1e-9);
    app_.ExitInstance();
}

// A second part, a 40 x 40 plate on a plane of its own at x 151.5 .. 191.5,
// y 81.5 .. 121.5 (its corners off the grid). A plate's sketch plane offers
// snap points of its own part only; the other part's left side projected
// straight onto it with "Add Project Edge 3D" in the model view brings
// that part's corners there. The plate's corner (100, 60) let go by the
// corner (151.5, 81.5) lands on it, not on the grid, and is attached to the
// projected side's end; the other part moved by (30, -10) with the move
// tool's typed move, the plate regenerated takes its corner to (181.5,
// 71.5). Undoing the move and then the drag gives back the saved text from
// before the drag (the save time aside).
TEST_F(SketchHandleDragGl, ACornerLetGoOnAnotherPartsCornerIsAttachedAndFollowsThatPartsMove)
{
    smpart* plate = root_->get_FirstSMPart();
    smpart* other = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root_, &other, 2.0, 2.0, "").ok());
    sketch_plane* other_plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(other, {}, {}, 0, &other_plane).ok());
    ASSERT_NE(add_square(other, other_plane, {151.5, 81.5, 0}, 40.0), nullptr);
    ASSERT_TRUE(api_run([&] { EXPECT_FALSE(regenerate_part(other).status.is_error()); }).ok());
    view_->AddViewedPart(other);
    view_->UpdateDisplayedObjects();
    view_->OnZoomExtents();
    test_support::settle_events();

    // "Add Project Edge 3D": a click on the plate picks its plane, a click
    // on the other part's left side projects that side; the Project Edge 3D
    // dialog is taken as it opens, straight onto the plane. The same
    // command again ends the tool.
    bool projection_asked = false;
    auto* answering = new QTimer(view_->gl_widget());
    QObject::connect(answering, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* ok = dialog != nullptr && dialog->isVisible() ? dialog->findChild<QPushButton*>("ok") : nullptr;
        if (ok == nullptr)
            return;
        answering->stop();
        projection_asked = true;
        ok->click();
    });
    answering->start(20);
    ASSERT_TRUE(shell::DocumentCommands(view_).on_command(ids::ID_ADD_PROJECT_EDGE_3D));
    click(on_screen(vm_vec3{50.0, 30.0, 2.0}));
    click(on_screen(vm_vec3{151.5, 101.5, 2.0}));
    answering->stop();
    delete answering;
    ASSERT_TRUE(shell::DocumentCommands(view_).on_command(ids::ID_ADD_PROJECT_EDGE_3D));
    EXPECT_TRUE(projection_asked);
    auto* plane = dynamic_cast<sketch_plane*>(sketch_->get_SketchPlane());
    ASSERT_NE(plane, nullptr);
    projected_edge* projected = nullptr;
    for (construction_entity* e = plane->get_ConstructionEntity(); e != nullptr; e = e->get_NextConstructionEntity())
        if (auto* line = dynamic_cast<projected_edge*>(e))
            projected = line;
    ASSERT_NE(projected, nullptr);
    EXPECT_EQ(projected->get_ViewType(), projected_in_model_view);
    ASSERT_TRUE(api_run([&] { EXPECT_FALSE(regenerate_part(plate).status.is_error()); }).ok());
    ASSERT_TRUE(sketch_->edit(1));
    test_support::settle_events();
    const std::string saved_before = model_test::save_text_undated(root_);

    drag_corner(2, 50.8, 21.2);
    EXPECT_NEAR(sketch_->get_VertexPosition(2).x(), 151.5, 1e-9);
    EXPECT_NEAR(sketch_->get_VertexPosition(2).y(), 81.5, 1e-9);
    ASSERT_TRUE(sketch_->is_VertexAttached(2));
    const snap_point_construction_line* held = nullptr;
    for (ATTRIB* a = sketch_->get_VertexEntity(2)->attrib(); a != nullptr; a = a->next())
        if (auto* s = dynamic_cast<const snap_point_construction_line*>(a))
            held = s;
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->get_SourceLine(), projected);

    // The move tool: a click on the other part selects it, the Move object
    // dialog's Apply moves it. Its first-use tip was turned off long ago.
    services::SettingsProfile::current().set_int(services::tips_section, "move_enable", 0);
    ASSERT_TRUE(shell::DocumentCommands(view_).on_command(move_command));
    auto* mover = dynamic_cast<vm_qvl_transform_tool*>(view_->tool_manager().tool(tool_transform));
    ASSERT_NE(mover, nullptr);
    const QPoint on_other = on_screen(vm_vec3{171.5, 101.5, 2.0});
    view_->OnMouse(vm_mouse_move, vm_button_none, on_other.x(), on_other.y(), 0);
    view_->OnMouse(vm_mouse_press, vm_button_left, on_other.x(), on_other.y(), view_button_left);
    view_->OnMouse(vm_mouse_release, vm_button_left, on_other.x(), on_other.y(), 0);
    test_support::settle_events();
    ASSERT_TRUE(mover->selected());
    ASSERT_EQ(mover->object().part, other);
    mover->ApplyMove(30.0, -10.0);
    ASSERT_TRUE(shell::DocumentCommands(view_).on_command(move_command));
    ASSERT_TRUE(api_run([&] { EXPECT_FALSE(regenerate_part(plate).status.is_error()); }).ok());
    EXPECT_NEAR(sketch_->get_VertexPosition(2).x(), 181.5, 1e-9);
    EXPECT_NEAR(sketch_->get_VertexPosition(2).y(), 71.5, 1e-9);

    undo();
    undo();
    const std::string saved_after = model_test::save_text_undated(root_);
    EXPECT_TRUE(saved_after == saved_before) << test_support::differing_lines(saved_before, saved_after);
    app_.ExitInstance();
}

// The cutout's corners are measured from their neighbours towards the
// side's ends: the side's far corner (100, 0) let go near (110.3, 0.4)
// lands on the grid point (110, 0) and takes the cutout's far flank with
// it, 10 further along; the near flank stays 40 from the side's start. The
// plate is then the trapezoid (110 + 100) / 2 x 60 less the notch 30 x 10.
// One Undo puts all of it back.
TEST_F(SketchHandleDragGl, ASidesFarCornerDraggedOutwardsTakesTheCutoutsCornersMeasuredFromItAlong)
{
    cut_notch_in_bottom_side();
    expect_corners({{0, 0}, {40, 0}, {40, 10}, {60, 10}, {60, 0}, {100, 0}, {100, 60}, {0, 60}});
    EXPECT_NEAR(plate_area(), 100.0 * 60.0 - 20.0 * 10.0, 1e-6);
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();

    drag_corner(5, 10.3, 0.4);
    expect_corners({{0, 0}, {40, 0}, {40, 10}, {70, 10}, {70, 0}, {110, 0}, {100, 60}, {0, 60}});
    EXPECT_NEAR(plate_area(), (110.0 + 100.0) / 2.0 * 60.0 - 30.0 * 10.0, 1e-6);

    undo();
    expect_corners({{0, 0}, {40, 0}, {40, 10}, {60, 10}, {60, 0}, {100, 0}, {100, 60}, {0, 60}});
    EXPECT_NEAR(plate_area(), 100.0 * 60.0 - 20.0 * 10.0, 1e-6);
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "one drag, one undo step";
    app_.ExitInstance();
}

// The side's far corner dragged back to (15, 0), so that the side would be
// shorter than the cutout is wide: the cutout's far flank, 40 before the
// corner, would cross the near one. Each step of the drag that would do so
// is refused, the last one too, and nothing of the drag stays: the
// corners, the plate, the history and the saved text are as before.
TEST_F(SketchHandleDragGl, ASideShortenedBelowTheCutoutsWidthIsRefusedAndLeavesNothing)
{
    cut_notch_in_bottom_side();
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
    const std::string saved_before = model_test::save_text_undated(root_);
    services::ScopedMessageRecorder messages;

    drag_corner(5, -85.2, 0.3);
    // Refused as a move that would make the outline cross itself is: the
    // corner goes back with a beep, no message box.
    EXPECT_GE(messages->beep_count(), 1u);
    EXPECT_EQ(messages->message_box_count(), 0u);
    expect_corners({{0, 0}, {40, 0}, {40, 10}, {60, 10}, {60, 0}, {100, 0}, {100, 60}, {0, 60}});
    EXPECT_NEAR(plate_area(), 100.0 * 60.0 - 20.0 * 10.0, 1e-6);
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "no step left behind";
    sketch_->deselect_VertexDimensions();
    const std::string saved_after = model_test::save_text_undated(root_);
    EXPECT_TRUE(saved_after == saved_before) << test_support::differing_lines(saved_before, saved_after);
    app_.ExitInstance();
}

}  // namespace
