// The Fillet Variables panel on a fillet of one corner of a 100 x 60 plate
// (thickness 2, radius 3): typing previews, Apply records one undo step
// from the radius before the first keystroke.

#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "dialogs/panels/fillet_variables_bar.h"
#include "features/feature_create_operations.h"
#include "features/fillet_feature.h"
#include "flange_bend_test_support.h"
#include "flange_dialog_test_support.h"
#include "model/history/history_manager.h"
#include "named_child.h"
#include "options/options_holder.h"
#include "platform/services/settings_profile.h"

namespace {

using dialogs::CFilletVariablesBar;

class FilletPanel : public FlangeDialogTest {
protected:
    FilletPanel()
    {
        use_constant_k_factor(50);
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "").ok());
        plate = flange_test::make_plate(part);
        EXPECT_TRUE(api_qvl_create_fillet_feature(part, 4.0, &fillet).ok());
        EXPECT_NE(fillet->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 0, 0)), nullptr);
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        panel.Create();
        panel.SetFeature(fillet);
    }
    QLineEdit& radius_field() { return child<QLineEdit>(panel, "radius"); }
    void type(const char* text)
    {
        radius_field().setText(text);
        emit radius_field().textEdited(text);
    }

    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    fillet_feature* fillet = nullptr;
    CFilletVariablesBar panel;
};

TEST_F(FilletPanel, TypingFiveThenSixAndReturnIsOneUndoStepFromFourToSix)
{
    EXPECT_EQ(radius_field().text().toDouble(), 4.0);
    const event_qvl* before = history().get_LastAddedUndoEvent();
    type("5");
    EXPECT_DOUBLE_EQ(fillet->get_FilletRadius(), 5.0);  // previewed at once
    type("6");
    EXPECT_EQ(history().get_LastAddedUndoEvent(), before) << "typing records nothing";
    panel.OnEditKeyUp(13);
    EXPECT_DOUBLE_EQ(fillet->get_FilletRadius(), 6.0);
    const event_qvl* applied = history().get_LastAddedUndoEvent();
    EXPECT_NE(applied, before);
    // A second Return with nothing typed records nothing.
    panel.OnEditKeyUp(13);
    EXPECT_EQ(history().get_LastAddedUndoEvent(), applied);

    ASSERT_TRUE(history().undo_last_group());
    EXPECT_DOUBLE_EQ(fillet->get_FilletRadius(), 4.0);
    EXPECT_EQ(history().get_LastAddedUndoEvent(), before);
}

// Apply stores the radius as the Designer default in the profile at once,
// not only when the program ends.
TEST_F(FilletPanel, ApplyWritesTheDesignerDefaultToTheProfileAtOnce)
{
    type("7.5");
    panel.OnEditKeyUp(13);
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblFilletRadius, 7.5);
    EXPECT_DOUBLE_EQ(
        services::SettingsProfile::current().get_double(COptionsDesigner::section, "m_dblFilletRadius", 0.0), 7.5);
}

TEST_F(FilletPanel, ATextThatIsNoNumberChangesNothing)
{
    const event_qvl* before = history().get_LastAddedUndoEvent();
    type("abc");
    child<QPushButton>(panel, "apply").click();
    EXPECT_DOUBLE_EQ(fillet->get_FilletRadius(), 4.0);
    EXPECT_EQ(history().get_LastAddedUndoEvent(), before);
}

// A radius of 0 rounds nothing: the panel refuses it with the reason and
// the fillet keeps its radius, where it once took the smallest radius. A
// radius beyond any typed size is refused alike, where it was once taken
// and every corner cut as far as its edges allow.
TEST_F(FilletPanel, ARadiusOfZeroOrBeyondAnySizeIsRefusedWithTheReason)
{
    const struct {
        const char* typed;
        const char* told;
    } rows[] = {{"0", "The fillet radius must be greater than 0."},
                {"1e308", "The fillet radius must be at most 999999."},
                {"1000000", "The fillet radius must be at most 999999."}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        const event_qvl* before = history().get_LastAddedUndoEvent();
        // Key by key: "1e3" on the way to "1e308" is a radius of 1000, which
        // the corners preview until the next key.
        for (std::size_t keys = 1; keys <= std::strlen(row.typed); ++keys)
            type(std::string(row.typed, keys).c_str());
        EXPECT_DOUBLE_EQ(fillet->get_FilletRadius(), 4.0) << "a refused text previews the radius before the typing";
        panel.OnEditKeyUp(13);
        EXPECT_DOUBLE_EQ(fillet->get_FilletRadius(), 4.0);
        EXPECT_EQ(panel.message(), row.told);
        EXPECT_EQ(history().get_LastAddedUndoEvent(), before);
    }
    type("999999");
    panel.OnEditKeyUp(13);
    EXPECT_EQ(panel.message().find("must be"), std::string::npos) << "the bound itself is taken: " << panel.message();
}

// Apply stays enabled, so one after which the view shows no change says
// what it did: the same radius again changed nothing; a fillet of no corner
// yet keeps the radius for the corners picked next. A radius the corner
// shows needs no word.
TEST_F(FilletPanel, AnApplyTheViewShowsNoChangeForSaysWhatItDid)
{
    type("6");
    panel.OnEditKeyUp(13);
    EXPECT_EQ(panel.message(), "");
    panel.OnEditKeyUp(13);
    EXPECT_EQ(panel.message(), "Nothing changed: the radius is already 6.");
    type("7");
    type("6");
    panel.OnEditKeyUp(13);
    EXPECT_EQ(panel.message(), "Nothing changed: the radius is already 6.");

    fillet_feature* without_corners = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 4.0, &without_corners).ok());
    panel.SetFeature(without_corners);
    type("3");
    panel.OnEditKeyUp(13);
    EXPECT_EQ(panel.message(), "The radius 3 is used for the corners picked next.");
}

}  // namespace
