// The frame of the pipe dialogs offscreen: it shows the stored values, stops
// OK at a field without a number, and only a built pipe ends it with the
// values stored.

#include "dialogs/pipes/pipe_parameter_dialog.h"
#include "qt_test_application.h"
#include "profile_file_bytes.h"
#include "recording_pipe_builders.h"

#include "platform/services/messages.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>


namespace pipe_dialogs {
namespace {

using testing::profile_bytes;

// Drives the dialog without an event loop: a test constructs it for one kind and unit system,
// types into fields looked up by their profile names and calls accept() or reject() itself. The
// outcome is then read from dialog.result(), from the calls kept by builders_ and from the message
// boxes kept by messages_. Dialogs within one test share the fixture's profile, so a second one
// shows what the first stored. The application base is constructed before the members and before a
// test body creates its first widget.
class PipeParameterDialogTest : public ::testing::Test, public TestApplication {
protected:
    // qobject_cast gives null both for a missing field and for one that is no line edit. A
    // function that returns a value cannot use ASSERT, so the failure is reported with the name
    // and the null is still returned.
    QLineEdit* edit(PipeParameterDialog& dialog, const char* name) {
        auto* found = qobject_cast<QLineEdit*>(dialog.field(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    testing::RecordingPipeBuilders builders_;
};

TEST_F(PipeParameterDialogTest, EveryKindOpensWithAFieldForEachEditValueShowingItsDefault) {
    for (const PipeKind& kind : pipe_kinds()) {
        PipeParameterDialog dialog(kind, PipeUnits::inches, builders_);
        for (const PipeValueSpec& spec : kind.values) {
            if (spec.name == "m_dblPipeConeCylinderTopAngle") {
                EXPECT_EQ(dialog.field(spec.name), nullptr);  // shown from the offsets, never typed
                continue;
            }
            // Values of other roles are not text fields: the split value of No07, for instance, is
            // reached as a button in the next test.
            if (spec.role == ValueRole::real || spec.role == ValueRole::count) {
                // The temporary string lives to the end of the full expression, so the pointer
                // stays valid during the call.
                auto* field = edit(dialog, std::string(spec.name).c_str());
                ASSERT_NE(field, nullptr);
                // Exact equality holds because the text must carry enough digits to parse back to
                // the same double, as "0.06" does for 0.06.
                EXPECT_EQ(field->text().toDouble(), spec.inch_default) << spec.name;
            }
        }
    }
}

TEST_F(PipeParameterDialogTest, OkWithTheDefaultsBuildsOnceStoresTheValuesAndEndsTheDialog) {
    PipeParameterDialog dialog(pipe_kind(PipeKindId::No07), PipeUnits::millimetres, builders_);
    edit(dialog, "m_dblPipeNo07Diameter")->setText("180");
    static_cast<QAbstractButton*>(dialog.field("m_intPipeNo07Split_90"))->click();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(builders_.calls.size(), 1u);
    // std::get throws if the argument holds another type, so these lines also pin the types handed
    // over, not just the values.
    EXPECT_EQ(std::get<double>(builders_.calls[0].arguments[0]), 180.0);
    EXPECT_EQ(std::get<int>(builders_.calls[0].arguments[5]), 5);
    // The second flag comes from the click on Split_90, the third is the 180 split, which is on by
    // default.
    EXPECT_EQ(std::get<std::vector<bool>>(builders_.calls[0].arguments[7]), (std::vector<bool>{false, true, true, false}));

    // Opened in inches on purpose: the inch default of the diameter is 20, so 180 can come only
    // from the profile.
    PipeParameterDialog reopened(pipe_kind(PipeKindId::No07), PipeUnits::inches, builders_);
    EXPECT_EQ(edit(reopened, "m_dblPipeNo07Diameter")->text(), "180");
    EXPECT_TRUE(static_cast<QAbstractButton*>(reopened.field("m_intPipeNo07Split_90"))->isChecked());
}

TEST_F(PipeParameterDialogTest, AFieldWithoutANumberStopsOkThereAndChangesNothing) {
    const std::string before = profile_bytes(profile_);
    PipeParameterDialog dialog(pipe_kind(PipeKindId::No07), PipeUnits::millimetres, builders_);
    edit(dialog, "m_dblPipeNo07Diameter")->setText("150");
    // Starts with digits, so a parser that stops at the first bad character would take it as 12.
    edit(dialog, "m_dblPipeNo07Radius")->setText("12x");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_EQ(messages_->message_boxes()[0].text, "Please enter a number.");
    EXPECT_TRUE(builders_.calls.empty());
    // The diameter field holds a valid 150 by now, yet the value is still the default 200: the
    // fields must all parse before one is taken over.
    EXPECT_EQ(dialog.values().real("m_dblPipeNo07Diameter"), 200.0);  // members not half filled
    EXPECT_EQ(profile_bytes(profile_), before);

    edit(dialog, "m_dblPipeNo07Radius")->setText("300");
    // The radius is valid now, so OK gets as far as the count, where a fraction is refused with a
    // message of its own.
    edit(dialog, "m_intPipeNo07NumOfBits")->setText("2.5");
    dialog.accept();
    ASSERT_EQ(messages_->message_box_count(), 2u);
    EXPECT_EQ(messages_->message_boxes()[1].text, "Please enter an integer.");
    EXPECT_TRUE(builders_.calls.empty());
}

TEST_F(PipeParameterDialogTest, CancelAfterChangesLeavesTheProfileAsItWas) {
    const std::string before = profile_bytes(profile_);
    PipeParameterDialog dialog(pipe_kind(PipeKindId::RecRec), PipeUnits::millimetres, builders_);
    edit(dialog, "m_dblPipeRecRecHeight")->setText("99");
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(builders_.calls.empty());
    EXPECT_EQ(profile_bytes(profile_), before);
}

TEST_F(PipeParameterDialogTest, SlantCutShowsTheMinorDiameterLiveAndNoneForARatioOfZero) {
    PipeParameterDialog dialog(pipe_kind(PipeKindId::No05), PipeUnits::millimetres, builders_);
    EXPECT_EQ(dialog.derived_text(), "400.00");
    // The minor diameter is the diameter divided by the ratio: 400 / 1.6 = 250, and further down
    // 120 / 1.6 = 75.
    edit(dialog, "m_dblPipeNo05MajorMinor")->setText("1.6");
    EXPECT_EQ(dialog.derived_text(), "250.00");
    edit(dialog, "m_dblPipeNo05Diameter")->setText("12.");  // not yet a number: d stays
    EXPECT_EQ(dialog.derived_text(), "250.00");
    edit(dialog, "m_dblPipeNo05Diameter")->setText("120");
    EXPECT_EQ(dialog.derived_text(), "75.00");
    edit(dialog, "m_dblPipeNo05MajorMinor")->setText("0");
    EXPECT_EQ(dialog.derived_text(), "");
    // The zero ratio is refused before a builder is called, with the text that a failed build also
    // gives.
    dialog.accept();
    EXPECT_EQ(messages_->message_boxes().at(0).text, "Can't create pipe with these values");
    EXPECT_TRUE(builders_.calls.empty());
}

TEST_F(PipeParameterDialogTest, ConeCylinderAngleFollowsTheOffsetsAndReachesTheBuilder) {
    PipeParameterDialog dialog(pipe_kind(PipeKindId::ConeCylinder), PipeUnits::millimetres, builders_);
    EXPECT_EQ(dialog.derived_text(), "45.00");
    edit(dialog, "m_dblPipeConeCylinderTopToCenterX")->setText("0");
    EXPECT_EQ(dialog.derived_text(), "0.00");
    // The angle is measured from the Y offset towards the X offset: X 0 gives 0, and Y 0 gives 90
    // instead of failing on a division.
    edit(dialog, "m_dblPipeConeCylinderTopToCenterX")->setText("300");
    edit(dialog, "m_dblPipeConeCylinderTopToCenterY")->setText("0");
    EXPECT_EQ(dialog.derived_text(), "90.00");
    edit(dialog, "m_dblPipeConeCylinderTopToCenterY")->setText("100");
    dialog.accept();
    ASSERT_EQ(builders_.calls.size(), 1u);
    // atan(300 / 100) in degrees. The tolerance is far below the two decimals of the shown text,
    // so the builder must get the computed angle and not the rounded one.
    EXPECT_NEAR(std::get<double>(builders_.calls[0].arguments[4]), 71.565051177077990, 1e-12);
}

}  // namespace
}  // namespace pipe_dialogs
