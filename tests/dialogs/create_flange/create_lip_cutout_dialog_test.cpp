// The Create Lip/Cutout dialog through its widgets on a side 100 long: the
// values it writes for the tool, Flip in both methods, the remembered
// values of each method, the inverted "Cut", OK only for values that build,
// and the Designer defaults kept by OK alone.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/create_flange/create_lip_cutout_dialog.h"
#include "dialogs/export_common/spin_arrows.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

namespace {

using dialogs::CDialogCreateLipCutout;

// The dialog takes this as its third argument and uses it to decide whether OK is on. It tries the
// values on a side from (0, 0, 0) to (100, 0, 0), so distances of 20 and 50 leave 30 and fit,
// while 20 and 80 leave nothing.
bool fits_side(const lip_cutout::Values& v)
{
    return lip_cutout::corners_for(SPAposition(0, 0, 0), SPAposition(100, 0, 0), v).valid;
}

class LipCutoutDialogTest : public ::testing::Test, private TestApplication {
protected:
    LipCutoutDialogTest()
    {
        // The holder must exist before GetDesigner is called and before a test opens a dialog,
        // because the dialog takes its opening values from these options.
        COptionsHolder::Create();
        COptionsDesigner& d = COptionsHolder::GetDesigner();
        // The five defaults all differ, so a value that lands in the wrong field or comes from the
        // wrong method shows up in the expectations.
        d.m_dblCreateFlatLength = 10.0;
        d.m_dblCreateFlat2DimensionsDim1 = 20.0;
        d.m_dblCreateFlat2DimensionsDim2 = 30.0;
        d.m_dblCreateFlatDimensionWidthDim = 15.0;
        d.m_dblCreateFlatDimensionWidthWidth = 40.0;
    }
    ~LipCutoutDialogTest() override { COptionsHolder::Destroy(); }

    // Widgets are found by object name, so renaming one in the dialog breaks these tests. EXPECT
    // is used because gtest's ASSERT macros cannot stand in a function that returns a value; after
    // a failed lookup the caller still gets a null pointer.
    template <class W>
    static W* child(QWidget* d, const char* name)
    {
        W* w = d->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // As a member it is built before the constructor body creates the options and goes away only
    // after the destructor body has destroyed them.
    services::ScopedTestProfile profile;
    // The dialog keeps writing here while it is open, so the tests read results right after a
    // widget changes, without pressing OK. It has to outlive the dialog, which is a local of each
    // test.
    lip_cutout::Values values;
};

TEST_F(LipCutoutDialogTest, OpensWithTheDesignerDefaultsAndWritesThemForTheTool)
{
    CDialogCreateLipCutout d(values, false, fits_side);
    // The constructor alone has already filled the values; no widget has been touched yet.
    EXPECT_DOUBLE_EQ(values.length, 10.0);
    EXPECT_DOUBLE_EQ(values.distance1, 20.0);
    EXPECT_DOUBLE_EQ(values.distance2, 30.0);
    EXPECT_EQ(values.mode, lip_cutout::two_distances);
    EXPECT_TRUE(d.is_ok_enabled());
    // A cut is carried by the sign of the length: 10 becomes -10.
    child<QCheckBox>(&d, "check1882")->setChecked(true);
    EXPECT_DOUBLE_EQ(values.length, -10.0);
    EXPECT_FALSE(child<QPushButton>(&d, "button1002")->icon().isNull());
}

TEST_F(LipCutoutDialogTest, FlipSwapsTheTwoDistancesOrTheEndTheDistanceIsMeasuredFrom)
{
    CDialogCreateLipCutout d(values, false, fits_side);
    child<QPushButton>(&d, "button1002")->click();
    EXPECT_DOUBLE_EQ(values.distance1, 30.0);
    EXPECT_DOUBLE_EQ(values.distance2, 20.0);
    // The second method opens with its own defaults, 15 and 40, not with the flipped 30 and 20 of
    // the first.
    child<QComboBox>(&d, "combo1570")->setCurrentIndex(1);
    EXPECT_EQ(values.mode, lip_cutout::distance_and_width);
    EXPECT_DOUBLE_EQ(values.distance1, 15.0);
    EXPECT_DOUBLE_EQ(values.width, 40.0);
    // Here Flip changes the mode and moves 15 from distance1 to distance2, while the edit field
    // goes on showing 15.
    child<QPushButton>(&d, "button1002")->click();
    EXPECT_EQ(values.mode, lip_cutout::width_and_distance);
    EXPECT_DOUBLE_EQ(values.distance2, 15.0);
    EXPECT_EQ(child<QLineEdit>(&d, "edit1000")->text(), "15");
    child<QPushButton>(&d, "button1002")->click();
    EXPECT_EQ(values.mode, lip_cutout::distance_and_width);
    // Back to "2 Distances" and again: each method's last values return.
    child<QComboBox>(&d, "combo1570")->setCurrentIndex(0);
    // 30 and not the default 20, since the first method was left in its flipped state.
    EXPECT_EQ(child<QLineEdit>(&d, "edit1000")->text(), "30");
    child<QComboBox>(&d, "combo1570")->setCurrentIndex(1);
    EXPECT_EQ(child<QLineEdit>(&d, "edit1000")->text(), "15");
    EXPECT_EQ(child<QLineEdit>(&d, "edit1001")->text(), "40");
}

TEST_F(LipCutoutDialogTest, OnACuttingOutlineTheCutBoxStandsTheOtherWay)
{
    CDialogCreateLipCutout d(values, true, fits_side);
    // With true as the second argument a checked box goes with +10, where the first test's checked
    // box gave -10.
    EXPECT_TRUE(child<QCheckBox>(&d, "check1882")->isChecked());
    EXPECT_DOUBLE_EQ(values.length, 10.0);
    // The stored flag stays false although the box is checked, so what is kept follows the
    // length's direction and not the look of the box.
    d.accept();
    EXPECT_FALSE(COptionsHolder::GetDesigner().m_blnCreateFlatFlipLength);
}

TEST_F(LipCutoutDialogTest, OkIsOffForValuesThatDoNotBuildAndTextsThatAreNoNumbers)
{
    CDialogCreateLipCutout d(values, false, fits_side);
    child<QLineEdit>(&d, "edit1001")->setText("80");  // 20 + 80: no width left
    EXPECT_FALSE(d.is_ok_enabled());
    // A number followed by other characters counts as no number; the leading 3 is not taken.
    child<QLineEdit>(&d, "edit1001")->setText("3x");
    EXPECT_FALSE(d.is_ok_enabled());
    child<QLineEdit>(&d, "edit1001")->setText("50");
    EXPECT_TRUE(d.is_ok_enabled());
}

TEST_F(LipCutoutDialogTest, OkKeepsTheValuesAsDesignerDefaultsAndCancelKeepsNothing)
{
    {
        // The inner block destroys the cancelled dialog before the second one opens on the same
        // values.
        CDialogCreateLipCutout d(values, false, fits_side);
        child<QLineEdit>(&d, "edit1003")->setText("12");
        d.reject();
    }
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblCreateFlatLength, 10.0);
    CDialogCreateLipCutout d(values, false, fits_side);
    child<QLineEdit>(&d, "edit1003")->setText("12");
    child<QLineEdit>(&d, "edit1000")->setText("25");
    d.accept();
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblCreateFlatLength, 12.0);
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblCreateFlat2DimensionsDim1, 25.0);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// Each arrow click steps a field by one unit and the tool's values follow;
// the length's down arrow stops short of nothing (1 stays 1), so a lip
// never gets a length of 0 from the spin.
TEST_F(LipCutoutDialogTest, SpinsStepByOneAndTheLengthStaysAboveNothing)
{
    CDialogCreateLipCutout d(values, false, fits_side);
    // The first spin moves distance1 from 20 to 21, the second moves distance2 from 30 to 29.
    child<dialogs::SpinArrows>(&d, "spin1033")->StepUp();
    EXPECT_DOUBLE_EQ(values.distance1, 21.0);
    child<dialogs::SpinArrows>(&d, "spin1034")->StepDown();
    EXPECT_DOUBLE_EQ(values.distance2, 29.0);
    QLineEdit* length = child<QLineEdit>(&d, "edit1003");
    length->setText("1");
    auto* length_spin = child<dialogs::SpinArrows>(&d, "spin1032");
    length_spin->StepDown();
    EXPECT_EQ(length->text(), "1");
    EXPECT_DOUBLE_EQ(values.length, 1.0);
    length_spin->StepUp();
    EXPECT_DOUBLE_EQ(values.length, 2.0);
    // No number, no step.
    length->setText("x");
    length_spin->StepUp();
    EXPECT_EQ(length->text(), "x");
}

}  // namespace
