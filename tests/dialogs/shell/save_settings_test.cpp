// Save Settings: when "Create new" may be pressed and what each button
// answers.

#include <QLineEdit>
#include <QPushButton>

#include "dialogs/shell/dialog_save_settings.h"
#include "modal_driver.h"

namespace {

using dialogs::CDialogSaveSettings;

// Names are compared exactly, case included: with "Korvane" taken, "korvane" may still be created.
// An empty name may not.
TEST(SaveSettings, CreateNewNeedsANameNoSetHas)
{
    ensure_test_application();
    CDialogSaveSettings dialog(nullptr, {"Korvane", "Thin sheet"}, "Korvane");
    EXPECT_EQ(dialog.NameField().text(), "Korvane");
    EXPECT_TRUE(dialog.SaveToCurrentButton().isEnabled());
    struct Case {
        const char* typed;
        bool enabled;
    };
    const Case cases[] = {
        {"Korvane", false}, {"korvane", true}, {"Thin sheet", false}, {"", false}, {"Thick sheet", true},
    };
    for (const Case& c : cases) {
        // The first row sets the text the field already holds, which emits no textChanged, so it
        // checks the button as the constructor left it.
        dialog.NameField().setText(c.typed);
        EXPECT_EQ(dialog.CreateNewButton().isEnabled(), c.enabled) << c.typed;
    }
}

// Result() tells which button ended the dialog, and Name() which set is meant. Each dialog
// outlives its queued steps, which hold it by reference, because exec() returns before the scope
// ends.
TEST(SaveSettings, EachButtonAnswersAndClosingAnswersNothing)
{
    ensure_test_application();
    // The last argument, false, disables saving to the current set.
    CDialogSaveSettings create(nullptr, {"Korvane"}, "Korvane", false);
    EXPECT_FALSE(create.SaveToCurrentButton().isEnabled());
    when_modal([&](QWidget&) {
        create.NameField().setText("Stainless");
        create.CreateNewButton().click();
    });
    create.exec();
    EXPECT_EQ(create.Result(), CDialogSaveSettings::create_new);
    EXPECT_EQ(create.Name(), "Stainless");

    CDialogSaveSettings current(nullptr, {"Korvane", "Mine"}, "Mine");
    when_modal([&](QWidget&) {
        // Saving to the current set ignores the typed text: Name() stays "Mine".
        current.NameField().setText("ignored");
        current.SaveToCurrentButton().click();
    });
    current.exec();
    EXPECT_EQ(current.Result(), CDialogSaveSettings::save_to_current);
    EXPECT_EQ(current.Name(), "Mine");

    CDialogSaveSettings closed(nullptr, {"Korvane"}, "Korvane");
    when_modal([&](QWidget&) { closed.reject(); });
    closed.exec();
    EXPECT_EQ(closed.Result(), CDialogSaveSettings::closed);
}

}  // namespace
