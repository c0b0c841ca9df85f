/*
 * Drives the contour, bend and thickness settings dialogs of the GEO export without showing them,
 * and checks the file names proposed for an export. Each dialog test fills the public m_ members,
 * calls OnInitDialog to carry them into the widgets, works the widgets, and reads the members
 * again after accept has carried the choices back. The members therefore have to be set before
 * OnInitDialog. The file name test needs no dialog and compares plain strings.
 */
#include "dialogs/export_common/export_color_combo_box.h"
#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/export_geo/dialog_bend_settings.h"
#include "dialogs/export_geo/dialog_contour_settings.h"
#include "dialogs/export_geo/dialog_enter_thickness.h"
#include "dialogs/export_geo/geo_colour_lists.h"
#include "dialogs/export_geo/geo_file_name.h"
#include "qt_test_application.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace dialogs;

// TestApplication is a base, not a member, so that it is constructed before the dialog a derived
// fixture holds and destroyed after it: Qt widgets need an application object for their whole
// life.
class GeoSettingsDialogs : public ::testing::Test, protected TestApplication {};

TEST_F(GeoSettingsDialogs, ColourCodesAndListEntries)
{
    CDialogContourSettings dialog;
    dialog.m_intContourLineColor = 1;
    dialog.m_intContourLineType = 3;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.colour_list()->currentText().toStdString(), "White");
    EXPECT_EQ(dialog.line_type_list()->currentText().toStdString(), "Dot-and-Dash");
    struct Case {
        const char* entry;
        int code;
    };
    // Each case goes both ways: entry to code through accept, code to entry through
    // select_geo_colour. A code is not a list index; in the bend dialog below, index 0 gives code
    // 2.
    for (const Case c : {Case{"Red", 2}, {"Black", 0}, {"White", 1}, {"Magenta", 7}, {"Green", 4}}) {
        dialog.colour_list()->setCurrentIndex(dialog.colour_list()->findText(c.entry));
        dialog.accept();
        EXPECT_EQ(dialog.m_intContourLineColor, c.code) << c.entry;
        select_geo_colour(*dialog.colour_list(), c.code);
        EXPECT_EQ(dialog.colour_list()->currentText().toStdString(), c.entry);
    }
    // A negative code selects nothing, and nothing selected keeps the code.
    select_geo_colour(*dialog.colour_list(), -1);
    EXPECT_EQ(dialog.colour_list()->currentIndex(), -1);
    dialog.m_intContourLineColor = 5;
    dialog.accept();
    EXPECT_EQ(dialog.m_intContourLineColor, 5);
}

class BendSettingsDialog : public GeoSettingsDialogs {
protected:
    // The snap of 1.0 is the step of the spin arrows, so a StepUp or StepDown that is allowed
    // moves the angle by exactly 1.
    void open(double pre_angle)
    {
        dialog_.m_dblPreAngleForHemBend = pre_angle;
        dialog_.m_dblPreAngleForHemBendSnap = 1.0;
        dialog_.OnInitDialog();
    }
    std::string shown() const { return dialog_.pre_angle_edit()->text().toStdString(); }
    CDialogBendSettings dialog_;
};

TEST_F(BendSettingsDialog, PreAngleSpinStaysBelow180)
{
    open(179.5);
    EXPECT_EQ(shown(), "179.5");
    // 179.5 + 1 = 180.5 would pass the limit, so the step is dropped whole and the text stays,
    // where clamping would have changed it.
    dialog_.pre_angle_spin()->StepUp();
    EXPECT_EQ(shown(), "179.5");
    dialog_.pre_angle_spin()->StepDown();
    EXPECT_EQ(shown(), "178.5");
    EXPECT_TRUE(dialog_.ok_button()->isEnabled());
}

TEST_F(BendSettingsDialog, PreAngleSpinStaysAtOrAboveZero)
{
    open(0.5);
    // 0.5 - 1 is negative, so this step is dropped too and the field does not fall to 0.
    dialog_.pre_angle_spin()->StepDown();
    EXPECT_EQ(shown(), "0.5");
    dialog_.pre_angle_spin()->StepUp();
    EXPECT_EQ(shown(), "1.5");
    struct Case {
        const char* text;
        bool ok;
        bool spin;
    };
    // The spin arrows need only a text that reads as a number, while OK also needs 0 <= angle <
    // 180. So "180" and "-1" turn off OK alone, and "abc" or an empty text turns off both. A comma
    // is taken as the decimal sign: "179,9" is 179.9 and still in range.
    for (const Case c : {Case{"0", true, true},
                         {"180", false, true},
                         {"-1", false, true},
                         {"179,9", true, true},
                         {"abc", false, false},
                         {"", false, false}}) {
        dialog_.pre_angle_edit()->setText(c.text);
        EXPECT_EQ(dialog_.ok_button()->isEnabled(), c.ok) << c.text;
        EXPECT_EQ(dialog_.pre_angle_spin()->isEnabled(), c.spin) << c.text;
    }
}

TEST_F(BendSettingsDialog, OkReadsEverythingBackAndCarriesTheZBendValues)
{
    // The two Z bend values are set before opening and no widget is touched for them here; accept
    // has to leave them as they were.
    dialog_.m_blnCheckZBend = false;
    dialog_.m_dblThicknessFactorForZBend = 4.5;
    dialog_.m_intBendLineUpColor = 1;
    open(30);
    EXPECT_EQ(dialog_.up_colours()->currentText().toStdString(), "White");
    EXPECT_EQ(dialog_.down_colours()->currentText().toStdString(), "Green");
    EXPECT_EQ(dialog_.down_line_types()->currentText().toStdString(), "Dashed");
    dialog_.pre_angle_edit()->setText("45");
    // The colour list translates its index (0 becomes code 2), whereas index 2 of the line types
    // comes back as 2.
    dialog_.down_colours()->setCurrentIndex(0);
    dialog_.up_line_types()->setCurrentIndex(2);
    dialog_.accept();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_EQ(dialog_.m_dblPreAngleForHemBend, 45.0);
    EXPECT_EQ(dialog_.m_intBendLineDownColor, 2);
    EXPECT_EQ(dialog_.m_intBendLineUpLineType, 2);
    EXPECT_EQ(dialog_.m_intBendLineUpColor, 1);
    EXPECT_FALSE(dialog_.m_blnCheckZBend);
    EXPECT_EQ(dialog_.m_dblThicknessFactorForZBend, 4.5);
}

TEST_F(GeoSettingsDialogs, EnterThicknessListsAndChecks)
{
    CDialogEnterThickness dialog;
    dialog.m_thicknesses = {2.0, 3.0};
    dialog.m_dblThickness = 3.0;
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.thickness_list()->count(), 2);
    EXPECT_EQ(dialog.thickness_list()->itemText(0).toStdString(), "2");
    EXPECT_EQ(dialog.thickness_list()->itemText(1).toStdString(), "3");
    // The list opens on its first entry although m_dblThickness is 3, the second one: the preset
    // value does not choose the entry.
    EXPECT_EQ(dialog.thickness_list()->currentIndex(), 0);
    EXPECT_TRUE(dialog.ok_button()->isEnabled());
    // The thickness must be a number above zero; 0 itself is refused.
    for (const char* refused : {"0", "-1", "", "x"}) {
        dialog.thickness_list()->setEditText(refused);
        EXPECT_FALSE(dialog.ok_button()->isEnabled()) << refused;
    }
    dialog.thickness_list()->setEditText("2,5");
    EXPECT_TRUE(dialog.ok_button()->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.m_dblThickness, 2.5);
}

TEST(GeoFileName, Proposals)
{
    // The folder is taken from the first argument and the name from the second, with .geo added.
    EXPECT_EQ(propose_geo_file_name("C:\\a\\b.geo", "Part1", "doc.krv"), "C:\\a\\Part1.geo");
    EXPECT_EQ(propose_geo_file_name("/home/u/out/b.geo", "Part1", "doc.krv"), "/home/u/out/Part1.geo");
    EXPECT_EQ(propose_geo_file_name("b", "Part1", "doc.krv"), "Part1.geo");
    EXPECT_EQ(propose_geo_file_name("", "", "doc.krv"), "doc.geo");
    // With an empty second argument the name comes from the third and the folder is dropped. Just
    // the last extension is cut, so "model.v2.krv" keeps its ".v2".
    EXPECT_EQ(propose_geo_file_name("C:\\a\\b.geo", "", "model.v2.krv"), "model.v2.geo");
    EXPECT_EQ(propose_geo_file_name("b.geo", "Part1", ""), "Part1.geo");
    // A leading dot does not begin an extension, so ".krv" is kept whole as the name.
    EXPECT_EQ(propose_geo_file_name("", "", ".krv"), ".krv.geo");
}

}  // namespace
