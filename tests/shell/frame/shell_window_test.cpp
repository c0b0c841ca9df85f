// The shell's windows offscreen: message boxes, the units question, start-up
// and the main window's documents and commands.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "shell/frame/application.h"
#include "shell/frame/command_routing.h"
#include "shell/frame/dialog_units_type.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/frame/main_frame.h"
#include "shell/frame/message_box_service.h"
#include "qt_test_application.h"
#include "dialogs/options/options_sheet_dialog.h"
#include "dialogs/press_brake_tools/dialog_tool_library.h"
#include "dialogs/shell/dialog_document_properties.h"
#include "dialogs/shell/dialog_tip.h"
#include "dialogs/shell/dialog_view_filter.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "display/display_seams.h"
#include "model/part/k_factor_source.h"
#include "model/neighbours/dialogs_neighbour.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/neighbours/tools_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "tools/tool_manager.h"

namespace {

using services::MessageButtons;
using services::MessageResult;

// Presses the button of the message box that opens next.
void answer_next_box(QMessageBox::StandardButton button)
{
    // The lambda waits in the event queue until the box runs its own event loop. Call this before
    // the code that opens the box, since that code blocks until the box is closed.
    QTimer::singleShot(0, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The button has to be one the box offers, since button() gives null for any other.
        box->button(button)->click();
    });
}

// Answers the Document Properties that opens next: the comment typed, then
// OK, or Cancel when no comment is given.
void answer_document_properties(std::optional<QString> comment)
{
    // The comment is captured by value because the lambda runs after this function has returned.
    QTimer::singleShot(0, [comment] {
        auto* dialog = dynamic_cast<dialogs::CDialogDocumentProperties*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // An absent comment means Cancel, while an empty string would still be typed and accepted.
        if (!comment) {
            dialog->reject();
            return;
        }
        // The edit is found by its object name, so renaming it in the dialog makes this lookup
        // fail.
        auto* text = dialog->findChild<QPlainTextEdit*>("comment");
        ASSERT_NE(text, nullptr);
        text->setPlainText(*comment);
        dialog->accept();
    });
}

TEST(MessageBoxService, RealBoxesAnswerWithTheButtonPressed)
{
    ensure_test_application();
    shell::MessageBoxService service([] { return static_cast<QWidget*>(nullptr); }, nullptr);
    struct Case {
        MessageButtons buttons;
        QMessageBox::StandardButton pressed;
        MessageResult expected;
    };
    // Each row pairs a button set with a press and the result it must give: No on a yes_no box has
    // to come back as MessageResult::no.
    const Case cases[] = {
        {MessageButtons::ok, QMessageBox::Ok, MessageResult::ok},
        {MessageButtons::yes_no, QMessageBox::No, MessageResult::no},
        {MessageButtons::yes_no_cancel, QMessageBox::Cancel, MessageResult::cancel},
        {MessageButtons::retry_cancel, QMessageBox::Retry, MessageResult::retry},
        {MessageButtons::abort_retry_ignore, QMessageBox::Ignore, MessageResult::ignore},
    };
    for (const Case& c : cases) {
        // The press is queued first, because message_box returns only after the box has been
        // answered.
        answer_next_box(c.pressed);
        EXPECT_EQ(service.message_box("Question?", "Korvane", c.buttons, services::MessageIcon::question), c.expected);
    }
}

TEST(UnitsTypeDialog, MillimetresUnlessInchesAreChosen)
{
    ensure_test_application();
    CDialogUnitsType dialog;
    EXPECT_EQ(dialog.windowTitle(), "Units type");
    // 1 stands for millimetres and 0 for inches, the same numbers the first start stores under
    // m_intUnitsType.
    EXPECT_EQ(dialog.units_type(), 1);
    // The choice is read straight from the buttons, so it changes without the dialog being shown
    // or accepted.
    dialog.inches_button()->setChecked(true);
    EXPECT_EQ(dialog.units_type(), 0);
}

TEST(CommandRouting, FirstTargetThatHandlesWins)
{
    struct Target : shell::CommandTarget {
        int handles;
        // Counts each offer, taken or refused, so a zero proves that the routing never reached
        // this target.
        int seen = 0;
        explicit Target(int id) : handles(id) {}
        bool on_command(int id) override
        {
            ++seen;
            return id == handles;
        }
        std::optional<shell::CommandState> command_state(int id) override
        {
            // No state means "not mine" and lets the search go on along the chain, which differs
            // from a state that says disabled.
            if (id != handles)
                return std::nullopt;
            return shell::CommandState{.enabled = true, .checked = true};
        }
    };
    Target view(1), document(2), frame(2), application(3);
    // The chain holds a null entry that routing must step over, and two targets for id 2 so that
    // their order decides.
    shell::CommandTarget* const chain[] = {&view, nullptr, &document, &frame, &application};
    // Id 2 is refused by the view, passes the null entry and is taken by the document.
    EXPECT_TRUE(shell::route_command(chain, 2));
    EXPECT_EQ(frame.seen, 0);  // the document took it first
    // Id 3 is refused by view, document and frame and reaches the application at the end; nobody
    // takes id 4, so routing reports false.
    EXPECT_TRUE(shell::route_command(chain, 3));
    EXPECT_FALSE(shell::route_command(chain, 4));
    EXPECT_TRUE(shell::routed_state(chain, 3).checked);
    // A command that no target knows comes out as disabled, not as an error.
    EXPECT_FALSE(shell::routed_state(chain, 4).enabled);
    // Tool commands run from 32984 to 33999 with both ends included; the four checks sit on each
    // side of both limits.
    EXPECT_FALSE(shell::is_tool_command(32983));
    EXPECT_TRUE(shell::is_tool_command(32984));
    EXPECT_TRUE(shell::is_tool_command(33999));
    EXPECT_FALSE(shell::is_tool_command(34000));
}

// Starts the program object on a profile and folders of the test's own. Tests call InitInstance
// themselves, after the settings they need are in place, and the data files are already copied by
// then. The copy throws if a file of that name exists, so the program folder must start without
// them.
class ShellStart : public ::testing::Test {
protected:
    ShellStart()
    {
        ensure_test_application();
        // The shipped data the start-up reads from the program folder.
        for (const char* name :
             {"Standard.kkf", "materials_metric.txt", "materials_inch.txt", "options_mm.txt", "options_in.txt"})
            std::filesystem::copy_file(std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / name,
                                       folders_.program_folder() / name);
    }
    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    // Declared last, so the application is destroyed before the folders and the profile it works
    // with.
    CPlakenorApp app_;
};

TEST_F(ShellStart, FirstStartAsksForUnitsAndWritesTheDefaults)
{
    // No first-run flag is set here, so InitInstance opens the units dialog and blocks in it; the
    // answer has to be queued beforehand.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CDialogUnitsType*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->inches_button()->setChecked(true);
        dialog->accept();
    });
    ASSERT_TRUE(app_.InitInstance({}));
    const services::SettingsProfile& settings = services::SettingsProfile::current();
    // The fallback passed to get_int is 1, so reading 0 proves that the start wrote the entry.
    EXPECT_EQ(settings.get_int("Setup", "FirstRun", 1), 0);
    EXPECT_EQ(settings.get_int("Setup", "UnitsTypeFirstRun", 1), 0);
    EXPECT_EQ(settings.get_int("OptionsGeneral", "m_intUnitsType", 1), 0);
    // Only the end of the path is compared, because the folder before it belongs to this test's
    // own program folder.
    EXPECT_TRUE(settings.get_string("OptionsCompensation", "m_strKFactorFileName", "").ends_with("Standard.kkf"));
    ASSERT_NE(app_.main_frame(), nullptr);
    EXPECT_EQ(app_.main_frame()->views().size(), 1u);  // a new empty document
    EXPECT_EQ(app_.active_view()->windowTitle(), "Korvane1");

    // Parts regenerate through the model's own regeneration, and their bends
    // take the K-factor of the compensation in force (the shipped table).
    EXPECT_NE(dynamic_cast<PartRegeneration*>(&regeneration_neighbour()), nullptr);
    const std::optional<double> k = k_factor_by_options(2.0, 2.0, 1.5707963267948966, "").value;
    ASSERT_TRUE(k.has_value());
    // The exact factor is left open; any value above 0 and up to 2.0 passes, so new figures in the
    // shipped table need no change here.
    EXPECT_GT(*k, 0.0);
    EXPECT_LE(*k, 2.0);
    app_.ExitInstance();
    // After ExitInstance the neighbour can still be asked for, but it is no longer the model's
    // regeneration. The cast is on a pointer, so another type gives null instead of throwing.
    EXPECT_EQ(dynamic_cast<PartRegeneration*>(&regeneration_neighbour()), nullptr);
}

TEST_F(ShellStart, PartnerNameWithQuotesStopsTheStart)
{
    // With this flag at 0 the start does not open the units dialog, which would otherwise block
    // with nobody to answer it.
    services::SettingsProfile::current().set_int("Setup", "UnitsTypeFirstRun", 0);
    answer_next_box(QMessageBox::Ok);
    // The double quote inside the name makes the partner start invalid: the user gets a message
    // box, InitInstance returns false and no main window is made.
    EXPECT_FALSE(app_.InitInstance({"/DREVANTA", "/USER=a\"b"}));
    EXPECT_EQ(app_.main_frame(), nullptr);
}

TEST_F(ShellStart, OpenSaveAndFailedOpenThroughTheWindow)
{
    services::SettingsProfile::current().set_int("Setup", "UnitsTypeFirstRun", 0);
    ASSERT_TRUE(app_.InitInstance({}));
    CMainFrame& frame = *app_.main_frame();
    const std::filesystem::path saved = folders_.user_folder() / "Bracket.krv";
    // Replaces the question for a path, so that Save As runs without a file dialog. The lambda
    // refers to the local path, which must live as long as the frame may ask.
    frame.ask_save_path = [&](const CPlakenorDoc&) { return saved; };
    // "Display on Save" is set at first: the save asks for the comment.
    answer_document_properties(QStringLiteral("Bracket, revision A"));
    ASSERT_TRUE(frame.run_command(shell::ID_FILE_SAVE_AS));
    EXPECT_TRUE(std::filesystem::exists(saved));
    // The window title is the file name without its folder and extension; the main window puts the
    // program's name before it.
    EXPECT_EQ(app_.active_view()->windowTitle(), "Bracket");
    EXPECT_EQ(frame.windowTitle(), "Korvane - Bracket");
    // Cancel keeps the comment given before and still saves.
    answer_document_properties(std::nullopt);
    // Plain Save reuses the path from Save As. The properties dialog opens again, and its Cancel
    // refuses the edit but not the save.
    ASSERT_TRUE(frame.run_command(shell::ID_FILE_SAVE));

    // The file is already open in the first window, yet opening it again adds a second one.
    ASSERT_NE(app_.OpenDocumentFile(saved), nullptr);
    EXPECT_EQ(frame.views().size(), 2u);
    EXPECT_EQ(app_.active_view()->windowTitle(), "Bracket");
    EXPECT_FALSE(app_.active_document()->is_modified());
    // This document was read back from disk, so the text shows both that the first comment was
    // written and that the cancelled dialog did not clear it.
    EXPECT_EQ(app_.active_document()->root()->get_Comment(), "Bracket, revision A");

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is opened.
    std::ofstream(folders_.user_folder() / "broken.krv") << "not a model";
    answer_next_box(QMessageBox::Ok);
    // A file that cannot be read is reported in a message box and gives a null view, so the answer
    // is queued before the call.
    EXPECT_EQ(app_.OpenDocumentFile(folders_.user_folder() / "broken.krv"), nullptr);
    EXPECT_EQ(frame.views().size(), 2u);  // the other documents stay

    // Menu states follow the chain: Save needs a document, About never does.
    EXPECT_TRUE(frame.state_of(shell::ID_FILE_SAVE).enabled);
    EXPECT_TRUE(frame.state_of(shell::ID_APP_ABOUT).enabled);
    EXPECT_FALSE(frame.state_of(99999).enabled);
}

TEST_F(ShellStart, ToolCommandsReachTheActiveToolFirst)
{
    services::SettingsProfile::current().set_int("Setup", "UnitsTypeFirstRun", 0);
    ASSERT_TRUE(app_.InitInstance({}));
    struct CountingTool : vm_qvl_tool {
        // Points to the test's own counter, because the tool itself is handed over to the tool
        // manager.
        int* count;
        explicit CountingTool(int* c) : count(c) {}
        // The counter rises only for the matching id, as the && stops at the first false; the
        // comparison after it then holds, so the command counts as taken.
        bool OnCommand(int id) override { return id == shell::first_tool_command && ++*count > 0; }
    };
    int count = 0;
    vm_qvl_tool_manager& tools = app_.active_view()->tool_manager();
    tools.add_tool(tool_sketch, std::make_unique<CountingTool>(&count));
    // Every tool is offered the command, active or not (tools hand work to
    // each other this way); the active one is asked once, first.
    EXPECT_TRUE(app_.main_frame()->run_command(shell::first_tool_command));
    // The sketch tool has not been activated yet, so this one call comes from the offer to all
    // tools.
    EXPECT_EQ(count, 1);
    tools.ActivateTool(tool_sketch);
    EXPECT_TRUE(app_.main_frame()->run_command(shell::first_tool_command));
    // The count goes from 1 to 2 and not to 3: the active tool, asked first, is not asked again
    // with the others.
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(app_.main_frame()->run_command(shell::first_tool_command + 1));  // no tool takes it
    // The model asks for the pick tool through its neighbour.
    tools_neighbour().activate_pick_tool();
    // With the pick tool in force the manager reports tool_none, so the sketch tool activated
    // above is no longer the active one.
    EXPECT_EQ(tools.get_ActiveToolKind(), tool_none);
}

TEST_F(ShellStart, ValueQuestionsOfModelAndViewsOpenTheChangeValueDialog)
{
    services::SettingsProfile::current().set_int("Setup", "UnitsTypeFirstRun", 0);
    ASSERT_TRUE(app_.InitInstance({}));
    // Queues the answer to one value dialog: checks its title and the text it starts with, then
    // types the new value. It must be called before the matching ask_value, which blocks.
    const auto type_next = [](const char* title, const char* shown, const char* typed) {
        QTimer::singleShot(0, [=] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), title);
            auto* edit = dialog->findChild<QLineEdit*>("value");
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), shown);
            edit->setText(typed);
            // The dialog is known here just as a QWidget, so accept is called by name through Qt's
            // meta-object system.
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };
    double thickness = 2.0;
    type_next("Thickness", "2", "3.5");
    // The variable is both the start value and the result: 2.0 is shown as "2" without decimals,
    // and the typed "3.5" is written back.
    EXPECT_TRUE(dialogs_neighbour().ask_value("Thickness", thickness));
    EXPECT_EQ(thickness, 3.5);
    // A negative dimension is shown without its sign, which is put back on the answer: -40 appears
    // as "40", and typing 42.25 gives -42.25.
    double dimension = -40.0;
    type_next("Edit Dimension", "40", "42.25");
    EXPECT_TRUE(display::value_dialog().ask_value("Edit Dimension", dimension));
    EXPECT_EQ(dimension, -42.25);
    app_.ExitInstance();
}

TEST_F(ShellStart, ViewFilterChoosesThePartsTheWindowShows)
{
    services::SettingsProfile::current().set_int("Setup", "UnitsTypeFirstRun", 0);
    ASSERT_TRUE(app_.InitInstance({}));
    CPlakenorView* view = app_.active_view();
    ASSERT_NE(view, nullptr);
    smpart* first = nullptr;
    smpart* second = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(view->document().root(), &first, 1.0, 1.0, "").ok());
    ASSERT_TRUE(api_qvl_create_smpart(view->document().root(), &second, 1.0, 1.0, "").ok());
    // Both parts are made viewed first, so their rows in the filter start out checked.
    view->AddViewedPart(first);
    view->AddViewedPart(second);

    // No answer is queued, because this dialog does not block: the command returns while it stays
    // open as a child of the view.
    ASSERT_TRUE(view->on_command(services::ids::ID_FILTER));
    auto* filter = view->findChild<dialogs::CDialogViewFilter*>();
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->isVisible());
    QListWidget& list = filter->List();
    ASSERT_EQ(list.count(), 3);  // the imported model, then the parts
    EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
    // Clearing the check hides the part at once, without an OK. Row 1 is the first part, as row 0
    // is the imported model.
    list.item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(view->IsPartViewed(first));
    EXPECT_TRUE(view->IsPartViewed(second));

    // A second Filter shows the same dialog with the window's parts.
    filter->hide();
    ASSERT_TRUE(view->on_command(services::ids::ID_FILTER));
    // Still one dialog, so the list reference taken above remains valid after the second command.
    EXPECT_EQ(view->findChildren<dialogs::CDialogViewFilter*>().size(), 1);
    EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list.item(2)->checkState(), Qt::Checked);
    app_.ExitInstance();
}

TEST_F(ShellStart, WhatARegenerationMetShowsInOneWarning)
{
    services::SettingsProfile::current().set_int("Setup", "UnitsTypeFirstRun", 0);
    ASSERT_TRUE(app_.InitInstance({}));
    int boxes = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ++boxes;
        // The messages are joined with a line break into one box, in the order given.
        EXPECT_EQ(box->text(), "First problem\nSecond problem");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->accept();
    });
    EXPECT_TRUE(dialogs_neighbour().show_regeneration_messages({"First problem", "Second problem"}));
    EXPECT_EQ(boxes, 1);
    // No answer is queued for the empty list; a box opened here would block the test.
    EXPECT_TRUE(dialogs_neighbour().show_regeneration_messages({})) << "nothing met, nothing shown";
    EXPECT_EQ(boxes, 1);
    app_.ExitInstance();
}

TEST_F(ShellStart, OptionsAndTipOfTheDayCommandsOpenTheirDialogs)
{
    services::SettingsProfile::current().set_int("Setup", "UnitsTypeFirstRun", 0);
    ASSERT_TRUE(app_.InitInstance({}));
    CMainFrame& frame = *app_.main_frame();
    EXPECT_TRUE(frame.state_of(shell::ID_OPTIONS).enabled);
    // Starts at a value that is no page, so the 0 checked below can only come from the opened
    // sheet.
    int shown_page = -1;
    QTimer::singleShot(0, [&] {
        auto* sheet = dynamic_cast<dialogs::COptionsSheetDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        shown_page = sheet->ActiveIndex();
        sheet->reject();
    });
    // The result says that the command was handled, not that the dialog was accepted: it is true
    // although the sheet is rejected.
    EXPECT_TRUE(frame.run_command(shell::ID_OPTIONS));
    EXPECT_EQ(shown_page, 0);
    bool tip_shown = false;
    QTimer::singleShot(0, [&] {
        auto* tip = dynamic_cast<dialogs::CDialogTip*>(QApplication::activeModalWidget());
        ASSERT_NE(tip, nullptr);
        tip_shown = true;
        tip->accept();
    });
    EXPECT_TRUE(frame.run_command(shell::ID_TIP_OF_THE_DAY));
    EXPECT_TRUE(tip_shown);
    app_.ExitInstance();
}

TEST_F(ShellStart, ToolsToolLibraryOpensTheLibraryOfTheUserDataFolder)
{
    services::SettingsProfile::current().set_int("Setup", "UnitsTypeFirstRun", 0);
    ASSERT_TRUE(app_.InitInstance({}));
    CMainFrame& frame = *app_.main_frame();
    // Searches all actions below the main window for the exact menu text, so a changed caption
    // fails here.
    bool in_menu = false;
    for (const QAction* action : frame.findChildren<QAction*>())
        in_menu = in_menu || action->text() == "Tool Library...";
    EXPECT_TRUE(in_menu);
    EXPECT_TRUE(frame.state_of(shell::ID_TOOL_LIBRARY).enabled);
    bool library_shown = false;
    QTimer::singleShot(0, [&] {
        auto* library = dynamic_cast<dialogs::CDialogToolLibrary*>(QApplication::activeModalWidget());
        ASSERT_NE(library, nullptr);
        library_shown = true;
        library->accept();
    });
    EXPECT_TRUE(frame.run_command(shell::ID_TOOL_LIBRARY));
    EXPECT_TRUE(library_shown);
    // The test stores no units, and the folder expected in the user folder is the metric one.
    EXPECT_TRUE(std::filesystem::is_directory(folders_.user_folder() / "lower tool library metric"));
    app_.ExitInstance();
}

}  // namespace
