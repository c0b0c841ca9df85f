// The Lines and Text, Dimension and Punch Table, and punch prefix and
// suffix dialogs: their enable rules, what OK stores and that Cancel
// changes nothing.

#include "dialogs/export_common/export_color_combo_box.h"
#include "dialogs/export_dxf/dialog_dimension_punch_table_settings.h"
#include "dialogs/export_dxf/dialog_lines_and_text_settings.h"
#include "dialogs/export_dxf/dialog_punch_texts.h"
#include "options/options_general.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using namespace dialogs;

// Works the three settings dialogs through their widgets and reads the outcome from their public
// fields. The two larger dialogs are never shown: a test calls OnInitDialog, changes widgets, then
// calls accept or reject. The Lines and Text dialog holds a copy in m_values and a pointer to the
// live settings; three switches write to the live settings at once, while layers and colours reach
// m_values on accept. The punch text dialogs run in a real exec loop, because their close box is
// part of what is tested.
ExportDxfSettings default_settings()
{
    ExportDxfSettings s;
    s.set_defaults(options::units_millimeters);
    return s;
}

// TestApplication is a base class so that it is built before the dialog_ member, since Qt widgets
// need an application object first. The profile and the message recorder are declared ahead of
// dialog_ and therefore outlive it. The dialog keeps a pointer to live_, so a change to live_ in a
// test body is seen by the dialog, whereas m_values is a copy taken in the constructor.
class LinesAndTextDialog : public ::testing::Test, private TestApplication {
protected:
    LinesAndTextDialog()
    {
        live_ = default_settings();
        live_.m_blnIncludeBoundingBox = true;
        dialog_.m_values = live_;
        dialog_.m_pLive = &live_;
        dialog_.on_live_change = [this] { ++live_changes_; };
    }
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    ExportDxfSettings live_;
    CDialogLinesAndTextSettings dialog_;
    int live_changes_ = 0;
};

TEST_F(LinesAndTextDialog, CancelPutsTheThreeDirectSwitchesBack)
{
    const ExportDxfSettings before = live_;
    dialog_.OnInitDialog();
    dialog_.box_only()->setChecked(true);
    dialog_.extend_lines()->setChecked(true);
    // setChecked emits a signal only when the state changes, so the default is negated to force a
    // real toggle.
    dialog_.along_bend_line()->setChecked(!before.m_blnPlaceTextAlongBendLine);
    EXPECT_TRUE(live_.m_blnBoundingBoxOnly) << "the preview follows at once";
    EXPECT_TRUE(live_.m_blnExtendBendLines);
    EXPECT_EQ(live_.m_blnAlignTextWithLine, !before.m_blnPlaceTextAlongBendLine);
    dialog_.reject();
    // The whole struct is compared, so a field other than the three switches that reject left
    // altered would fail here too.
    EXPECT_EQ(live_, before);
    EXPECT_GE(live_changes_, 4) << "three toggles and the return";
}

TEST_F(LinesAndTextDialog, OkKeepsTheDirectSwitchesAndStoresTheGroups)
{
    dialog_.OnInitDialog();
    dialog_.extend_lines()->setChecked(true);
    dialog_.layer(CDialogLinesAndTextSettings::outer_contour)->setText("OUTLINE");
    dialog_.colour(CDialogLinesAndTextSettings::radius)->setCurrentIndex(2);
    dialog_.accept();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_TRUE(live_.m_blnExtendBendLines);
    EXPECT_TRUE(dialog_.m_values.m_blnExtendBendLines) << "taking the copy back keeps the switch";
    EXPECT_EQ(dialog_.m_values.m_strContourLayer, "OUTLINE");
    // Colour numbers are stored one higher than the row in the list: index 2 becomes 3.
    EXPECT_EQ(dialog_.m_values.m_intRadiusColor, 3);
    EXPECT_TRUE(dialog_.m_blnChanged);
}

TEST_F(LinesAndTextDialog, EnableRules)
{
    dialog_.OnInitDialog();
    QPushButton* ok = dialog_.ok_button();
    EXPECT_TRUE(ok->isEnabled());
    // Extending the bend lines clears and disables the markers.
    dialog_.markers()->setChecked(true);
    dialog_.extend_lines()->setChecked(true);
    EXPECT_FALSE(dialog_.markers()->isChecked());
    EXPECT_FALSE(dialog_.markers()->isEnabled());
    // Number of lines: 2 refused, 3 accepted.
    dialog_.circles_as_lines()->setChecked(true);
    dialog_.circle_lines()->setText("2");
    EXPECT_FALSE(ok->isEnabled());
    dialog_.circle_lines()->setText("3");
    EXPECT_TRUE(ok->isEnabled());
    // Layer names: 31 characters pass, 32 do not; a full stop does not.
    QLineEdit* layer = dialog_.layer(CDialogLinesAndTextSettings::inner_contour);
    layer->setText(QString(31, 'A'));
    EXPECT_TRUE(ok->isEnabled());
    layer->setText(QString(32, 'A'));
    EXPECT_FALSE(ok->isEnabled());
    layer->setText("KV.INNER");
    EXPECT_FALSE(ok->isEnabled());
    // Puts a valid name back, so that from here on the OK button depends on the up text alone.
    layer->setText("KV_INNER");
    // A text that would read back as a preset header.
    dialog_.up_text()->setText("$$X$$");
    EXPECT_FALSE(ok->isEnabled());
    // C2 B0 is the degree sign in UTF-8, which QString decodes from a char literal. The space
    // after it ends the hex escape.
    dialog_.up_text()->setText("<>\xC2\xB0 Up");
    EXPECT_TRUE(ok->isEnabled());
    // "Bounding box only" greys the circle conversion.
    dialog_.box_only()->setChecked(true);
    EXPECT_FALSE(dialog_.circles_as_lines()->isEnabled());
    EXPECT_FALSE(dialog_.circle_lines()->isEnabled());
}

TEST_F(LinesAndTextDialog, GroupsTheDrawingLeavesOutAreGreyAndNotStored)
{
    // Set before OnInitDialog and only in the live settings; m_values keeps the copy the
    // constructor made.
    live_.m_blnIncludeBendLines = false;
    dialog_.OnInitDialog();
    for (int kind : {CDialogLinesAndTextSettings::bend_up, CDialogLinesAndTextSettings::bend_down}) {
        EXPECT_FALSE(dialog_.layer(kind)->isEnabled());
        EXPECT_EQ(dialog_.colour(kind)->currentIndex(), 6) << "shown black";
    }
    EXPECT_FALSE(dialog_.up_text()->isEnabled());
    dialog_.accept();
    // Black is only what the grey group displays. If accept stored index 6 as a colour, an export
    // without bend lines would overwrite the user's bend colours.
    EXPECT_EQ(dialog_.m_values.m_intBendUpColor, live_.m_intBendUpColor);
    EXPECT_EQ(dialog_.m_values.m_intBendAngleColor, live_.m_intBendAngleColor);
}

TEST_F(LinesAndTextDialog, OnlyTheTenthRefusedLayerNameTellsWhy)
{
    dialog_.OnInitDialog();
    QLineEdit* layer = dialog_.layer(CDialogLinesAndTextSettings::outer_contour);
    // The space makes each name invalid, and the growing run of C makes each text differ from the
    // last ("A BC", "A BCC"). Setting the same text again would emit no change and so would not
    // count as a refusal.
    for (int i = 1; i <= 9; ++i)
        layer->setText(QString("A B") + QString(i, 'C'));
    EXPECT_EQ(messages_->message_box_count(), 0u);
    layer->setText("A B!");
    ASSERT_EQ(messages_->message_box_count(), 1u);
    // rfind with position 0 looks only at the start, so the result 0 means the message begins with
    // this sentence.
    EXPECT_EQ(messages_->message_boxes()[0].text.rfind("Invalid characters in layer name.", 0), 0u);
}

// This dialog has no live settings behind it: the tests fill m_values before OnInitDialog and read
// the results from the same struct.
class DimensionDialog : public ::testing::Test, private TestApplication {
protected:
    DimensionDialog() { dialog_.m_values = default_settings(); }
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    CDialogDimensionPunchTableSettings dialog_;
};

TEST_F(DimensionDialog, RangesKeepTheDialogOpenWithTheMessage)
{
    dialog_.OnInitDialog();
    struct Case {
        QLineEdit* edit;
        const char* refused;
        const char* accepted;
    };
    // Each row pairs a value accept must refuse with one it must take. Offset and length sit close
    // to their limits: 0 against 0.0001, and 1000000 against 999999.
    const Case cases[] = {
        {dialog_.offset(), "0", "0.0001"},
        {dialog_.width_factor(4), "0", "2"},
        {dialog_.max_rows(), "0", "1"},
        {dialog_.max_length(), "1000000", "999999"},
    };
    for (const Case& c : cases) {
        const QString before = c.edit->text();
        c.edit->setText(c.refused);
        // Clears the result, so that the check after accept speaks for this round only.
        dialog_.setResult(0);
        dialog_.accept();
        EXPECT_NE(dialog_.result(), QDialog::Accepted) << c.refused;
        // Leaves the field valid, so the next case fails because of its own field and the accept
        // after the loop can succeed.
        c.edit->setText(c.accepted);
    }
    // One message for each refused value; the accepted values add none.
    EXPECT_EQ(messages_->message_box_count(), 4u);
    dialog_.accept();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog_.m_values.m_dblDimensionOffset, 0.0001);
    EXPECT_EQ(dialog_.m_values.m_intPunchTableMaxRows, 1);
}

TEST_F(DimensionDialog, EmptyTitlesKeepItOpenAndTitlesStopAt128)
{
    dialog_.OnInitDialog();
    dialog_.title(4)->setText("");
    dialog_.accept();
    EXPECT_NE(dialog_.result(), QDialog::Accepted);
    EXPECT_EQ(messages_->message_box_count(), 0u) << "silently";
    // A line edit with a maximum length cuts the text passed to setText, so 200 characters become
    // 128 without any message.
    dialog_.title(4)->setText(QString(200, 'a'));
    dialog_.title(0)->setText(QString(200, 'p'));
    EXPECT_EQ(dialog_.title(4)->text().size(), 128);
    EXPECT_EQ(dialog_.title(0)->text().size(), 200) << "the position title has no limit";
}

TEST_F(DimensionDialog, SwitchesAndTableModes)
{
    dialog_.OnInitDialog();
    dialog_.outer_only()->setChecked(true);
    EXPECT_FALSE(dialog_.outside()->isEnabled());
    dialog_.length_mode(2)->click();  // All rows
    // The mode reaches m_values on the click itself, before any accept. The stored number is the
    // dialog's own code for the mode, not the index of the button.
    EXPECT_EQ(dialog_.m_values.m_intPunchTableLengthMode, 30);
    EXPECT_FALSE(dialog_.max_length()->isEnabled());
    EXPECT_FALSE(dialog_.max_rows()->isEnabled());
    dialog_.length_mode(1)->click();
    EXPECT_TRUE(dialog_.max_rows()->isEnabled());
    dialog_.origin_marker()->setChecked(false);
    EXPECT_FALSE(dialog_.marker_size()->isEnabled());
}

// There is no fixture here, so the application has to be ensured before the first dialog is built.
// Each block has its own dialog, so no text carries over to the next.
TEST(PunchTexts, OkTakesCancelDiscardsAndThePrefixCloseBoxKeeps)
{
    ensure_test_application();
    {
        CDialogPrefixForPunch prefix;
        prefix.m_strPrefixCircular = "D";
        // exec blocks until the dialog closes, so the user's actions are queued first and run once
        // its event loop starts. The lambda may capture by reference because exec returns before
        // the dialog leaves its scope.
        QTimer::singleShot(0, &prefix, [&] {
            prefix.field(0)->setText("DIA ");
            prefix.close();
        });
        prefix.exec();
        EXPECT_EQ(prefix.m_strPrefixCircular, "DIA ") << "the close box counts as OK";
    }
    {
        CDialogSuffix suffix;
        suffix.m_strSuffixPopUp = "Up";
        QTimer::singleShot(0, &suffix, [&] {
            suffix.field(1)->setText("U");
            suffix.close();
        });
        suffix.exec();
        // The typed "U" is dropped and the field keeps what it held before exec, the opposite of
        // the prefix dialog above.
        EXPECT_EQ(suffix.m_strSuffixPopUp, "Up") << "the close box counts as Cancel";
    }
    {
        CDialogSuffix suffix;
        QTimer::singleShot(0, &suffix, [&] {
            suffix.field(3)->setText("");
            suffix.field(2)->setText("$$In$$");
            // EXPECT carries on after a failure. An ASSERT would return from the lambda before
            // accept, and exec would then wait forever.
            EXPECT_FALSE(suffix.ok_button()->isEnabled());
            suffix.field(2)->setText("Inside");
            suffix.accept();
        });
        EXPECT_EQ(suffix.exec(), QDialog::Accepted);
        EXPECT_EQ(suffix.m_strSuffixPolygonIn, "Inside");
        EXPECT_EQ(suffix.m_strSuffixPolygonOut, "") << "empty texts are accepted";
    }
}

}  // namespace
