#pragma once
// The tools' roads the window tests share, on the program's window holding
// the 100 x 60 x 2 plate of CornerWindowGl: each makes one change (or is
// refused one) as its tool or command makes it, and nothing else, so that
// one table can ask whether the document is marked (change_marks_document_
// gl_test.cpp) and another what the history holds (user_steps_tools_gl_
// test.cpp). With the mouse on the window and the keys where the road has
// them: the Part Manager's rename and group drag, the reference dimension
// tool's three clicks and its dimension's line dragged, the Flange tool's
// side picked and its dialog filled; through the tool's own operation where
// the road ends in one (a flange at an angle the part refuses, a lip, a
// pattern, an erase, a pipe).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidgetItem>

#include <optional>
#include <vector>

#include "back_edge_flange_gl.h"
#include "corner_window_gl.h"
#include "dialogs/controls/styled_tree.h"
#include "dialogs/panels/part_manager_bar.h"
#include "dialogs/pipes/pipe_builder_call.h"
#include "dialogs/pipes/pipe_dialog_settings.h"
#include "dialogs/pipes/pipe_kind_table.h"
#include "dialogs/pipes/pipe_parameter_dialog.h"
#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "display/dimension_shape.h"
#include "display/reference_dimension_display_object.h"
#include "display/reference_dimension_display_object_maker.h"
#include "features/flange_bend_feature.h"
#include "flange_dialog_gl.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/neighbours/patterns_neighbour.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/create_operations.h"
#include "model/operations/erase_entities.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/input/input_event.h"
#include "shell/frame/frame_panels.h"
#include "shell/frame/main_frame.h"
#include "tools/lip_cutout_creation.h"
#include "tools/reference_dimension_tool.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace shell_test {

class ToolRoadsGl : public CornerWindowGl {
protected:
    // ---- the Part Manager

    dialogs::CPartManagerBar& part_manager()
    {
        auto* bar =
            dynamic_cast<dialogs::CPartManagerBar*>(app_.main_frame()->GetVariablesPanel(shell::bar_part_manager));
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
    static void tree_mouse(QWidget* viewport, QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // The plate's part renamed in the Part Manager: the item edited, the
    // name typed, Return.
    void rename_in_the_part_manager(const QString& name)
    {
        dialogs::CPartManagerBar& tree = part_manager();
        tree.Refresh();
        QTreeWidgetItem* item = tree.FindItem(part());
        ASSERT_NE(item, nullptr);
        tree.tree().setCurrentItem(item);
        tree.tree().editItem(item);
        auto* editor = tree.tree().viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        type_into(editor, name);
        test_support::press_key(*editor, Qt::Key_Return);
        EXPECT_EQ(part()->get_SMPartName(), name.toStdString());
    }

    // The plate's sketch put in a group "Holder" under the group manager,
    // the group opened: what the group drag starts from.
    void plate_sketch_in_a_group()
    {
        group_manager* manager = root_->get_GroupManager();
        ASSERT_NE(manager, nullptr);
        group* holder = nullptr;
        ASSERT_TRUE(api_qvl_create_group("Holder", &holder).ok());
        manager->insert_SubGroup(holder, nullptr);
        holder->add_Feature(plate_sketch());
        holder->set_Expanded(true);
    }
    // The plate's sketch dragged in the Part Manager's group view from its
    // group onto the group manager.
    void drag_plate_sketch_to_the_group_manager()
    {
        group_manager* manager = root_->get_GroupManager();
        ASSERT_NE(manager, nullptr);
        dialogs::CPartManagerBar& tree = part_manager();
        if (tree.view_mode() != dialogs::CPartManagerBar::group_view)
            tree.group_view_button().click();
        tree.Refresh();
        tree.tree().expandAll();
        test_support::settle_events();
        QTreeWidgetItem* from = tree.FindItem(plate_sketch());
        QTreeWidgetItem* to = tree.FindItem(manager);
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        QWidget* viewport = tree.tree().viewport();
        const QPoint a = tree.tree().visualItemRect(from).center();
        const QPoint b = tree.tree().visualItemRect(to).center();
        tree_mouse(viewport, QEvent::MouseButtonPress, a, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            tree_mouse(viewport, QEvent::MouseMove, a + (b - a) * step / 4, Qt::LeftButton);
        tree_mouse(viewport, QEvent::MouseButtonRelease, b, Qt::NoButton);
        test_support::settle_events();
        EXPECT_EQ(plate_sketch()->get_GroupOwner(), manager) << "the drag moved nothing";
    }

    // ---- reference dimensions

    // A vertical dimension placed with the reference dimension tool's three
    // clicks seen from the top: near the corner (100, 60), near (0, 0), and
    // right of the plate for its place.
    dimensions::reference_dimension* dimension_by_the_tool()
    {
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        view_->vis_view().camera().Zoom(0.6);
        view_->RefreshCamera();
        test_support::settle_events();
        view_->tool_manager().ActivateTool(tool_reference_dimension, true);
        test_support::settle_events();
        for (const QPoint at : {on_screen(95, 60), on_screen(5, 0), on_screen(130, 30)}) {
            view_->OnMouse(vm_mouse_move, vm_button_none, at.x(), at.y(), 0);
            view_->OnMouse(vm_mouse_press, vm_button_left, at.x(), at.y(), view_button_left);
            view_->OnMouse(vm_mouse_release, vm_button_left, at.x(), at.y(), 0);
            test_support::settle_events();
        }
        auto* manager = dynamic_cast<dimensions::reference_dimension_manager*>(root_->get_ReferenceDimensionManager());
        return manager != nullptr ? manager->get_LastReferenceDimension() : nullptr;
    }
    // The dimension's line pressed and let go at `to` over a few moves (by
    // way of `via` when given).
    void drag_dimension_line(dimensions::reference_dimension* dimension, QPoint to, std::optional<QPoint> via = {})
    {
        auto* maker =
            dynamic_cast<display::ReferenceDimensionDisplayObjectMaker*>(&dimensions::reference_dimension_drawing());
        ASSERT_NE(maker, nullptr);
        // The dimension's own object (its line and text) is the widget of
        // its place.
        EntityDisplayObject* text = maker->object_of(dimension);
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->get_Visible());
        // The first drag's tip was turned off long ago; any other window
        // that comes up is closed and named as a failure.
        services::SettingsProfile::current().set_int(services::tips_section, "Widget drag", 0);
        QTimer unexpected;
        QObject::connect(&unexpected, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                const auto* box = qobject_cast<QMessageBox*>(modal);
                ADD_FAILURE() << "a window came up: " << modal->windowTitle().toStdString() << ": "
                              << (box != nullptr ? box->text().toStdString() : "");
                modal->close();
            }
        });
        unexpected.start(200);
        const QPoint from = dimension_line_middle(dimension);
        view_->OnMouse(vm_mouse_move, vm_button_none, from.x(), from.y(), 0);
        view_->OnMouse(vm_mouse_press, vm_button_left, from.x(), from.y(), view_button_left);
        std::vector<QPoint> stops{to};
        if (via)
            stops.insert(stops.begin(), *via);
        QPoint start = from;
        for (const QPoint stop : stops) {
            for (double t : {0.25, 0.5, 0.75, 1.0}) {
                const QPoint on_way = start + (stop - start) * t;
                view_->OnMouse(vm_mouse_move, vm_button_none, on_way.x(), on_way.y(), view_button_left);
            }
            start = stop;
        }
        view_->OnMouse(vm_mouse_release, vm_button_left, to.x(), to.y(), 0);
        test_support::settle_events();
    }
    // Where a hand takes the dimension's line: its middle, clear of the
    // plate's corner handles where its ends lie.
    QPoint dimension_line_middle(dimensions::reference_dimension* dimension)
    {
        auto* maker =
            dynamic_cast<display::ReferenceDimensionDisplayObjectMaker*>(&dimensions::reference_dimension_drawing());
        EntityDisplayObject* text = maker != nullptr ? maker->object_of(dimension) : nullptr;
        EXPECT_NE(text, nullptr);
        if (text == nullptr)
            return {};
        const DimensionShape& shape =
            InterfacePtr<EntityDisplayObject>(text).query<IQVLReferenceDimension>()->get_Shape();
        const vm_vec3 middle = shape.t + (shape.u - shape.t) * 0.5;
        return on_screen(middle.x, middle.y, middle.z);
    }
    // A dimension made with the tool, the tool put away.
    dimensions::reference_dimension* dimension_made_and_tool_put_away()
    {
        dimensions::reference_dimension* made = dimension_by_the_tool();
        view_->tool_manager().ActivateTool(tool_none, true);
        test_support::settle_events();
        return made;
    }

    // ---- the Flange tool

    // The Flange button, then the plate's front side picked with the mouse
    // (seen from the front and brought close, so that the 2 mm side is a
    // strip the press can find; the pointer moved up and down from the
    // side's middle until the side lights up), 30 typed as the length: the
    // dialog ready to Apply, its preview shown.
    dialogs::CDialogCreateFlangeSettings* flange_dialog_ready()
    {
        click_toolbar_button(services::ids::ID_FLANGE);
        EXPECT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_flange);
        constexpr int front_preset = 5;
        view_->ApplyPreset(front_preset);
        view_->ZoomExtentsImmediate(true);
        view_->vis_view().camera().Zoom(4.0);
        view_->RefreshCamera();
        test_support::settle_events();
        const QPoint middle = on_screen(50.0, 0.0, thickness / 2.0);
        std::optional<QPoint> side;
        for (int step = 0; step <= 40 && !side; ++step) {
            const QPoint at = middle + QPoint(0, step % 2 == 0 ? step / 2 : -(step + 1) / 2);
            hover(at);
            ENTITY* lit = view_->tool_manager().single_pick().get_PickedEntity();
            if (lit != nullptr && get_entity_type_code(lit) == entity_type_codes::side_face)
                side = at;
        }
        EXPECT_TRUE(side.has_value()) << "the plate's front side does not light up";
        if (!side)
            return nullptr;
        (void)view_->gl_widget()->grabFramebuffer();
        PlateWindowGl::click(*side);
        dialogs::CDialogCreateFlangeSettings* dialog = flange_settings_dialog();
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr)
            return nullptr;
        EXPECT_TRUE(dialog->isVisible());
        auto* length = dialog->findChild<QLineEdit*>("edit1853");
        EXPECT_NE(length, nullptr);
        if (length != nullptr)
            type_into(length, "30");
        EXPECT_NE(dialog->GetEdge(), nullptr) << "no side picked";
        EXPECT_TRUE(dialog->IsApplyEnabled()) << (dialog->apply_refusal() ? dialog->apply_refusal()->text : "");
        return dialog;
    }

    // ---- what the tools build, through their operations

    // Refused: a flange asked for at 200 degrees, which would run its wall
    // back through the plate.
    void flange_at_200_degrees_refused()
    {
        services::ScopedMessageRecorder messages;
        const flange_creation::Result made = back_edge_flange(
            part(), plate_width_, [](flange_creation::Request& request) { request.angle_degrees = 200.0; });
        EXPECT_FALSE(made.ok);
        EXPECT_EQ(features_of<flange_bend_feature>(part()).size(), 0u);
    }
    // A lip 10 out of the plate's first side, 10 from each end.
    void lip_on_the_first_side()
    {
        const lip_cutout::Result made =
            lip_cutout::apply(plate_sketch(), 0, {10.0, 10.0, 10.0, 0.0, lip_cutout::two_distances});
        ASSERT_TRUE(made.ok) << made.why;
    }
    // Refused: a cutout 60 deep into the 60 wide plate.
    void cutout_through_the_plate_refused()
    {
        const lip_cutout::Result cut =
            lip_cutout::apply(plate_sketch(), 0, {-60.0, 20.0, 30.0, 0.0, lip_cutout::two_distances});
        EXPECT_FALSE(cut.ok);
        EXPECT_EQ(plate_sketch()->get_VertexCount(), 4);
    }
    // A rectangular pattern of the punch, as Pattern makes it.
    void pattern_of(punch_feature_ver2* punch)
    {
        ASSERT_NE(punch, nullptr);
        ENTITY_LIST patterned;
        patterned.add(punch);
        ASSERT_TRUE(NeighbourSlot<PatternsNeighbour>::get().create_rectangular_pattern(patterned));
    }
    // The feature erased as Erase erases it.
    static void erase_feature(feature* erased_feature)
    {
        ASSERT_NE(erased_feature, nullptr);
        ENTITY_LIST erased;
        erased.add(erased_feature);
        ASSERT_TRUE(erase_entities(erased, false));
    }
    // A pipe of the seventh kind, its parameter dialog accepted as it
    // opens.
    void pipe_by_its_dialog()
    {
        pipe_dialogs::KernelPipeBuilders builders;
        pipe_dialogs::PipeParameterDialog dialog(pipe_dialogs::pipe_kind(pipe_dialogs::PipeKindId::No07),
                                                 pipe_dialogs::pipe_units_in_force(), builders);
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(view_->document().GetPipeBodies().empty());
    }
};

}  // namespace shell_test
