// The Punch Variables panel of the older punch feature, on a punch of a
// 100 x 60 plate (thickness 2) 30/20 from the corner: typing previews,
// Apply records one undo step from the values before the first keystroke,
// and a change of kind is an undo step of its own.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/panels/punch_variables_bar.h"
#include "flange_bend_test_support.h"
#include "flange_dialog_test_support.h"
#include "model/history/history_manager.h"
#include "named_child.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_create_operations.h"

namespace {

using dialogs::CPunchVariablesBar;

class OlderPunchPanel : public FlangeDialogTest {
protected:
    OlderPunchPanel()
    {
        register_punch_feature_classes();
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "").ok());
        flange_test::make_plate(part);
        EXPECT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
        punch->set_Diameter(10.0);
        punch->set_Distances(30.0, 20.0);
        panel.Create();
        panel.SetFeature(punch);
    }
    QLineEdit& field(const char* name) { return child<QLineEdit>(panel, name); }
    void type(const char* name, const char* text)
    {
        field(name).setText(text);
        emit field(name).textEdited(text);
    }
    void apply() { child<QPushButton>(panel, "apply").click(); }
    const event_qvl* last_step() { return history().get_LastAddedUndoEvent(); }

    smpart* part = nullptr;
    punch_feature* punch = nullptr;
    CPunchVariablesBar panel;
};

TEST_F(OlderPunchPanel, ACircularPunchShowsItsDiameterWithSizeYAndRotationOffAndInsertionPointFour)
{
    EXPECT_EQ(field("size").text().toDouble(), 10.0);
    EXPECT_EQ(field("distance1").text().toDouble(), 30.0);
    EXPECT_EQ(field("distance2").text().toDouble(), 20.0);
    EXPECT_FALSE(field("size_y").isEnabled());
    EXPECT_FALSE(field("rotation").isEnabled());
    EXPECT_TRUE(child<QRadioButton>(panel, "insertion4").isChecked());
    EXPECT_TRUE(child<QComboBox>(panel, "kind").isEnabled()) << "no sketch plane";
}

TEST_F(OlderPunchPanel, TwoEditsOfAFieldAndApplyAreOneStepFromTheFirstValueAndEachApplyRecordsOnlyItsOwn)
{
    const event_qvl* before = last_step();
    type("size", "11");
    type("size", "12");
    EXPECT_DOUBLE_EQ(punch->get_Diameter(), 12.0) << "previewed at once";
    EXPECT_EQ(last_step(), before);
    apply();
    const event_qvl* first = last_step();
    EXPECT_NE(first, before);
    apply();
    EXPECT_EQ(last_step(), first) << "nothing edited, nothing recorded";

    type("distance1", "40");
    apply();
    ASSERT_TRUE(history().undo_last_group());
    EXPECT_DOUBLE_EQ(punch->get_Distance1(), 30.0);
    EXPECT_DOUBLE_EQ(punch->get_Diameter(), 12.0) << "the first Apply's change stays";
    ASSERT_TRUE(history().undo_last_group());
    EXPECT_DOUBLE_EQ(punch->get_Diameter(), 10.0) << "not the intermediate 11";
    EXPECT_EQ(last_step(), before);
}

// A diameter typed back to the text it showed at load, after another one
// was applied, is the diameter typed.
TEST_F(OlderPunchPanel, ADiameterTypedBackToItsTextAtLoadAfterAnApplyIsTaken)
{
    const std::string at_load = field("size").text().toStdString();
    type("size", "40");
    apply();
    EXPECT_DOUBLE_EQ(punch->get_Diameter(), 40.0);
    type("size", at_load.c_str());
    apply();
    EXPECT_DOUBLE_EQ(punch->get_Diameter(), 10.0);
}

TEST_F(OlderPunchPanel, AKindChangeIsRecordedAsItsOwnUndoStep)
{
    const event_qvl* before = last_step();
    panel.OnKindChosen(1);
    EXPECT_EQ(punch->get_Kind(), punch_feature::Kind::rectangular);
    EXPECT_TRUE(field("size_y").isEnabled());
    EXPECT_TRUE(field("rotation").isEnabled());
    EXPECT_NE(last_step(), before);
    ASSERT_TRUE(history().undo_last_group());
    EXPECT_EQ(punch->get_Kind(), punch_feature::Kind::circular);
    EXPECT_EQ(last_step(), before);
}

TEST_F(OlderPunchPanel, BadTextsAndSpinsKeepTheLimits)
{
    const event_qvl* before = last_step();
    type("size", "abc");
    apply();
    EXPECT_DOUBLE_EQ(punch->get_Diameter(), 10.0);
    EXPECT_EQ(last_step(), before);

    panel.OnKindChosen(1);
    type("rotation", "359.9999");
    panel.OnSpin(CPunchVariablesBar::rotation, -1);  // up by one degree would pass the limit
    EXPECT_LE(field("rotation").text().toDouble(), 359.9999);
    type("size_y", "0.0001");
    panel.OnSpin(CPunchVariablesBar::size_y, 1);  // down
    EXPECT_GE(punch->get_SizeY(), 0.0001);
}

// A size of 0 or below, or a text that is no finite number, changes nothing
// while typed; Apply says why, naming the value, and the punch and its undo
// list stay as they were.
TEST_F(OlderPunchPanel, BadSizesAreRefusedAtApplyNamingThemAndChangeNothing)
{
    const event_qvl* before = last_step();
    struct Case {
        int kind;
        const char* field;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {0, "size", "0", "The punch diameter 0 is not above 0."},
        {0, "size", "-2", "The punch diameter -2 is not above 0."},
        {0, "size", "nan", "Please enter a number."},
        {0, "size", "1e999", "Please enter a number."},
        {1, "size", "0", "The punch size x 0 is not above 0."},
        {1, "size_y", "-1", "The punch size y -1 is not above 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.kind != panel.kind())
            panel.OnKindChosen(c.kind);
        before = last_step();
        const double diameter = punch->get_Diameter();
        const double size_x = punch->get_SizeX();
        const double size_y = punch->get_SizeY();
        const std::size_t shown = messages_->message_boxes().size();
        type(c.field, c.typed);
        apply();
        ASSERT_EQ(messages_->message_boxes().size(), shown + 1);
        EXPECT_EQ(messages_->message_boxes().back().text, c.message);
        EXPECT_DOUBLE_EQ(punch->get_Diameter(), diameter);
        EXPECT_DOUBLE_EQ(punch->get_SizeX(), size_x);
        EXPECT_DOUBLE_EQ(punch->get_SizeY(), size_y);
        EXPECT_EQ(last_step(), before);
        type(c.field, "10");
    }
}

}  // namespace
