// The Relief panel as the user edits a flange's relief with it, on the
// tray of four flanges (a 100 x 60 x 2 plate, inner radius 2, each flange
// 30 long over its whole edge, relief "None", align "Outside") and on a
// plate with one flange 60 wide in the middle of its top edge whose relief
// has slots. Each Apply is one undo step that tells what its rebuild met,
// as a redo of that step tells it; values that make no relief (a gap of
// nothing or less, a size below 0, a cut as deep as the plate under it or
// deeper) are refused in one message before anything changes.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "dialogs/panels/relief_bar.h"
#include "flange_tray_fixture.h"
#include "named_child.h"
#include "qt_test_application.h"
#include "redo_tells.h"
#include "unfitting_fillet_strip.h"

namespace {

using flange_tray::first_setback;
using flange_tray::top;

// The panel's fields and list as the user types and picks them.
class ReliefPanelFields {
public:
    explicit ReliefPanelFields(dialogs::CReliefBar& panel) : panel_(panel) {}
    void type(const char* field, const char* text) { child<QLineEdit>(panel_, field).setText(text); }
    void align(int choice) { child<QComboBox>(panel_, "alignment").setCurrentIndex(choice); }
    void apply() { child<QPushButton>(panel_, "apply").click(); }

private:
    dialogs::CReliefBar& panel_;
};

class ReliefPanelOnTray : public TestApplication, public flange_tray::FlangeTray {
protected:
    ReliefPanelOnTray() { panel.Create(); }

    // What the last Apply showed in message boxes.
    std::vector<std::string> boxes_since(std::size_t count) const
    {
        const std::vector<std::string> all = harness.message_box_texts();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
    }

    dialogs::CReliefBar panel;
    ReliefPanelFields fields{panel};
};

// The top relief set 6 deep beside a strip whose fillet does not fit: the
// Apply tells the fillet's message, as each redo of its step does, and the
// walls beside it stand over their bends.
TEST_F(ReliefPanelOnTray, AnApplyTellsWhatItsRebuildMetAsItsRedoDoes)
{
    ASSERT_NO_FATAL_FAILURE(test_support::add_strip_with_unfitting_fillet(part));
    FlangeAngleTyped told;
    ScopedNeighbour<DialogsNeighbour> dialogs(&told);
    panel.SetFeature(made[top].relief);
    fields.align(relief_profile::distance);
    fields.type("depth", "6");
    const int markers = harness.undo_markers();
    fields.apply();
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_DOUBLE_EQ(made[top].relief->get_DoubleParameter(relief_profile::depth_id), 6.0);
    const std::vector<std::string> edit_told = told.told;
    EXPECT_EQ(edit_told, std::vector<std::string>{test_support::unfitting_fillet_text});
    expect_walls_over_bends("set 6 deep");
    test_support::expect_each_redo_tells(harness, told.told, edit_told);
}

// The top edge lies 56 above where the bottom relief set the plate's far
// side: a depth of 56 or more would cut the plate away under the flange.
TEST_F(ReliefPanelOnTray, ADepthAsDeepAsThePlateOrDeeperIsRefusedBeforeAnythingChanges)
{
    panel.SetFeature(made[top].relief);
    for (const char* typed : {"56", "57,5"}) {
        SCOPED_TRACE(typed);
        const Before before = before_edit();
        const std::size_t shown = harness.message_box_texts().size();
        fields.align(relief_profile::distance);
        fields.type("depth", typed);
        fields.apply();
        const std::string depth = std::string(typed) == "56" ? "56" : "57.5";
        EXPECT_EQ(boxes_since(shown),
                  std::vector<std::string>{
                      "The relief \"Relief 1\" of the flange with bend \"Bend 1\", set " + depth +
                      " deep, would cut the plate away: nothing of it would be left for the flange to stand on."});
        EXPECT_EQ(made[top].relief->get_Align(), relief_profile::outside);
        EXPECT_EQ(child<QComboBox>(panel, "alignment").currentIndex(), relief_profile::outside);
        expect_left_as_it_was(before);
    }
}

// A flange 60 wide in the middle of the top edge of a 100 x 60 plate, with
// a rectangular relief: gap 2, its slots 4 + 2 deep (align "Outside").
class ReliefPanelOnSlots : public TestApplication, public flange_tray::PlateTopEdge {
protected:
    ReliefPanelOnSlots()
    {
        flange_tray::ask_middle_flange_with_slots(request, flange_creation::relief_rectangular);
        made = flange_creation::apply(request);
        EXPECT_TRUE(made.ok) << made.why;
        panel.Create();
        panel.SetFeature(made.relief);
    }

    flange_creation::Result made;
    dialogs::CReliefBar panel;
    ReliefPanelFields fields{panel};
};

struct RefusedSize {
    const char* name;
    const char* field;
    const char* typed;
    const char* reason;
};

void PrintTo(const RefusedSize& c, std::ostream* out) { *out << c.name; }

class ReliefPanelRefusesASize : public ReliefPanelOnSlots, public ::testing::WithParamInterface<RefusedSize> {};

TEST_P(ReliefPanelRefusesASize, InOneMessageBeforeAnythingChanges)
{
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    const event_qvl* newest = harness.history()->get_LastAddedUndoEvent();
    fields.type(GetParam().field, GetParam().typed);
    fields.apply();
    EXPECT_EQ(harness.message_box_texts(), std::vector<std::string>{GetParam().reason});
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(harness.history()->get_LastAddedUndoEvent(), newest);
    EXPECT_EQ(harness.history()->get_FirstRedoEvent(), nullptr);
    EXPECT_TRUE(harness.model_text() == before);
    EXPECT_DOUBLE_EQ(made.relief->get_DoubleParameter(relief_profile::gap_id), 2.0);
    EXPECT_DOUBLE_EQ(made.relief->get_DoubleParameter(relief_profile::extra_depth_id), 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, ReliefPanelRefusesASize,
    ::testing::Values(
        RefusedSize{"GapOfNothing", "gap", "0", "Gap must be greater than 0, not 0."},
        RefusedSize{"GapBelowNothing", "gap", "-1", "Gap must be greater than 0, not -1."},
        RefusedSize{"GapLetters", "gap", "abc", "Gap must be a number, not \"abc\"."},
        RefusedSize{"GapEmpty", "gap", "", "Gap is empty: type a number."},
        RefusedSize{"ExtraDepthBelowNothing", "extra_depth", "-0,5", "Extra depth must be at least 0, not -0,5."},
        RefusedSize{"ExtraDepthHuge", "extra_depth", "1e308", "Extra depth must be at most 999999, not 1e308."},
        RefusedSize{"WidthOfNothing", "first", "0", "Width must be greater than 0, not 0."},
        RefusedSize{"WidthBelowNothing", "first", "-60", "Width must be greater than 0, not -60."},
        RefusedSize{"SlotsAsDeepAsThePlate", "extra_depth", "56",
                    "The relief \"Relief 1\" of the flange with bend \"Bend 1\", its slots "
                    "reaching 60 into the plate (its depth 4 and its extra depth 56), would cut the "
                    "plate into 3 pieces."},
        RefusedSize{"SlotsDeeperThanThePlate", "extra_depth", "70",
                    "The relief \"Relief 1\" of the flange with bend \"Bend 1\", its slots "
                    "reaching 74 into the plate (its depth 4 and its extra depth 70), would cut the "
                    "plate into 3 pieces."}),
    [](const ::testing::TestParamInfo<RefusedSize>& info) { return std::string(info.param.name); });

// Short of the plate the slots are taken.
TEST_F(ReliefPanelOnSlots, SlotsShortOfThePlateAreTaken)
{
    const int markers = harness.undo_markers();
    fields.type("extra_depth", "50");
    fields.apply();
    EXPECT_TRUE(harness.message_box_texts().empty());
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_DOUBLE_EQ(made.relief->get_DoubleParameter(relief_profile::extra_depth_id), 50.0);
}

}  // namespace
