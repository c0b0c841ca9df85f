// Under a real display (xvfb-run): the tools of the user's steps table
// (user_steps_gl.h), each as a user drives it where its road has the mouse
// and keys, from the 100 x 60 x 2 plate with a step left to redo, saved:
// a new plate through Create Sketch; the Flange tool's side picked, a length
// typed and Apply (or an angle the part refuses); the Lip/Cutout tool's side
// clicked and its dialog's OK or Cancel; the Fillet and Chamfer tools' click
// on a corner; the Punch tool's three clicks (or one, then Escape); the
// Erase tool's click on the plate and its question answered; the pattern
// tool's click on a punch (or beside it); the Move and Rotate tools' drag
// (Move's back to where it was pressed); Add Horizontal Line's clicks; the
// Join Corner tool's clicks on two walls (refused for the plate and a
// flange, and for a pair already joined); the reference dimension tool's
// three clicks (or two, then Escape), its dimension's line dragged out (or
// out and back); the Part Manager's rename (to a new name or its own) and
// group drag. Through the tool's own operation, as its road ends in it: a
// flange at an angle the part refuses, a cutout the plate refuses, a lip, a
// punch's pattern, an erase. And every tool started and ended with Escape.
// Each row is checked by `UserStepsGl::check_row`: the change is one step
// and Undo then Redo give the saved text back; a refusal, a Cancel or a
// tool left alone records nothing and keeps the step to redo. (The shared
// roads are in tool_roads_gl.h, which change_marks_document_gl_test.cpp
// walks for the document's mark.)

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "dimensions/entities/reference_dimension.h"
#include "features/fillet_feature.h"
#include "features/join_corner_feature.h"
#include "features/rectangular_array_feature.h"
#include "lip_cutout_window_gl.h"
#include "model/objects/flat_object.h"
#include "plate_top_edge_gl.h"
#include "shell/view/view_document_display.h"
#include "platform/kernel/queries/measure.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "punch/punch_feature_base.h"
#include "sketch/construction_entity.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_outline_gate.h"
#include "sketch/sketch_plane.h"
#include "tools/punch_tool.h"
#include "tools/sketch_tool_seams.h"
#include "tools/tool_manager.h"
#include "user_steps_gl.h"
#include "widget_clicks.h"
#include "window_system_input.h"

namespace user_step_tools {

// The toolbars' commands that have no name of their own: "Move", "Rotate",
// "Rectangular Pattern".
constexpr int move_command = 32920;
constexpr int rotate_command = 32921;
constexpr int rectangular_pattern_command = 34001;

// Sketch Plane Definition answered with no choice: the new sketch stands on
// the model's base plane.
struct BasePlaneChosen : SketchPlaneDefinitionDialog {
    CreateSketchAnswer run(SketchPlaneChoices& choices) override
    {
        choices = {};
        return CreateSketchAnswer::ok;
    }
};

class ToolRoads : public shell_test::UserStepsGl {
public:
    void SetUp() override
    {
        UserStepsGl::SetUp();
        // The tools' first tips were turned off long ago.
        for (const char* tip : {"join_corner_tool_enable", "join_corner_tool_disable", "move_enable", "rotate_enable",
                                "Dimension selected", "Constraint Solved"})
            services::SettingsProfile::current().set_int(services::tips_section, tip, 0);
    }

    // The shared roads that are rows as they stand.
    using ToolRoadsGl::cutout_through_the_plate_refused;
    using ToolRoadsGl::flange_at_200_degrees_refused;
    using ToolRoadsGl::lip_on_the_first_side;

    // ---- what the rows need first

    void make_punch()
    {
        punch_ = punch_by_the_tool();
        ASSERT_NE(punch_, nullptr);
    }
    void make_fillets()
    {
        fillets_ = four_fillets(5.0);
        ASSERT_NE(fillets_, nullptr);
    }
    void make_dimension()
    {
        dimension_ = dimension_made_and_tool_put_away();
        ASSERT_NE(dimension_, nullptr);
    }
    void group_the_plate_sketch() { ASSERT_NO_FATAL_FAILURE(plate_sketch_in_a_group()); }
    // 90 degree flanges 30 long on the plate's back and right edges, which
    // meet at its corner (100, 60).
    void make_two_flanges()
    {
        const flange_creation::Result back = shell_test::back_edge_flange(part(), plate_width_);
        ASSERT_TRUE(back.ok) << back.why;
        flange_creation::Request request;
        // The right edge as the back flange left it (its bend took the
        // plate's back strip).
        EDGE* edge = nullptr;
        for (double y = 30.0; y >= 20.0 && edge == nullptr; y -= 0.5)
            edge = shell_test::plate_top_edge_at(part(), 100.0, y);
        ASSERT_NE(edge, nullptr) << "no right edge";
        ASSERT_TRUE(flange_creation::request_edge(edge, request));
        request.angle_degrees = 90.0;
        request.flat_length = 30.0;
        const flange_creation::Result right = flange_creation::apply(request);
        ASSERT_TRUE(right.ok) << right.why;
        ASSERT_FALSE(regenerate_part(part()).status.is_error());
        shell::DocumentDisplay::of_root(root_)->rebuild_part(part());
        back_ = back.sketch;
        right_ = right.sketch;
        test_support::settle_events();
    }
    // The two flanges joined with the tool, the tool put away.
    void make_two_flanges_joined()
    {
        ASSERT_NO_FATAL_FAILURE(make_two_flanges());
        ASSERT_NO_FATAL_FAILURE(join_by_the_tool(back_, right_));
        ASSERT_EQ(shell_test::features_of<join_corner_feature>(part()).size(), 1u);
    }

    // ---- the rows' actions

    // Create Sketch's toolbar button, its dialog answered with a 100 x 60
    // plate and the plane's with the base plane: a second part.
    void new_sketch_plate()
    {
        const std::size_t parts = parts_count();
        shell_test::PlateChosen plate{plate_width_};
        BasePlaneChosen plane;
        ScopedNeighbour<CreateSketchDialog> chosen{&plate};
        ScopedNeighbour<SketchPlaneDefinitionDialog> placed{&plane};
        click_toolbar_button(services::ids::ID_SKETCH);
        test_support::settle_events();
        EXPECT_EQ(parts_count(), parts + 1) << "no new plate";
    }
    // The Flange tool's dialog filled in (the angle typed over, when given),
    // Apply, then Done: whether Apply built a flange.
    bool flange_tool_apply_at(const char* angle)
    {
        services::ScopedMessageRecorder messages;
        dialogs::CDialogCreateFlangeSettings* dialog = flange_dialog_ready();
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr)
            return false;
        auto* angle_field = dialog->findChild<QLineEdit*>("edit1000");
        auto* apply = dialog->findChild<QPushButton*>("button1576");
        auto* done = dialog->findChild<QPushButton*>("button1891");
        EXPECT_TRUE(angle_field != nullptr && apply != nullptr && done != nullptr);
        if (angle_field == nullptr || apply == nullptr || done == nullptr)
            return false;
        if (angle != nullptr)
            type_into(angle_field, angle);
        EXPECT_TRUE(apply->isEnabled()) << "the dialog took the angle " << (angle ? angle : "as it was");
        test_support::click_widget(*apply);
        test_support::settle_events();
        const bool built = !shell_test::features_of<flange_bend_feature>(part()).empty();
        EXPECT_EQ(messages->message_box_count(), built ? 0u : 1u) << "a refusal says why";
        if (dialog->isVisible())
            test_support::click_widget(*done);
        test_support::settle_events();
        return built;
    }
    void flange_tool_apply() { EXPECT_TRUE(flange_tool_apply_at(nullptr)) << "Apply built no flange"; }
    // 200 degrees would run the wall back through the plate.
    void flange_tool_refused() { EXPECT_FALSE(flange_tool_apply_at("200")) << "the flange was built"; }
    // Lip/Cutout, a click on the plate's front side, a lip (or cutout) the
    // typed length deep 20 and 30 from the side's ends, OK or Cancel.
    void lip_tool_typed(const shell_test::LipCutoutTyped& typed)
    {
        services::ScopedMessageRecorder messages;
        ASSERT_NO_FATAL_FAILURE(
            shell_test::make_lip_with_the_tool(*app_.main_frame(), [&] { click(35.0, 0.0, top); }, typed));
        test_support::settle_events();
    }
    void lip_tool()
    {
        const int vertices = plate_sketch()->get_VertexCount();
        ASSERT_NO_FATAL_FAILURE(lip_tool_typed({false, "10", "20", "30"}));
        EXPECT_GT(plate_sketch()->get_VertexCount(), vertices) << "no lip";
    }
    // The lip typed, then Cancel.
    void lip_tool_cancelled()
    {
        ASSERT_NO_FATAL_FAILURE(lip_tool_typed({false, "10", "20", "30", true}));
        EXPECT_EQ(plate_sketch()->get_VertexCount(), 4) << "Cancel made the lip";
    }
    void fillet_tool()
    {
        EXPECT_EQ(corners_by_the_tool(services::ids::ID_FILLET, 1).size(), 1u);
    }
    void chamfer_tool()
    {
        EXPECT_EQ(corners_by_the_tool(services::ids::ID_CHAMFER, 1).size(), 1u);
    }
    void punch_tool() { ASSERT_NE(punch_by_the_tool(), nullptr); }
    // The Erase tool (its command, as the Unfolder toolbar's button gives
    // it), a click on the plate's top face, the question that names the
    // plate's sketch and what hangs on it (its part too) answered, Escape.
    void erase_tool_on_the_plate(services::MessageResult answer)
    {
        services::ScopedMessageRecorder messages;
        messages->queue_answer(answer);
        ASSERT_TRUE(app_.main_frame()->run_command(services::ids::ID_ERASE));
        test_support::settle_events();
        ASSERT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_erase);
        view_->ApplyPreset(1);
        view_->ZoomExtentsImmediate(true);
        view_->RefreshCamera();
        test_support::settle_events();
        click(50.0, 30.0);
        test_support::settle_events();
        EXPECT_EQ(messages->message_box_count(), 1u) << "no question";
        escape_in_the_window();
        EXPECT_EQ(root_->get_FirstSMPart() == nullptr, answer == services::MessageResult::yes)
            << "the part goes on Yes only";
    }
    void pattern() { pattern_of(punch_); }
    // "Rectangular Pattern" from the Designer toolbar, then a click on the
    // punch's hole: the pointer is taken round the hole's far wall, half
    // way down, until the punch lights up.
    void pattern_tool()
    {
        click_toolbar_button(rectangular_pattern_command);
        test_support::settle_events();
        ASSERT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_punch_pattern);
        view_->ApplyPreset(1);
        view_->ZoomExtentsImmediate(true);
        view_->vis_view().camera().Zoom(2.0);
        view_->RefreshCamera();
        test_support::settle_events();
        std::optional<QPoint> on_punch;
        for (int degrees = 0; degrees < 360 && !on_punch; degrees += 10) {
            const double a = degrees * 3.14159265358979 / 180.0;
            const QPoint at = on_screen(30.0 + 4.9 * std::cos(a), 20.0 + 4.9 * std::sin(a), thickness / 2.0);
            hover(at);
            if (view_->tool_manager().get_PickedFeature() == punch_)
                on_punch = at;
        }
        ASSERT_TRUE(on_punch.has_value()) << "the punch does not light up";
        PlateWindowGl::click(*on_punch);
        test_support::settle_events();
        EXPECT_EQ(shell_test::features_of<rectangular_array_feature>(part()).size(), 1u) << "no pattern";
    }
    void erase() { erase_feature(fillets_); }
    void rename() { rename_in_the_part_manager("Rack"); }
    void rename_to_its_own_name()
    {
        rename_in_the_part_manager(QString::fromStdString(part()->get_SMPartName()));
    }
    // The Punch tool, a click on the plate's face, then Escape before the
    // origin is taken.
    void punch_tool_left_on_the_face()
    {
        ASSERT_TRUE(app_.main_frame()->run_command(services::ids::ID_PUNCH));
        view_->ApplyPreset(1);
        view_->ZoomExtentsImmediate(true);
        view_->RefreshCamera();
        test_support::settle_events();
        click(50.0, 30.0);
        auto* tool = dynamic_cast<vm_qvl_punch_tool*>(view_->tool_manager().tool(tool_punch));
        ASSERT_NE(tool, nullptr);
        EXPECT_NE(tool->get_SketchPlane(), nullptr) << "the face was not taken";
        escape_in_the_window();
        EXPECT_TRUE(shell_test::features_of<punch_feature_ver2>(part()).empty());
    }
    // The reference dimension tool's first two clicks, then Escape.
    void reference_dimension_left_after_two_clicks()
    {
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        view_->RefreshCamera();
        test_support::settle_events();
        ASSERT_TRUE(app_.main_frame()->run_command(services::ids::ID_REFERENCE_DIMENSION));
        test_support::settle_events();
        for (const QPoint at : {on_screen(95, 60), on_screen(5, 0)}) {
            view_->OnMouse(vm_mouse_move, vm_button_none, at.x(), at.y(), 0);
            view_->OnMouse(vm_mouse_press, vm_button_left, at.x(), at.y(), view_button_left);
            view_->OnMouse(vm_mouse_release, vm_button_left, at.x(), at.y(), 0);
            test_support::settle_events();
        }
        escape_in_the_window();
    }
    void group_drag() { drag_plate_sketch_to_the_group_manager(); }
    void reference_dimension_made() { ASSERT_NE(dimension_by_the_tool(), nullptr); }
    // The dimension's line taken out to the right and brought back to the
    // pixel where it was pressed.
    void reference_dimension_dragged_back()
    {
        const SPAposition before = dimension_->get_Location();
        ASSERT_NO_FATAL_FAILURE(
            drag_dimension_line(dimension_, dimension_line_middle(dimension_), on_screen(160, 30)));
        EXPECT_LT((dimension_->get_Location() - before).len(), 1e-9) << "the dimension moved";
    }
    // The dimension's line (its text at its middle) dragged out to the right.
    void reference_dimension_moved()
    {
        const SPAposition before = dimension_->get_Location();
        // Let go over x = 160 on the dimension's plane.
        ASSERT_NO_FATAL_FAILURE(drag_dimension_line(dimension_, on_screen(160, 30, before.z())));
        // The text followed the pointer, along the line's offset only, to
        // within the width of a pixel.
        const double pixel = 10.0 / std::max(1, on_screen(160, 30).x() - on_screen(150, 30).x());
        EXPECT_NEAR(dimension_->get_Location().x(), 160.0, pixel) << "from " << before.x();
        EXPECT_NEAR(dimension_->get_Location().y(), before.y(), 1e-9);
    }

    // "Move" or "Rotate" from the Unfolder toolbar (its command), a click on
    // the plate, then the plate dragged from (50, 30) over (60, 40) to the
    // point given and let go there, Escape; seen from the top.
    void move_tool_drag_to(int command, double x, double y)
    {
        ASSERT_TRUE(app_.main_frame()->run_command(command));
        test_support::settle_events();
        ASSERT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_transform);
        view_->ApplyPreset(1);
        view_->ZoomExtentsImmediate(true);
        view_->vis_view().camera().Zoom(0.6);
        view_->RefreshCamera();
        test_support::settle_events();
        click(50.0, 30.0);
        drag(on_screen(50.0, 30.0), {on_screen(55.0, 35.0), on_screen(60.0, 40.0), on_screen(x, y)});
        escape_in_the_window();
    }
    void move_tool_drag() { move_tool_drag_to(move_command, 70.0, 45.0); }
    void rotate_tool_drag() { move_tool_drag_to(rotate_command, 70.0, 45.0); }
    // Let go where it was pressed (for Rotate, on the pivot, which gives
    // no direction): the solid is shown where it stood.
    void move_tool_drag_back() { tool_drag_back(move_command); }
    void rotate_tool_drag_back() { tool_drag_back(rotate_command); }
    void tool_drag_back(int command)
    {
        const std::pair<SPAposition, SPAposition> before = solid_box();
        move_tool_drag_to(command, 50.0, 30.0);
        const std::pair<SPAposition, SPAposition> after = solid_box();
        EXPECT_LT((after.first - before.first).len() + (after.second - before.second).len(), 1e-6)
            << "the solid stays moved: from (" << before.first.x() << ", " << before.first.y() << ") to ("
            << after.first.x() << ", " << after.first.y() << ")";
    }
    // The lowest and highest corners of the box around the part's solid.
    std::pair<SPAposition, SPAposition> solid_box() const
    {
        std::pair<SPAposition, SPAposition> box;
        EXPECT_TRUE(api_get_entity_box(part()->get_Bodies3D(), box.first, box.second).ok());
        return box;
    }
    // Add Horizontal Line, a click on the plate's face (its plane becomes
    // the active one), Escape.
    void construction_line_plane_picked()
    {
        ASSERT_TRUE(app_.main_frame()->run_command(services::ids::ID_ADD_HORIZONTAL_LINE));
        view_->ApplyPreset(1);
        view_->ZoomExtentsImmediate(true);
        view_->RefreshCamera();
        test_support::settle_events();
        click(50.0, 30.0);
        escape_in_the_window();
    }
    // "Rectangular Pattern", a click on the plate beside the punch, Escape.
    void pattern_tool_beside_the_punch()
    {
        click_toolbar_button(rectangular_pattern_command);
        view_->ApplyPreset(1);
        view_->ZoomExtentsImmediate(true);
        view_->RefreshCamera();
        test_support::settle_events();
        click(70.0, 40.0);
        escape_in_the_window();
        EXPECT_TRUE(shell_test::features_of<rectangular_array_feature>(part()).empty());
    }
    // Add Horizontal Line, a click on the plate's face (its plane becomes
    // the active one), a click near the middle of its right side: a
    // construction line through that snap point; Escape.
    void construction_line_tool()
    {
        ASSERT_TRUE(app_.main_frame()->run_command(services::ids::ID_ADD_HORIZONTAL_LINE));
        test_support::settle_events();
        ASSERT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_construction_line);
        view_->ApplyPreset(1);
        view_->ZoomExtentsImmediate(true);
        view_->RefreshCamera();
        test_support::settle_events();
        const int lines = construction_lines();
        click(50.0, 30.0);
        click(99.0, 30.0);
        escape_in_the_window();
        EXPECT_GT(construction_lines(), lines) << "no line";
    }

    // Join Corner (its command), a click on a wall of each feature (the
    // pointer taken over the wall until its flat lights up), Escape; what
    // the tool said.
    std::vector<std::string> join_by_the_tool(feature* first, feature* second, const char* button = "done")
    {
        services::ScopedMessageRecorder messages;
        // The new join's dialog, when it opens, left by its button.
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr || !dialog->isVisible())
                return;
            if (auto* leave = dialog->findChild<QPushButton*>(button)) {
                answering.stop();
                test_support::click_widget(*leave);
            }
        });
        answering.start(20);
        EXPECT_TRUE(app_.main_frame()->run_command(services::ids::ID_JOIN_CORNER));
        test_support::settle_events();
        EXPECT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_join_corner);
        view_->ZoomExtentsImmediate(true);
        view_->RefreshCamera();
        test_support::settle_events();
        for (feature* f : {first, second}) {
            const std::optional<QPoint> at = pixel_lighting_a_flat_of(f);
            EXPECT_TRUE(at.has_value()) << "no flat of " << f->type_name() << " lights up";
            if (!at)
                break;
            PlateWindowGl::click(*at);
        }
        escape_in_the_window();
        std::vector<std::string> said;
        for (const auto& m : messages->message_boxes())
            said.push_back(m.text);
        return said;
    }
    void join_corner_tool()
    {
        const std::vector<std::string> said = join_by_the_tool(back_, right_);
        EXPECT_TRUE(said.empty()) << said.front();
        EXPECT_EQ(shell_test::features_of<join_corner_feature>(part()).size(), 1u) << "no join";
    }
    // The outlines of the two flanges' walls.
    std::vector<SketchOutline> walls_outlines() const { return {back_->get_Outline(), right_->get_Outline()}; }
    // The join's dialog left with Cancel: the join goes again.
    void join_corner_cancelled()
    {
        const std::vector<std::string> said = join_by_the_tool(back_, right_, "cancel");
        EXPECT_TRUE(said.empty()) << said.front();
        EXPECT_TRUE(shell_test::features_of<join_corner_feature>(part()).empty()) << "the join stayed";
    }
    // The plate and a flange on it: "Features dependent of each other".
    void join_corner_refused()
    {
        const std::vector<std::string> said =
            join_by_the_tool(shell_test::features_of<sketch_feature>(part()).front(), back_);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said.front(), "Features dependent of each other. Can not join");
    }
    // The two flanges joined again: "Already exists".
    void join_corner_again()
    {
        const std::vector<std::string> said = join_by_the_tool(back_, right_);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said.front(), "Already exists");
    }

    // The tool of the command started from the main window and ended with
    // Escape in the 3D window.
    void started_and_escaped(int command)
    {
        ASSERT_TRUE(app_.main_frame()->run_command(command));
        test_support::settle_events();
        EXPECT_NE(view_->tool_manager().get_ActiveToolKind(), tool_none) << "no tool started";
        escape_in_the_window();
        EXPECT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_none) << "Escape ends the tool";
    }

private:
    // A pixel where the tool manager's pick finds a flat of the feature:
    // the pointer taken over the model around the feature's walls.
    std::optional<QPoint> pixel_lighting_a_flat_of(const feature* f)
    {
        const QRect drawing = view_->gl_widget()->rect();
        for (double z : {2.0, 10.0, 16.0, 22.0})
            for (double x = 0.0; x <= 102.0; x += 6.0)
                for (double y = 0.0; y <= 62.0; y += 6.0) {
                    const QPoint at = on_screen(x, y, z);
                    if (!drawing.contains(at))
                        continue;
                    hover(at);
                    const flat_object* flat = view_->tool_manager().get_PickedFlatObject();
                    if (flat != nullptr && flat->get_OwningFeature() == f)
                        return at;
                }
        return std::nullopt;
    }
    int construction_lines() const
    {
        int n = 0;
        auto* plane = static_cast<sketch_plane*>(plate_sketch()->get_SketchPlane());
        for (construction_entity* e = plane->get_ConstructionEntity(); e != nullptr; e = e->get_NextConstructionEntity())
            ++n;
        return n;
    }
    std::size_t parts_count() const
    {
        std::size_t n = 0;
        for (smpart* p = root_->get_FirstSMPart(); p != nullptr; p = p->get_NextSMPart())
            ++n;
        return n;
    }
    void escape_in_the_window()
    {
        view_->gl_widget()->setFocus();
        test_support::press_key_through_window(*view_->gl_widget(), Qt::Key_Escape);
        test_support::settle_events();
    }

    punch_feature_ver2* punch_ = nullptr;
    // The flanges' walls: the sketches their flats stand on.
    sketch_feature* back_ = nullptr;
    sketch_feature* right_ = nullptr;
    fillet_feature* fillets_ = nullptr;
    dimensions::reference_dimension* dimension_ = nullptr;
};

using Row = shell_test::StepRowOf<ToolRoads>;
using R = ToolRoads;

class ToolStepRows : public ToolRoads, public ::testing::WithParamInterface<Row> {};

TEST_P(ToolStepRows, OneStepForAChangeAndNoneForNothingTheRedoListKept) { check_row(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Changes, ToolStepRows,
    ::testing::Values(Row{"new_sketch_plate", nullptr, &R::new_sketch_plate, true},
                      Row{"flange_tool_apply", nullptr, &R::flange_tool_apply, true},
                      Row{"lip_tool", nullptr, &R::lip_tool, true},
                      Row{"lip", nullptr, &R::lip_on_the_first_side, true},
                      Row{"fillet_tool", nullptr, &R::fillet_tool, true},
                      Row{"chamfer_tool", nullptr, &R::chamfer_tool, true},
                      Row{"punch_tool", nullptr, &R::punch_tool, true},
                      Row{"erase_tool", nullptr,
                          [](R& r) { r.erase_tool_on_the_plate(services::MessageResult::yes); }, true},
                      Row{"pattern", &R::make_punch, &R::pattern, true},
                      Row{"pattern_tool", &R::make_punch, &R::pattern_tool, true},
                      Row{"move_tool_drag", nullptr, &R::move_tool_drag, true},
                      Row{"rotate_tool_drag", nullptr, &R::rotate_tool_drag, true},
                      Row{"construction_line_tool", nullptr, &R::construction_line_tool, true},
                      Row{"join_corner_tool", &R::make_two_flanges, &R::join_corner_tool, true},
                      Row{"erase", &R::make_fillets, &R::erase, true},
                      Row{"rename_in_the_tree", nullptr, &R::rename, true},
                      Row{"group_drag", &R::group_the_plate_sketch, &R::group_drag, true},
                      Row{"reference_dimension_made", nullptr, &R::reference_dimension_made, true},
                      Row{"reference_dimension_moved", &R::make_dimension, &R::reference_dimension_moved, true}),
    shell_test::row_name<Row>);

INSTANTIATE_TEST_SUITE_P(
    Refusals, ToolStepRows,
    ::testing::Values(Row{"flange_refused", nullptr, &R::flange_at_200_degrees_refused, false},
                      Row{"flange_tool_refused", nullptr, &R::flange_tool_refused, false},
                      Row{"lip_tool_cancelled", nullptr, &R::lip_tool_cancelled, false},
                      Row{"move_tool_drag_back", nullptr, &R::move_tool_drag_back, false},
                      Row{"rotate_tool_drag_back", nullptr, &R::rotate_tool_drag_back, false},
                      Row{"join_corner_refused", &R::make_two_flanges, &R::join_corner_refused, false},
                      Row{"join_corner_again", &R::make_two_flanges_joined, &R::join_corner_again, false},
                      Row{"join_corner_cancelled", &R::make_two_flanges, &R::join_corner_cancelled, false},
                      Row{"construction_line_plane_picked", nullptr, &R::construction_line_plane_picked, false},
                      Row{"pattern_tool_beside_the_punch", &R::make_punch, &R::pattern_tool_beside_the_punch, false},
                      Row{"reference_dimension_dragged_back", &R::make_dimension, &R::reference_dimension_dragged_back,
                          false},
                      Row{"rename_to_its_own_name", nullptr, &R::rename_to_its_own_name, false},
                      Row{"punch_tool_left_on_the_face", nullptr, &R::punch_tool_left_on_the_face, false},
                      Row{"reference_dimension_left_after_two_clicks", nullptr,
                          &R::reference_dimension_left_after_two_clicks, false},
                      Row{"lip_refused", nullptr, &R::cutout_through_the_plate_refused, false},
                      Row{"erase_tool_answered_no", nullptr,
                          [](R& r) { r.erase_tool_on_the_plate(services::MessageResult::no); }, false}),
    shell_test::row_name<Row>);

// A join pulls the walls' corners (their dimensions measure 97 before
// and 98 after on these flanges); undone, the walls' outlines are as they
// were before the join, number for number, and redone, as joined.
TEST_F(ToolRoads, AJoinUndoneAndRedoneGivesTheWallsBack)
{
    ASSERT_NO_FATAL_FAILURE(make_two_flanges());
    const std::vector<SketchOutline> before = walls_outlines();
    ASSERT_NO_FATAL_FAILURE(join_corner_tool());
    const std::vector<SketchOutline> joined = walls_outlines();
    ASSERT_FALSE(same_outline(joined[0], before[0]) && same_outline(joined[1], before[1])) << "the join moved nothing";
    undo_by_menu();
    const std::vector<SketchOutline> undone = walls_outlines();
    for (std::size_t k = 0; k < 2; ++k)
        EXPECT_TRUE(same_outline(undone[k], before[k])) << "wall " << k << " undone is not as it was";
    redo_by_menu();
    const std::vector<SketchOutline> redone = walls_outlines();
    for (std::size_t k = 0; k < 2; ++k)
        EXPECT_TRUE(same_outline(redone[k], joined[k])) << "wall " << k << " redone is not as joined";
    app_.ExitInstance();
}

// The row of a tool started by its command and left with Escape.
Row left_alone(const char* name, int command)
{
    return Row{name, nullptr, [command](R& roads) { roads.started_and_escaped(command); }, false};
}

INSTANTIATE_TEST_SUITE_P(
    ToolsLeftAlone, ToolStepRows,
    ::testing::Values(left_alone("flange_tool_escaped", services::ids::ID_FLANGE),
                      left_alone("lip_cutout_tool_escaped", services::ids::ID_LIP_CUTOUT),
                      left_alone("fillet_tool_escaped", services::ids::ID_FILLET),
                      left_alone("chamfer_tool_escaped", services::ids::ID_CHAMFER),
                      left_alone("erase_tool_escaped", services::ids::ID_ERASE),
                      left_alone("reference_dimension_tool_escaped", services::ids::ID_REFERENCE_DIMENSION),
                      left_alone("join_corner_tool_escaped", services::ids::ID_JOIN_CORNER),
                      left_alone("punch_tool_escaped", services::ids::ID_PUNCH),
                      left_alone("sketch_plane_tool_escaped", services::ids::ID_SKETCH_PLANE),
                      left_alone("move_tool_escaped", move_command),
                      left_alone("rotate_tool_escaped", rotate_command),
                      left_alone("pattern_tool_escaped", rectangular_pattern_command)),
    shell_test::row_name<Row>);

}  // namespace user_step_tools
