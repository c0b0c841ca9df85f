// The step files the program can be driven by from outside: what each line
// reads as, the lines refused, and the steps run against real windows
// (offscreen): a menu item opening a dialog, typing into its field, its OK.

#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "qt_test_application.h"
#include "shell/frame/ui_step_script.h"

namespace {

using shell::UiAction;

// Covers how each action cuts up the rest of its line. A menu path splits at ">" with the blanks
// around each name dropped, "type" takes the first word as the field and keeps the rest whole, and
// "click" and "expect-status" take everything as one text, spaces included.
TEST(UiStepScript, EachLineReadsAsItsActionAndWords)
{
    const shell::UiStepScript script = shell::parse_ui_steps("# a comment\n"
                                                             "\n"
                                                             "menu  Tools >Create pipe \n"
                                                             "click slant_cut.bmp\r\n"
                                                             "type fileNameEdit /tmp/a b.krv\n"
                                                             "type fileNameEdit\n"
                                                             "screenshot /tmp/view.png\n"
                                                             "key Escape\n"
                                                             "expect-status Select Origin\n");
    ASSERT_TRUE(script.ok()) << script.error;
    struct Expected {
        UiAction action;
        std::vector<std::string> words;
        int line;
    };
    // "type fileNameEdit" without text is a complete step: its second word is empty, which is not
    // the same as a missing one.
    const std::vector<Expected> expected = {
        {UiAction::menu, {"Tools", "Create pipe"}, 3},         {UiAction::click, {"slant_cut.bmp"}, 4},
        {UiAction::type, {"fileNameEdit", "/tmp/a b.krv"}, 5}, {UiAction::type, {"fileNameEdit", ""}, 6},
        {UiAction::screenshot, {"/tmp/view.png"}, 7},          {UiAction::key, {"Escape"}, 8},
        {UiAction::expect_status, {"Select Origin"}, 9}};
    // Fatal on purpose, since the loop below indexes the steps by the expected count.
    ASSERT_EQ(script.steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script.steps[i].action, expected[i].action);
        EXPECT_EQ(script.steps[i].words, expected[i].words);
        EXPECT_EQ(script.steps[i].line, expected[i].line);
    }
}

TEST(UiStepScript, TheViewStepsReadTheirModelPointsInTheCLocale)
{
    // Exponents and a missing leading zero are accepted: "-1e1" reads as -10 and ".5" as 0.5.
    // "expect-drawn" takes either three numbers or six.
    const shell::UiStepScript script = shell::parse_ui_steps("hover 99.5 59.5 2\n"
                                                             "pick -1e1 0 .5\n"
                                                             "expect-empty 1 2 3\n"
                                                             "expect-drawn 1 2 3\n"
                                                             "expect-drawn 0 0 0 100 60 2\n"
                                                             "expect-lit 0 0 0 100 60 0\n"
                                                             "expect-near 50 100 2\n");
    ASSERT_TRUE(script.ok()) << script.error;
    struct Expected {
        UiAction action;
        std::vector<double> numbers;
    };
    const std::vector<Expected> expected = {{UiAction::hover, {99.5, 59.5, 2}},
                                            {UiAction::pick, {-10, 0, 0.5}},
                                            {UiAction::expect_empty, {1, 2, 3}},
                                            {UiAction::expect_drawn, {1, 2, 3}},
                                            {UiAction::expect_drawn, {0, 0, 0, 100, 60, 2}},
                                            {UiAction::expect_lit, {0, 0, 0, 100, 60, 0}},
                                            {UiAction::expect_near, {50, 100, 2}}};
    ASSERT_EQ(script.steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script.steps[i].action, expected[i].action) << i;
        // Compared exactly, which works because each of these values has an exact binary form.
        EXPECT_EQ(script.steps[i].numbers, expected[i].numbers) << i;
    }
}

TEST(UiStepScript, TheRestingStepsReadTheirLengthsBoundsAndDrags)
{
    // "expect-idle" takes a length alone or a length with two bounds, and "0 0" is a valid pair.
    // "drag" takes two groups of three coordinates and a last whole number, here 8.
    const shell::UiStepScript script = shell::parse_ui_steps("pointer-away\n"
                                                             "expect-idle 5000\n"
                                                             "expect-idle 2000 10 13\n"
                                                             "expect-idle 500 0 0\n"
                                                             "drag 20 20 2 80 40 2 8\n");
    ASSERT_TRUE(script.ok()) << script.error;
    struct Expected {
        UiAction action;
        std::vector<double> numbers;
    };
    const std::vector<Expected> expected = {{UiAction::pointer_away, {}},
                                            {UiAction::expect_idle, {5000}},
                                            {UiAction::expect_idle, {2000, 10, 13}},
                                            {UiAction::expect_idle, {500, 0, 0}},
                                            {UiAction::drag, {20, 20, 2, 80, 40, 2, 8}}};
    ASSERT_EQ(script.steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script.steps[i].action, expected[i].action) << i;
        EXPECT_EQ(script.steps[i].numbers, expected[i].numbers) << i;
    }
}

TEST(UiStepScript, ALineThatIsNoCompleteStepIsRefusedByNumberAndNothingRuns)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // The cases sit just beyond what the tests above accept. "menu Tools > " has an empty last
    // name after trimming, and "1,5" is refused because a comma is no decimal sign. An idle length
    // must be above 0, its bounds come as a pair, not negative and not in falling order (5 3), and
    // the last number of "drag" must be whole and at least 1, so 0 and 2.5 both fail.
    for (const Case& c :
         {Case{"click OK\nsh -c reboot\n", "line 2: unknown step \"sh\""},
          Case{"menu Tools\n", "line 1: \"menu\" lacks what it acts on"},
          Case{"menu Tools > \n", "line 1: \"menu\" lacks what it acts on"},
          Case{"\nclick\n", "line 2: \"click\" lacks what it acts on"},
          Case{"type\n", "line 1: \"type\" lacks what it acts on"},
          Case{"screenshot   \n", "line 1: \"screenshot\" lacks what it acts on"},
          Case{"key\n", "line 1: \"key\" lacks what it acts on"},
          Case{"expect-status \n", "line 1: \"expect-status\" lacks what it acts on"},
          Case{"pick 1 2\n", "line 1: \"pick\" lacks what it acts on"},
          Case{"hover 1 2 z\n", "line 1: \"hover\" lacks what it acts on"},
          Case{"expect-empty 1 2 3 4\n", "line 1: \"expect-empty\" lacks what it acts on"},
          Case{"expect-drawn 1 2 3 4 5\n", "line 1: \"expect-drawn\" lacks what it acts on"},
          Case{"expect-lit 1 2 3\n", "line 1: \"expect-lit\" lacks what it acts on"},
          Case{"pick 1,5 2 3\n", "line 1: \"pick\" lacks what it acts on"},
          Case{"note-window-size 1024\n", "line 1: \"note-window-size\" takes nothing after it"},
          Case{"expect-window-size x\n", "line 1: \"expect-window-size\" takes nothing after it"},
          Case{"expect-windows-a-third 3\n", "line 1: \"expect-windows-a-third\" takes nothing after it"},
          Case{"pointer-away 10 10\n", "line 1: \"pointer-away\" takes nothing after it"},
          Case{"expect-idle\n", "line 1: \"expect-idle\" lacks what it acts on"},
          Case{"expect-idle 0\n", "line 1: \"expect-idle\" lacks what it acts on"},
          Case{"expect-idle 100 3\n", "line 1: \"expect-idle\" lacks what it acts on"},
          Case{"expect-idle 100 5 3\n", "line 1: \"expect-idle\" lacks what it acts on"},
          Case{"expect-idle 100 -1 3\n", "line 1: \"expect-idle\" lacks what it acts on"},
          Case{"drag 1 2 3 4 5 6\n", "line 1: \"drag\" lacks what it acts on"},
          Case{"drag 1 2 3 4 5 6 0\n", "line 1: \"drag\" lacks what it acts on"},
          Case{"drag 1 2 3 4 5 6 2.5\n", "line 1: \"drag\" lacks what it acts on"}}) {
        SCOPED_TRACE(c.text);
        const shell::UiStepScript script = shell::parse_ui_steps(c.text);
        EXPECT_EQ(script.error, c.error);
        EXPECT_FALSE(script.ok());
    }
}

// A main window whose File > Ask... opens a dialog with a name field and
// OK; what OK accepted is kept.
class AskingWindow : public QMainWindow {
public:
    AskingWindow()
    {
        QMenu* file = menuBar()->addMenu("&File");
        // The steps call these "File" and "Ask...", so finding them has to ignore the "&" mnemonic
        // mark and the shortcut text after the tab.
        QAction* ask = file->addAction("&Ask...\tCtrl+K");
        connect(ask, &QAction::triggered, this, [this] {
            QDialog dialog(this);
            auto* layout = new QVBoxLayout(&dialog);
            auto* name = new QLineEdit("old", &dialog);
            // The "type" step finds the field by this object name.
            name->setObjectName("nameEdit");
            layout->addWidget(name);
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
            layout->addWidget(buttons);
            connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
            connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
            // exec() runs its own event loop and returns only when the dialog closes, so the steps
            // after the menu step have to run inside that loop. Escape or Cancel leaves the
            // accepted text empty.
            if (dialog.exec() == QDialog::Accepted)
                accepted = name->text();
            // Ends the program with 0 whether the dialog was accepted or rejected, so the exit
            // code shows only that the steps got through; the accepted text tells the two apart.
            // The timer lets this handler return first.
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        });
    }
    QString accepted;
};

// Parses the text, starts the steps and runs the event loop until something calls exit; the
// returned code is the one given to that exit. A script that does not parse is recorded as a
// failure here.
int run_steps(const char* text, std::chrono::milliseconds wait)
{
    shell::UiStepScript script = shell::parse_ui_steps(text);
    EXPECT_TRUE(script.ok()) << script.error;
    shell::start_ui_steps(std::move(script.steps), wait);
    // A guard against a run that never ends: 99 cannot be taken for the 0 of a good run. The
    // longest wait passed in is 20 s, so a single wait that runs out reports its own code before
    // the 60 s are over.
    QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
    return QCoreApplication::exec();
}

TEST(UiStepRun, AMenuItemTypingAndOkGoThroughTheRealWidgets)
{
    ensure_test_application();
    AskingWindow window;
    window.show();
    const int code = run_steps("menu File > Ask...\ntype nameEdit new name\nclick OK\n", std::chrono::seconds(20));
    EXPECT_EQ(code, 0);
    // The field started with "old", so this also shows that typing replaces the text instead of
    // adding to it.
    EXPECT_EQ(window.accepted, "new name");
}

// Escape pressed in the dialog's field (it has the focus after typing)
// closes the dialog without its OK; a key without a name fails the step.
TEST(UiStepRun, AKeyGoesToTheWidgetWithTheFocus)
{
    ensure_test_application();
    AskingWindow window;
    window.show();
    EXPECT_EQ(run_steps("menu File > Ask...\ntype nameEdit new name\nkey Escape\n", std::chrono::seconds(20)), 0);
    EXPECT_TRUE(window.accepted.isEmpty());
    // The unknown key name passes the parser, which run_steps checks, and fails only when the step
    // is run; compare "key" without any name, which is refused while parsing.
    EXPECT_EQ(run_steps("key NoSuchKey\n", std::chrono::seconds(20)), shell::ui_step_failure);
}

TEST(UiStepRun, AStepWhoseWidgetNeverShowsEndsTheProgramWithTheFailureCode)
{
    ensure_test_application();
    AskingWindow window;
    window.show();
    // The wait is expected to run out, so it is kept to 300 ms. Nothing in this window exits
    // unless its menu item is used, so the code can only come from the failed step.
    EXPECT_EQ(run_steps("click No such button\n", std::chrono::milliseconds(300)), shell::ui_step_failure);
    EXPECT_TRUE(window.accepted.isEmpty());
}

// "at-once" before a step has it tried without the usual wait after the
// step before: a quick user's next click.
TEST(UiStepScript, AtOnceMarksAStepTriedWithoutWaiting)
{
    const shell::UiStepScript script = shell::parse_ui_steps("click OK\nat-once click Close\nat-once\n");
    EXPECT_EQ(script.error, "line 3: unknown step \"\"");
    const shell::UiStepScript two = shell::parse_ui_steps("click OK\nat-once click Close\n");
    ASSERT_TRUE(two.ok()) << two.error;
    ASSERT_EQ(two.steps.size(), 2u);
    // The mark holds for its own step only and leaves no trace in that step's words: the second
    // reads as a plain click on "Close".
    EXPECT_FALSE(two.steps[0].at_once);
    EXPECT_TRUE(two.steps[1].at_once);
    EXPECT_EQ(two.steps[1].action, UiAction::click);
    EXPECT_EQ(two.steps[1].words, std::vector<std::string>{"Close"});
}

// A main window whose File > Grow makes it taller and File > Quit ends the
// program.
class GrowingWindow : public QMainWindow {
public:
    GrowingWindow()
    {
        QMenu* file = menuBar()->addMenu("&File");
        // Grows by 50 each time and keeps the width, so one use takes the 400 x 300 window to a
        // height of 350.
        connect(file->addAction("&Grow"), &QAction::triggered, this, [this] { resize(width(), height() + 50); });
        connect(file->addAction("&Quit"), &QAction::triggered, this, [] { QCoreApplication::exit(0); });
        resize(400, 300);
    }
};

// The status bar's message checked as the user reads it.
TEST(UiStepRun, TheStatusBarsMessageIsChecked)
{
    ensure_test_application();
    // The quit step after the check tells the two outcomes apart: it is reached, and gives 0, only
    // when the message matches.
    for (const auto& [steps, code] : {std::pair{"expect-status Ready\nmenu File > Quit\n", 0},
                                      std::pair{"expect-status Busy\nmenu File > Quit\n", shell::ui_step_failure}}) {
        SCOPED_TRACE(steps);
        GrowingWindow window;
        window.statusBar()->showMessage("Ready");
        window.show();
        EXPECT_EQ(run_steps(steps, std::chrono::seconds(20)), code);
    }
}

// The window's size noted, then checked: kept, the steps go on; grown, the
// check ends the program with the failure code.
TEST(UiStepRun, TheMainWindowsSizeIsCheckedAgainstTheOneNoted)
{
    ensure_test_application();
    struct Case {
        const char* steps;
        int code;
    };
    // Each case uses a fresh 400 x 300 window. The last one checks without noting first and must
    // fail, though earlier cases in this same process noted that very size, so a noted size must
    // not outlive its run.
    for (const Case& c :
         {Case{"note-window-size\nexpect-window-size\nmenu File > Quit\n", 0},
          Case{"note-window-size\nmenu File > Grow\nexpect-window-size\nmenu File > Quit\n", shell::ui_step_failure},
          Case{"expect-window-size\nmenu File > Quit\n", shell::ui_step_failure}}) {
        SCOPED_TRACE(c.steps);
        GrowingWindow window;
        window.show();
        EXPECT_EQ(run_steps(c.steps, std::chrono::seconds(20)), c.code);
    }
}

}  // namespace
