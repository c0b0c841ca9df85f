#include "dialogs/export_common/dialog_curve_conversion_settings.h"
#include "dialogs/export_common/export_color_combo_box.h"
#include "dialogs/export_common/spin_arrows.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using dialogs::CDialogCurveConversionSettings;
using dialogs::CExportColorComboBox;

class ExportCommonDialogs : public ::testing::Test, protected TestApplication {
protected:
    services::ScopedTestProfile profile_;
};

TEST_F(ExportCommonDialogs, ColourListOffersWhiteOnlyForItsOwner)
{
    // A value left in the profile by an export that crashed changes nothing.
    services::SettingsProfile::current().set_int("Export GEO", "m_blnExportGeoIsActive", 1);
    CExportColorComboBox plain(false);
    ASSERT_EQ(plain.count(), 7);
    EXPECT_EQ(plain.itemText(0).toStdString(), "Red");
    EXPECT_EQ(plain.itemText(6).toStdString(), "Black");
    EXPECT_EQ(plain.itemData(6).value<QColor>(), QColor(0, 0, 0));
    EXPECT_EQ(plain.itemData(3).value<QColor>(), QColor(0, 255, 255));
    CExportColorComboBox with_white(true);
    ASSERT_EQ(with_white.count(), 8);
    EXPECT_EQ(with_white.itemText(7).toStdString(), "White");
    EXPECT_EQ(with_white.itemData(7).value<QColor>(), QColor(255, 255, 255));
}

class CurveConversionDialog : public ExportCommonDialogs {
protected:
    CurveConversionDialog() { dialog_.OnInitDialog(); }
    CDialogCurveConversionSettings dialog_;
};

TEST_F(CurveConversionDialog, ArcsMustBeAMultipleOfFourFromFour)
{
    EXPECT_EQ(dialog_.arcs_edit()->text().toStdString(), "32");
    EXPECT_EQ(dialog_.tolerance_edit()->text().toStdString(), "0.05");
    EXPECT_TRUE(dialog_.ok_button()->isEnabled());
    for (const auto& [text, ok] :
         {std::pair{"30", false}, {"32", true}, {"0", false}, {"2", false}, {"4", true}, {"", false}, {"8x", false}}) {
        dialog_.arcs_edit()->setText(text);
        EXPECT_EQ(dialog_.ok_button()->isEnabled(), ok) << text;
    }
}

TEST_F(CurveConversionDialog, AsLinesKeepsTheRadiusOnOk)
{
    dialog_.radius_edit()->setText("500");
    dialog_.as_lines()->click();
    EXPECT_FALSE(dialog_.radius_edit()->isEnabled());
    dialog_.radius_edit()->setText("");  // ignored while disabled
    EXPECT_TRUE(dialog_.ok_button()->isEnabled());
    dialog_.accept();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_EQ(dialog_.m_intSplineConversion, 1);
    EXPECT_EQ(dialog_.m_dblMaxArcRadius, 99999.0);
}

TEST_F(CurveConversionDialog, ToleranceSpinsDownToZeroNotBelow)
{
    dialog_.m_dblSplineToleranceStep = 0.05;
    dialog_.tolerance_spin()->StepDown();
    EXPECT_EQ(dialog_.tolerance_edit()->text().toStdString(), "0");
    dialog_.tolerance_spin()->StepDown();
    EXPECT_EQ(dialog_.tolerance_edit()->text().toStdString(), "0");
    EXPECT_FALSE(dialog_.ok_button()->isEnabled());
    dialog_.tolerance_spin()->StepUp();
    EXPECT_EQ(dialog_.tolerance_edit()->text().toStdString(), "0.05");
    dialog_.arcs_spin()->StepUp();
    EXPECT_EQ(dialog_.arcs_edit()->text().toStdString(), "33");
}

TEST_F(CurveConversionDialog, OkTakesTheEditedValues)
{
    dialog_.arcs_edit()->setText("16");
    dialog_.points_edit()->setText("20");
    dialog_.tolerance_edit()->setText("0,1");
    dialog_.accept();
    EXPECT_EQ(dialog_.m_intEllipseArcs, 16);
    EXPECT_EQ(dialog_.m_intSplineControlPoints, 20);
    EXPECT_EQ(dialog_.m_dblSplineTolerance, 0.1);
    EXPECT_EQ(dialog_.m_intSplineConversion, 2);
}

}  // namespace
