// Project Edge 3D: the choice its three buttons give, through the dialog and
// through the construction line dialogs' seam.

#include <gtest/gtest.h>

#include <QPushButton>

#include "dialogs/features/dialog_edit_construction_line.h"
#include "dialogs/features/dialog_project_edge_3d.h"
#include "named_child.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

namespace {

// A fresh fixture is made for each test, so each also starts with its own profile object.
class ProjectEdge3D : public ::testing::Test, private TestApplication {
protected:
    services::ScopedTestProfile profile_;
};

TEST_F(ProjectEdge3D, OpeningTwiceWithoutAChoiceGivesTheFirstProjection)
{
    // The second pass shows whether the first accepted dialog left anything behind that changes
    // the preselected button.
    for (int i = 0; i < 2; ++i) {
        dialogs::CDialogProjectEdge3D dialog;
        EXPECT_TRUE(child<QPushButton>(dialog, "projection_0").isChecked());
        dialog.accept();
        EXPECT_EQ(dialog.GetChoice(), 0);
    }
}

TEST_F(ProjectEdge3D, TheSeamGivesTheClickedButtonsIndexOrCancelled)
{
    // Index 0 is preselected, so only 1 and 2 prove that the click decides the result.
    for (int index : {1, 2}) {
        // This function takes the place of the modal loop: it clicks in the finished dialog and
        // returns its result.
        dialogs::ConstructionLineDialogsOfWindows seam({}, [index](QDialog& dialog) {
            child<QPushButton>(dialog, ("projection_" + std::to_string(index)).c_str()).click();
            child<QPushButton>(dialog, "ok").click();
            return dialog.result();
        });
        // No button has the index -1, so a value that was never written would be noticed.
        int projection = -1;
        EXPECT_EQ(seam.choose_edge_projection(projection), construction_dialog_answer::confirmed);
        EXPECT_EQ(projection, index);
    }
    const services::DialogPosition stored = services::load_dialog_position("ProjectEdge3DDialog");
    EXPECT_TRUE(stored.stored());

    dialogs::ConstructionLineDialogsOfWindows cancelling({}, [](QDialog& dialog) {
        child<QPushButton>(dialog, "projection_2").click();
        child<QPushButton>(dialog, "cancel").click();
        return dialog.result();
    });
    // A cancelled choice must leave the caller's value alone, even though button 2 was clicked
    // before Cancel.
    int projection = 7;
    EXPECT_EQ(cancelling.choose_edge_projection(projection), construction_dialog_answer::cancelled);
    EXPECT_EQ(projection, 7);
}

}  // namespace
