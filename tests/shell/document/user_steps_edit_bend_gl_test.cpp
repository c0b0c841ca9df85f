// Under a real display (xvfb-run): the Edit Bend dialog in the user's steps
// table (user_steps_gl.h). A bent plate imported with File > Import beside
// the sketched plate makes Edit Bend available. The dialog has no Cancel:
// opened with its toolbar button and left with Escape or its close box it
// changes nothing and keeps the step to redo, as does a new inner radius
// typed for every bend (added with "Add  all") and left with Escape; the
// same radius stored with Store, then Escape, is one step.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>

#include "model/objects/bend_info_attribs.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/command_ids.h"
#include "sheet_metal_parts.h"
#include "shell/document/file_open_rules.h"
#include "tools/edit_bend_tool.h"
#include "tools/tool_manager.h"
#include "user_steps_gl.h"
#include "widget_clicks.h"

namespace user_step_edit_bend {

class EditBendRoads : public shell_test::UserStepsGl {
public:
    // The bent plate of the unfold tests (legs 50 and 30, one bend of inner
    // radius 3) saved as a SAT file and read into the document with
    // File > Import.
    void import_bent_plate()
    {
        const SheetPart bent = make_sheet_part(bent_plate_shape());
        ASSERT_NE(bent.body, nullptr);
        bend_probe_ = bent.left_skin_probes.at(1);
        ENTITY_LIST list;
        list.add(bent.body);
        const std::filesystem::path file = folders().user_folder() / "bent_plate.sat";
        ASSERT_TRUE(api_save_entity_list(file.string(), list).ok());
        bent.body->lose();
        app_.ask_import_choice = [file](const shell::OpenChoice&) { return shell::OpenChoice{file, 2}; };
        ASSERT_NO_FATAL_FAILURE(choose_from_the_menu_bar("File", "Import..."));
        test_support::settle_events();
        ASSERT_EQ(document().imported_bodies().size(), 1u);
        QAction* edit_bend = app_.main_frame()->action(services::ids::ID_EDIT_BEND);
        ASSERT_NE(edit_bend, nullptr);
        test_support::settle_events();
        ASSERT_TRUE(edit_bend->isEnabled()) << "Edit Bend needs the imported plate";
    }

    // The Edit Bend toolbar button: the dialog shown over the imported
    // plate's bends.
    QDialog* open_edit_bend()
    {
        click_toolbar_button(services::ids::ID_EDIT_BEND);
        test_support::settle_events();
        auto* tool = dynamic_cast<CEditBendTool*>(view_->tool_manager().tool(tool_edit_bend));
        EXPECT_NE(tool, nullptr);
        auto* dialog = tool != nullptr ? dynamic_cast<QDialog*>(tool->dialog()) : nullptr;
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            EXPECT_TRUE(dialog->isVisible());
        }
        return dialog;
    }
    // The dialog gone and its tool ended.
    void expect_left(const QDialog& dialog)
    {
        test_support::settle_events();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_none);
    }
    static void escape(QDialog& dialog)
    {
        QWidget* into = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
        QTest::keyClick(into, Qt::Key_Escape);
    }
    // The inner radius the bend's face asks of the next unfold; 0 when
    // it stores none.
    double stored_radius() const
    {
        FACE* face = face_at(document().imported_bodies().front(), bend_probe_);
        EXPECT_NE(face, nullptr);
        const bendinfo* info = face != nullptr ? find_bendinfo(face) : nullptr;
        return info != nullptr ? info->get_WantedRadius() : 0.0;
    }

    void opened_then_escaped()
    {
        QDialog* dialog = open_edit_bend();
        ASSERT_NE(dialog, nullptr);
        escape(*dialog);
        expect_left(*dialog);
    }
    void opened_then_closed()
    {
        QDialog* dialog = open_edit_bend();
        ASSERT_NE(dialog, nullptr);
        dialog->close();
        expect_left(*dialog);
    }
    // Every bend added with "Add  all" and inner radius 5 typed over the
    // field, the dialog left open for Store.
    QDialog* radius_5_typed()
    {
        QDialog* dialog = open_edit_bend();
        if (dialog == nullptr)
            return nullptr;
        auto* add_all = dialog->findChild<QPushButton*>("add_all");
        auto* radius = dialog->findChild<QLineEdit*>("new_radius");
        EXPECT_TRUE(add_all != nullptr && radius != nullptr);
        if (add_all == nullptr || radius == nullptr)
            return nullptr;
        EXPECT_TRUE(add_all->isEnabled()) << "no bend found on the imported plate";
        test_support::click_widget(*add_all);
        EXPECT_TRUE(radius->isEnabled());
        test_support::click_widget(*radius);
        QTest::keyClick(radius, Qt::Key_A, Qt::ControlModifier);
        type_into(radius, "5");
        return dialog;
    }
    // The radius typed, then Escape without Store.
    void radius_typed_then_escaped()
    {
        QDialog* dialog = radius_5_typed();
        ASSERT_NE(dialog, nullptr);
        escape(*dialog);
        expect_left(*dialog);
        EXPECT_EQ(stored_radius(), 0.0);
    }
    // The radius typed, Store, then Escape.
    void radius_stored_then_escaped()
    {
        QDialog* dialog = radius_5_typed();
        ASSERT_NE(dialog, nullptr);
        auto* store = dialog->findChild<QPushButton*>("store");
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->isEnabled()) << dialog->findChild<QLabel*>("error")->text().toStdString();
        test_support::click_widget(*store);
        EXPECT_DOUBLE_EQ(stored_radius(), 5.0);
        escape(*dialog);
        expect_left(*dialog);
        EXPECT_DOUBLE_EQ(stored_radius(), 5.0) << "Escape took the stored radius back";
    }

private:
    SPAposition bend_probe_;
};

using Row = shell_test::StepRowOf<EditBendRoads>;
using R = EditBendRoads;

class UserStepEditBendRows : public EditBendRoads, public ::testing::WithParamInterface<Row> {};

TEST_P(UserStepEditBendRows, OneStepForAChangeAndNoneForNothingTheRedoListKept) { check_row(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Changes, UserStepEditBendRows,
                         ::testing::Values(Row{"edit_bend_stored_then_escaped", &R::import_bent_plate,
                                               &R::radius_stored_then_escaped, true}),
                         shell_test::row_name<Row>);

INSTANTIATE_TEST_SUITE_P(NoChanges, UserStepEditBendRows,
                         ::testing::Values(Row{"edit_bend_escaped", &R::import_bent_plate, &R::opened_then_escaped,
                                               false},
                                           Row{"edit_bend_closed", &R::import_bent_plate, &R::opened_then_closed,
                                               false},
                                           Row{"edit_bend_typed_then_escaped", &R::import_bent_plate,
                                               &R::radius_typed_then_escaped, false}),
                         shell_test::row_name<Row>);

}  // namespace user_step_edit_bend
