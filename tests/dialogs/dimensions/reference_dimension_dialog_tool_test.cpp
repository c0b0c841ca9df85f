// The Reference Dimension dialog and its tool: the defined plane, the pick
// and drive checks, the calls the tool makes, and the spin steps the labels
// edit.

#include "reference_dimension_dialog_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>

#include "platform/services/settings_profile.h"

namespace {

using namespace dimensions;
using namespace reference_dimension_dialog_test;
using ReferenceDimensionTool = DialogTest;

// Works the dialog through its child widgets and public calls, then reads the outcome from its
// getters, the widgets' text and state, and the list of calls recorded by the fixture's tool.
// Whatever the dialog should find at the start, such as the tool's defined plane, is set before
// open(). After that, control runs both ways: widget clicks reach the tool, and the tool-side
// setters change the dialog. Visibility matters throughout, because the setters and the pick
// checks behave differently once the dialog is hidden.
TEST_F(ReferenceDimensionTool, DefinedTakesTheOffsetOfTheToolsShownPlane)
{
    reference_dimension* d = horizontal();
    reference_dimension_coordinat_system* defined = d->get_Plane();
    defined->set_Offset(12.5);
    defined->set_ShowDisplayObjects(true);
    tool.defined = defined;
    // The plane is already in the tool at this point, so the click on "location_defined" has one
    // to read. Its offset of 12.5 then shows up twice, as text in the edit and as the number from
    // GetLocationOffset().
    auto& dialog = open();
    child<QPushButton>("new").click();
    child<QRadioButton>("location_defined").click();
    EXPECT_EQ(child<QLineEdit>("offset").text(), "12.5");
    EXPECT_DOUBLE_EQ(dialog.GetLocationOffset(), 12.5);
    EXPECT_EQ(dialog.GetLocationKind(), plane_by_snap_points);
    EXPECT_FALSE(dialog.IsPickPlane()) << "the plane is known";
}

TEST_F(ReferenceDimensionTool, DefinedWithoutAShownPlaneAsksForOne)
{
    auto& dialog = open();
    child<QPushButton>("new").click();
    child<QRadioButton>("location_defined").click();
    EXPECT_TRUE(dialog.IsPickPlane());
    // Drops the calls recorded while opening and while choosing the defined location, so front()
    // below is the first call caused by the click on "location_xy".
    tool.calls.clear();
    child<QRadioButton>("location_xy").click();
    EXPECT_FALSE(dialog.IsPickPlane()) << "another plane ends the pick";
    // An ASSERT rather than an EXPECT, because front() on an empty list is undefined.
    ASSERT_FALSE(tool.calls.empty());
    EXPECT_EQ(tool.calls.front(), "highlight_Picks(false)");
}

TEST_F(ReferenceDimensionTool, TheToolsCallsSetTheChecksOnlyWhileShown)
{
    auto& dialog = open();
    dialog.SetPickOffset(true);
    EXPECT_TRUE(dialog.IsPickOffset());
    dialog.SetNewDimension(true, false);
    EXPECT_TRUE(dialog.IsNewDimension());
    dialog.hide();
    // The check was true just before hide(), so the false comes from the dialog being hidden and
    // not from a setter.
    EXPECT_FALSE(dialog.IsNewDimension()) << "a hidden dialog picks nothing";
    // Called while hidden on purpose: the true set earlier must outlast both this call and the
    // next show(). A caller that wants to change the check has to show the dialog first.
    dialog.SetPickOffset(false);
    dialog.show();
    EXPECT_TRUE(dialog.IsPickOffset()) << "the hidden dialog took no change";
}

TEST_F(ReferenceDimensionTool, TheToolTurnsOnlyHorizontalOrVertical)
{
    auto& dialog = open();
    dialog.SetDimensionType(vertical_dimension);
    EXPECT_EQ(dialog.DimensionType(), vertical_dimension);
    EXPECT_TRUE(type_button(vertical_dimension).isChecked());
    // Vertical may still become aligned. It is the current type that blocks a change, not the
    // requested one: once aligned is set, the request for horizontal below is dropped without an
    // error.
    dialog.SetDimensionType(aligned_dimension);
    EXPECT_EQ(dialog.DimensionType(), aligned_dimension);
    dialog.SetDimensionType(horizontal_dimension);
    EXPECT_EQ(dialog.DimensionType(), aligned_dimension) << "an aligned type is never changed this way";
}

TEST_F(ReferenceDimensionTool, PromptsAndDisplayConfiguration)
{
    auto& dialog = open();
    auto& prompt = child<QLabel>("prompt");
    // The empty text comes last, after a prompt has been shown, so code 4 has to clear the label
    // and not merely leave it empty.
    for (const auto& [code, text] : std::vector<std::pair<int, const char*>>{
             {1, "Select sketch"}, {2, "Select dimension"}, {3, "Parameter selected"}, {4, ""}}) {
        dialog.SetSelectionPrompt(code);
        EXPECT_EQ(prompt.text(), text) << code;
    }
    // 2 + 128 = 130. The sum must come back whole from DisplayConfig(), and the profile must hold
    // it while the dialog is still open, with no hide or close in between.
    dialog.SetDisplayConfig(2 + 128);
    EXPECT_TRUE(child<QCheckBox>("start_and_end").isChecked());
    EXPECT_EQ(dialog.DisplayConfig(), 130);
    EXPECT_EQ(
        services::SettingsProfile::current().get_int("DialogReferenceDimension", "m_intDimensionDisplayConfig", 0),
        130);
}

TEST_F(ReferenceDimensionTool, DriveParameterShowsItsTipOnce)
{
    reference_dimension* d = horizontal();
    auto& dialog = open();
    dialog.SetDimension(d);
    auto& drive = child<QPushButton>("drive_parameter");
    // QPushButton::click() does nothing on a disabled button, so without this check a missing
    // dimension would only show as confusing failures further down.
    ASSERT_TRUE(drive.isEnabled());
    drive.click();
    EXPECT_TRUE(dialog.IsDriveParameter());
    ASSERT_EQ(messages->message_box_count(), 1u);
    // rfind with start position 0 can match only at the beginning, which makes this a "starts
    // with" test: the message may go on after these two sentences.
    EXPECT_EQ(
        messages->message_boxes()[0].text.rfind("Select dimension to drive.\nClick features to display dimensions.", 0),
        0u);
    EXPECT_EQ(child<QLabel>("prompt").text(), "Select sketch");
}

TEST_F(ReferenceDimensionTool, ShowingForgetsTheCurrentDimension)
{
    reference_dimension* d = horizontal();
    auto& dialog = open();
    dialog.SetDimension(d);
    dialog.hide();
    dialog.show();
    // The dimension handed over before hide() is gone after the next show(), so a caller that
    // still needs it has to call SetDimension() again.
    EXPECT_EQ(dialog.CurrentDimension(), nullptr);
}

TEST_F(ReferenceDimensionTool, TheOffsetLabelEditsTheSpinStep)
{
    open();
    auto& label = child<QLabel>("offset_label");
    // Queued before the label is clicked, because the click opens a modal dialog and sendEvent()
    // below does not return until that closes. The timer fires inside the modal's own event loop,
    // where it can fill in the value and end the dialog.
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        auto* edit = modal->findChild<QLineEdit*>("value");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "1") << "the step shown with its zeros trimmed";
        edit->setText("0.25");
        // Return ends the modal with the new value. The event can live on the stack because
        // sendEvent() delivers it at once and takes no ownership, unlike postEvent().
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
    });
    const QPointF at(2, 2);
    // A release alone is enough to open the step editor, with no press before it. The button is
    // named as the cause, while the set of buttons still held is empty.
    QMouseEvent release(QEvent::MouseButtonRelease, at, label.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&label, &release);
    EXPECT_DOUBLE_EQ(dialog_->Settings().m_dblLocationOffsetSnap, 0.25);
    child<QLineEdit>("offset").setText("2");
    // The new step is used at once: 2 + 0.25 = 2.25, where the former step of 1 would have given
    // 3.
    child<dialogs::SpinArrows>("offset_spin").StepUp();
    EXPECT_EQ(child<QLineEdit>("offset").text(), "2.25");
}

}  // namespace
