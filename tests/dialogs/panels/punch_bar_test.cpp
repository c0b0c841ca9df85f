// The Punch panel with the punch tool on a 100 x 50 x 2 plate: a Ø10 punch
// placed 30/20 from the plate's corner is edited in the panel (one undo
// step an Apply, each Apply only its own changes), and the tool's preview
// changes kind from the panel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <numbers>
#include <vector>

#include "dialogs/panels/punch_bar.h"
#include "dialogs/panels/punch_bar_kinds.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/program_files.h"
#include "punch/active_punch_tool_library.h"
#include "punch/punch_feature_base.h"
#include "punch/punch_tool.h"
#include "punch/punch_tool_library.h"
#include "punch/punch_feature_create_operations.h"
#include "qt_test_application.h"
#include "tool_harness.h"
#include "tools/punch_placement.h"
#include "tools/punch_tool.h"
#include "tools/punch_tool_seams.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

using dialogs::CPunchBar;

// Area of the uncut plate, 5000. The tests subtract the measured sheet area from it to get what
// the punch cut: a Ø10 hole gives 25π ≈ 78.5398 and a Ø12 hole 36π. It has to agree with the
// length and width that PlateDialog answers.
constexpr double plate_area = 100.0 * 50.0;

// Answers the create-sketch dialog in place of a user, so that the create-sketch command runs
// through without a window. The thickness of 2 is also the height at which on_face() aims its
// clicks, so the two have to change together.
struct PlateDialog : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100;
        choices.width = 50;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

// The panel behind the tool's seam, as the main frame puts it there.
struct PanelOfBar : PunchPanel {
    // Keeps a reference, not a copy, so the bar has to outlive this object; the fixture declares
    // the bar first for that reason.
    explicit PanelOfBar(CPunchBar& bar) : bar(bar) {}
    void show_feature(punch_feature_ver2* punch) override { bar.SetFeature(punch); }
    void set_toggles(bool sketch_enabled, bool sketch_checked, bool origin_enabled, bool origin_checked) override
    {
        bar.EnableSketch(sketch_enabled);
        bar.SetCheckSketch(sketch_checked);
        bar.EnableOrigin(origin_enabled);
        bar.SetCheckOrigin(origin_checked);
    }
    // Asked of the bar at each call, so the tool sees the present state of the panel and not one
    // stored earlier.
    bool insert_multiple() const override { return bar.IsInsertMultiple(); }
    CPunchBar& bar;
};

// Joins the real panel and the real tools in both directions: the bar reaches the tools through
// its tool_manager callback, and the punch tool reaches the bar through the installed PanelOfBar.
// A test usually makes the plate, places or previews a punch, edits fields by name and then
// compares three things: the punch's parameters, the measured cut and the number of undo markers.
// Member order matters, since members are destroyed in reverse: what is installed or referred to
// is declared before what points at it.
class PunchPanelTest : public ::testing::Test {
protected:
    PunchPanelTest()
    {
        register_punch_feature_classes();
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        auto made = std::make_unique<vm_qvl_punch_tool>();
        // The raw pointer is taken before the move, because afterwards the unique_ptr is empty and
        // the tool belongs to the harness.
        tool = made.get();
        harness.tools().add_tool(tool_punch, std::move(made));
        // The lambda captures the fixture and looks up the tools when called. It is set before
        // Create() so that the panel has its way to the tools from the start.
        bar.tool_manager = [this] { return &harness.tools(); };
        bar.Create();
    }
    // Turns a point on the plate's top face, z = 2, into a screen position. Positions that come
    // from clicks are therefore compared with a tolerance of 0.05, while typed values are compared
    // far more tightly.
    ToolPoint on_face(double x, double y) { return harness.pixel_of(x, y, 2.0); }
    smpart* make_plate()
    {
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value. Tests that go on to use the part or the punch check it for null themselves.
        EXPECT_TRUE(harness.command(services::ids::ID_CREATE_SKETCH));
        harness.show_part_bodies();
        return harness.root()->get_FirstSMPart();
    }
    // A Ø10 punch 30/20 from the corner (0, 0), placed with three clicks.
    punch_feature_ver2* place_punch()
    {
        harness.tools().ActivateTool(tool_punch, true);
        tool->SetCircular(10.0);
        // The first click picks the flat, the second the origin, the third places the punch. The
        // second lands at 0.5/0.5 but is taken as the corner itself: the distances are later
        // expected to be 30 and 20 within 0.05, not 29.5 and 19.5.
        for (const ToolPoint at : {on_face(50, 25), on_face(0.5, 0.5), on_face(30, 20)}) {
            // The pointer moves to the spot before the button goes down, as with a real mouse, so
            // the tool gets its move handling first.
            harness.move(at);
            harness.click(at);
        }
        return tool->get_LastPunch();
    }
    static double sheet_area(smpart* part)
    {
        // The united sheet is a body of its own that this function must delete after measuring.
        // With no sheet the area stays 0, which a caller sees as a cut of the full 5000.
        BODY* sheet = part->unite_Bodies(false, 0.0);
        double area = 0.0, accuracy = 0.0;
        if (sheet != nullptr) {
            // A failed measurement is reported without leaving the function, so the body is still
            // deleted on the next line.
            EXPECT_TRUE(api_ent_area(sheet, 1e-9, area, accuracy).ok());
            api_delent(sheet);
        }
        return area;
    }
    // The name must be the object name of a line edit inside the bar, as the result of the search
    // is dereferenced at once.
    QLineEdit& field(const char* name) { return *bar.findChild<QLineEdit*>(name); }
    void type(const char* name, const char* text)
    {
        field(name).setText(text);
        // QLineEdit emits textEdited only for edits by the user, not for setText(), so the signal
        // is emitted by hand. Without it the panel would not take the new text as typing. The
        // whole text arrives as one edit here, unlike in press_keys().
        emit field(name).textEdited(text);
    }
    // click() does nothing on a disabled button, so this also depends on Apply being enabled.
    void apply() { bar.findChild<QPushButton*>("apply")->click(); }
    // Ctrl+A and the text, key by key, as a user types into the field.
    void press_keys(const char* name, const QString& text)
    {
        // Selects the old text so that the first character replaces it instead of being added to
        // it.
        QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(&field(name), &all);
        for (const QChar c : text) {
            // The character travels in the event's text, which is what a line edit inserts; the
            // key code can stay 0. Each key is a separate edit, so "200" reaches the panel as "2",
            // "20" and "200", and the panel has to cope with the values in between.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&field(name), &key);
        }
    }

    // Declared first, so that it is there before the panel's widgets are built and is still there
    // when they are destroyed; Qt widgets need a living application object.
    TestApplication application;
    tool_harness::ToolHarness harness;
    PlateDialog plate;
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    CPunchBar bar;
    PanelOfBar panel{bar};
    ScopedNeighbour<PunchPanel> panel_installed{&panel};
    // Not owned: the harness holds the tool. Set in the constructor body, after all members have
    // been initialised.
    vm_qvl_punch_tool* tool = nullptr;
};

TEST_F(PunchPanelTest, APlacedPunchsDiameterChangesAtApplyAsOneUndoStepAndEachApplyRecordsOnlyItsOwnChange)
{
    smpart* part = make_plate();
    ASSERT_NE(part, nullptr);
    punch_feature_ver2* punch = place_punch();
    ASSERT_NE(punch, nullptr);
    ASSERT_EQ(bar.GetFeature(), punch);
    EXPECT_FALSE(bar.findChild<QComboBox*>("kind")->isEnabled()) << "a placed punch keeps its kind";
    EXPECT_EQ(bar.findChild<QLabel*>("label1")->text(), "Diameter");
    EXPECT_NEAR(field("parameter1").text().toDouble(), 10.0, 1e-9);
    EXPECT_NEAR(field("distance1").text().toDouble(), 30.0, 0.05);
    EXPECT_NEAR(field("distance2").text().toDouble(), 20.0, 0.05);
    EXPECT_NEAR(plate_area - sheet_area(part), 78.5398, 1e-4);
    // Counted after placing, so that the comparisons below see only the steps the panel adds.
    const int placed = harness.undo_markers();

    // Apply with nothing edited records nothing.
    apply();
    EXPECT_EQ(harness.undo_markers(), placed);

    // Two edits before one Apply: the undo step has to lead back to 10, the value before the first
    // of them, and not to the 11 in between.
    type("parameter1", "11");
    type("parameter1", "12");
    EXPECT_EQ(harness.undo_markers(), placed) << "typing records nothing";
    apply();
    EXPECT_EQ(harness.undo_markers(), placed + 1);
    EXPECT_NEAR(plate_area - sheet_area(part), 36.0 * std::numbers::pi, 1e-6);
    // A second Apply right after records nothing again.
    apply();
    EXPECT_EQ(harness.undo_markers(), placed + 1);

    type("parameter1", "14");
    apply();
    EXPECT_EQ(harness.undo_markers(), placed + 2);
    // The diameters applied were 10, 12 and 14, so the first undo gives 12 and the second 10.
    // Parameter 20 holds the diameter of a circular punch.
    ASSERT_TRUE(harness.undo());
    EXPECT_DOUBLE_EQ(punch->get_DoubleParameter(20), 12.0) << "only the second Apply's change is undone";
    ASSERT_TRUE(harness.undo());
    EXPECT_DOUBLE_EQ(punch->get_DoubleParameter(20), 10.0) << "back to the value before the first keystroke";
    // The plate's geometry has to follow the undo too, not just the stored parameter.
    EXPECT_NEAR(plate_area - sheet_area(part), 78.5398, 1e-4);
}

TEST_F(PunchPanelTest, DimAfterLiveEditsRecordsOnlyTheDimensionSwitchAndBadTextsChangeNothing)
{
    make_plate();
    punch_feature_ver2* punch = place_punch();
    ASSERT_NE(punch, nullptr);
    const int placed = harness.undo_markers();
    type("parameter1", "abc");
    apply();
    EXPECT_DOUBLE_EQ(punch->get_DoubleParameter(20), 10.0);
    EXPECT_EQ(harness.undo_markers(), placed);

    // Changes the punch at once but leaves no undo marker, so the Dim step that follows must start
    // from a punch of 8. Were the edit drawn into that step, undoing it would give 10.
    type("parameter1", "8");
    // Read first, so that the test holds whichever way the dimension display starts.
    const bool was = punch->get_DimensionDisplay();
    bar.findChild<QCheckBox*>("dim")->click();
    EXPECT_EQ(punch->get_DimensionDisplay(), !was);
    EXPECT_EQ(harness.undo_markers(), placed + 1);
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(punch->get_DimensionDisplay(), was);
    EXPECT_DOUBLE_EQ(punch->get_DoubleParameter(20), 8.0) << "the live edit was not part of the Dim step";
}

// "Freeform" hands over to the sketch tool, set to start a freeform sketch
// on the flat the user clicks next, with its select-sketch prompt and off
// the base line.
TEST_F(PunchPanelTest, FreeformStartsTheSketchToolOnTheNextClickedFlat)
{
    make_plate();
    harness.tools().ActivateTool(tool_punch, true);
    ASSERT_NE(bar.GetFeature(), nullptr);
    auto* sketch = dynamic_cast<vm_qvl_sketch_tool*>(harness.tools().tool(tool_sketch));
    ASSERT_NE(sketch, nullptr);
    // Set to the opposite of what is expected, so that the check below proves that the panel
    // turned it off and does not merely find a default.
    sketch->set_OnBaseLine(true);
    const int markers = harness.undo_markers();

    bar.OnKindChosen(dialogs::punch_kind_freeform);
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_sketch);
    EXPECT_EQ(sketch->get_Mode(), vm_qvl_sketch_tool::mode_edge);
    EXPECT_EQ(sketch->get_SketchType(), vm_qvl_sketch_tool::sketch_freeform);
    EXPECT_FALSE(sketch->get_OnBaseLine());
    EXPECT_TRUE(sketch->get_SelectSketchPrompt());
    EXPECT_EQ(harness.undo_markers(), markers);
}

// Before an origin is picked the distances measure from nothing: typing
// one or pressing Apply asks for the origin on the status line; once the
// origin is taken, typed distances move the punch and ask nothing.
TEST_F(PunchPanelTest, DistancesAndApplyBeforeAnOriginAskForTheOrigin)
{
    make_plate();
    // Collects the messages shown from here on, so the status text can be read back.
    services::ScopedMessageRecorder messages;
    harness.tools().ActivateTool(tool_punch, true);
    ASSERT_NE(bar.GetFeature(), nullptr);

    type("distance1", "30");
    EXPECT_EQ(messages->status_text(), "Select Origin");
    // Cleared so that the same prompt, seen again, must come from Apply and not from the typing
    // before it.
    messages->clear();
    apply();
    EXPECT_EQ(messages->status_text(), "Select Origin");

    // The first two clicks of place_punch(), flat and origin, without the third: the punch is
    // still a preview being placed, but its distances now have something to measure from.
    for (const ToolPoint at : {on_face(50, 25), on_face(0.5, 0.5)}) {
        harness.move(at);
        harness.click(at);
    }
    ASSERT_TRUE(tool->is_Placing());
    messages->clear();
    type("distance1", "40");
    EXPECT_NE(messages->status_text(), "Select Origin");
}

TEST_F(PunchPanelTest, ChoosingAKindGivesTheToolsPreviewOfThatKindWithItsRowsAndRecordsNothing)
{
    make_plate();
    harness.tools().ActivateTool(tool_punch, true);
    punch_feature_ver2* circular = bar.GetFeature();
    ASSERT_NE(circular, nullptr);
    EXPECT_TRUE(bar.findChild<QComboBox*>("kind")->isEnabled());
    const int markers = harness.undo_markers();

    bar.OnKindChosen(1);
    EXPECT_EQ(bar.kind(), 1);
    EXPECT_EQ(tool->get_PunchKind(), 1);
    EXPECT_EQ(bar.GetFeature(), tool->get_PreviewFeature());
    // A change of kind gives the tool another preview feature, so a pointer fetched before the
    // change no longer stands for the punch in the panel and has to be fetched again.
    EXPECT_NE(bar.GetFeature(), circular);
    EXPECT_EQ(bar.findChild<QLabel*>("label1")->text(), "Size X");
    EXPECT_EQ(bar.findChild<QLabel*>("label2")->text(), "Size Y");
    EXPECT_EQ(bar.findChild<QLabel*>("label3")->text(), "Rotation");
    // isHidden() tells whether the label itself was hidden and does not depend on the panel being
    // on screen, as isVisible() would.
    EXPECT_TRUE(bar.findChild<QLabel*>("label4")->isHidden());
    type("parameter1", "17");
    // The first row's value lands in parameter 21 for this kind, where a circular punch keeps its
    // diameter in 20: the same field writes to a different parameter depending on the kind.
    EXPECT_DOUBLE_EQ(bar.GetFeature()->get_DoubleParameter(21), 17.0);
    EXPECT_EQ(harness.undo_markers(), markers);

    // A polygon that is not placed shows its edge count.
    bar.OnKindChosen(3);
    // The third row is reused: it was "Rotation" for kind 1 and is "Edges" for kind 3 while the
    // punch is being placed.
    EXPECT_EQ(bar.findChild<QLabel*>("label3")->text(), "Edges");
    EXPECT_FALSE(bar.findChild<QLabel*>("label3")->isHidden());
}

// Stands in for the active document's tool library. It hands out the address of its own member, so
// it has to be declared before the ScopedNeighbour that installs it and so outlive it.
struct LibraryOfTest : punch::ActivePunchToolLibrary {
    punch::punch_tool_library* get_punch_tool_library() override { return &library; }
    punch::punch_tool_library library;
};

std::string file_text(const std::filesystem::path& path)
{
    // Binary mode keeps the "\r\n" line ends as they are in the file; text mode on Windows would
    // turn them into "\n". A file that can't be opened gives an empty string, the same as an empty
    // file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(PunchPanelTest, AddingAndRemovingALibraryEntryRewritesTheLibraryFile)
{
    // Set up before anything is added, so that the library file is written below the test's user
    // folder, where it is read back.
    services::ScopedTestFolders folders;
    LibraryOfTest library;
    ScopedNeighbour<punch::ActivePunchToolLibrary> library_installed{&library};
    make_plate();
    ASSERT_NE(place_punch(), nullptr);
    QComboBox& entries = *bar.findChild<QComboBox*>("library");
    EXPECT_EQ(entries.count(), 0);

    bar.findChild<QLineEdit*>("description")->setText("ten hole");
    bar.findChild<QPushButton*>("add_to_library")->click();
    const std::filesystem::path file = folders.user_folder() / "tools/PunchTools_mm.txt";
    // One line per entry: the kind, 0 for circular, the diameter with 16 decimals, the
    // description, and a carriage return with the line feed.
    EXPECT_EQ(file_text(file), "0 10.0000000000000000 ten hole\r\n");
    ASSERT_EQ(entries.count(), 1);
    EXPECT_EQ(entries.currentIndex(), 0) << "the entry matches the punch shown";

    bar.findChild<QPushButton*>("remove_from_library")->click();
    EXPECT_EQ(file_text(file), "");
    EXPECT_EQ(entries.count(), 0);
}

TEST_F(PunchPanelTest, PickingALibraryEntryGivesAPlacedPunchItsValuesRecordedAtApply)
{
    LibraryOfTest library;
    // Only the first line has kind 0, so a circular punch is offered that entry alone. Plain "\n"
    // line ends are read as well, although the panel's own file is written with "\r\n".
    library.library.read_library_text("0 12 twelve\n1 20 10 0 4 plate\n");
    ScopedNeighbour<punch::ActivePunchToolLibrary> library_installed{&library};
    smpart* part = make_plate();
    punch_feature_ver2* punch = place_punch();
    ASSERT_NE(punch, nullptr);
    QComboBox& entries = *bar.findChild<QComboBox*>("library");
    ASSERT_EQ(entries.count(), 1) << "only the circular entries";
    // No selection is -1: the list selects an entry only when it matches the punch, so a 12 entry
    // may not appear chosen for a 10 hole.
    EXPECT_EQ(entries.currentIndex(), -1) << "no entry is a 10 hole";
    const int placed = harness.undo_markers();

    // Picking works like typing: the punch and its cut change at once, to 36π, but the undo marker
    // comes only with Apply, and undoing that leads back to the 10 from before the pick.
    bar.OnLibraryPicked(0);
    EXPECT_DOUBLE_EQ(punch->get_DoubleParameter(20), 12.0);
    EXPECT_NEAR(plate_area - sheet_area(part), 36.0 * std::numbers::pi, 1e-6);
    EXPECT_EQ(entries.currentIndex(), 0);
    EXPECT_EQ(harness.undo_markers(), placed);
    apply();
    EXPECT_EQ(harness.undo_markers(), placed + 1);
    ASSERT_TRUE(harness.undo());
    EXPECT_DOUBLE_EQ(punch->get_DoubleParameter(20), 10.0);
}

// The library list shows what the entries are: a named tool by its name and
// diameter, an unnamed one by its diameter alone, and only the tools that
// fit the shown punch (no rectangle for a round hole).
TEST_F(PunchPanelTest, TheLibraryListShowsTheEntriesNamesAndSizes)
{
    LibraryOfTest library;
    punch::punch_tool_library& tools = library.library;
    const auto listed = [&](punch::PunchToolKind kind, std::vector<double> sizes, const char* name) {
        // The library takes ownership and returns a plain pointer, through which the tool is then
        // named and marked as a library entry.
        punch::punch_tool* tool = tools.add_Tool(std::make_unique<punch::punch_tool>(kind, sizes));
        tool->set_Name(name);
        tool->set_NotInLibrary(false);
    };
    listed(punch::PunchToolKind::circular, {12.0}, "twelve");
    listed(punch::PunchToolKind::circular, {8.0}, "");
    listed(punch::PunchToolKind::rectangular, {20.0, 10.0}, "plate");
    ScopedNeighbour<punch::ActivePunchToolLibrary> library_installed{&library};
    make_plate();
    ASSERT_NE(place_punch(), nullptr);
    QComboBox& entries = *bar.findChild<QComboBox*>("library");
    // Three tools were added and two are listed. The 12 was added before the 8 yet comes after it,
    // so the order does not follow that of adding.
    ASSERT_EQ(entries.count(), 2);
    // In the library's order, the smaller first.
    EXPECT_EQ(entries.itemText(0), QString::fromUtf8("\u00f88"));
    EXPECT_EQ(entries.itemText(1), QString::fromUtf8("twelve \u00f812"));
}

// Two open documents: the active one's and another's library.
struct TwoDocumentsLibraries : punch::ActivePunchToolLibrary {
    punch::punch_tool_library* get_punch_tool_library() override { return &active; }
    // The active library is in this list and is also returned by get_punch_tool_library(). An
    // added entry must still reach it once only, which the comparison with a single line of text
    // below checks.
    std::vector<punch::punch_tool_library*> open_punch_tool_libraries() override { return {&active, &other}; }
    punch::punch_tool_library active, other;
};

TEST_F(PunchPanelTest, AddingAndRemovingALibraryEntryReachesEveryOpenDocumentsLibrary)
{
    services::ScopedTestFolders folders;
    TwoDocumentsLibraries libraries;
    ScopedNeighbour<punch::ActivePunchToolLibrary> library_installed{&libraries};
    make_plate();
    ASSERT_NE(place_punch(), nullptr);

    bar.findChild<QLineEdit*>("description")->setText("ten hole");
    bar.findChild<QPushButton*>("add_to_library")->click();
    EXPECT_EQ(libraries.active.library_text(), "0 10.0000000000000000 ten hole\r\n");
    EXPECT_EQ(libraries.other.library_text(), "0 10.0000000000000000 ten hole\r\n");

    bar.findChild<QPushButton*>("remove_from_library")->click();
    EXPECT_EQ(libraries.active.library_text(), "");
    EXPECT_EQ(libraries.other.library_text(), "");
}

// A plain TEST, as the limits come from a free function of kind, slot and diameter and need
// neither panel nor application.
TEST(PunchPanelSpinLimits, EmbossAnglesAndHoleKeepTheirLimits)
{
    struct Row {
        int kind, slot;
        double diameter;
        bool angle;
        double minimum, maximum;
    };
    // Slot 3 is an angle for kinds 4 and 5 with different upper ends, but a length for kind 6.
    // Slot 4 of kind 4 may not exceed the diameter passed in: 12 gives a maximum of 12, while -1
    // sets no such bound and leaves 999999. The remaining lengths run from -999999 to 999999.
    const Row rows[] = {
        {4, 3, 12.0, true, 0.0, 179.9999},  {5, 3, 12.0, true, 0.0, 359.9999},
        {4, 4, 12.0, false, 0.0, 12.0},     {4, 4, -1.0, false, 0.0, 999999.0},
        {0, 1, 12.0, false, -999999.0, 999999.0}, {6, 3, 12.0, false, -999999.0, 999999.0},
    };
    for (const Row& row : rows) {
        const dialogs::PunchSpinLimits limits = dialogs::punch_spin_limits(row.kind, row.slot, row.diameter);
        // The kind and slot are added to the failure text, such as "4/3", because the rows share
        // one loop.
        EXPECT_EQ(limits.angle, row.angle) << row.kind << "/" << row.slot;
        EXPECT_EQ(limits.minimum, row.minimum) << row.kind << "/" << row.slot;
        EXPECT_EQ(limits.maximum, row.maximum) << row.kind << "/" << row.slot;
    }
}

// A diameter of 0 or below, or a text that is no finite number, changes
// nothing while typed; Apply says why, naming the value, and the punch, the
// plate's cut and the undo list stay as they were.
TEST_F(PunchPanelTest, BadDiametersAreRefusedAtApplyNamingThemAndChangeNothing)
{
    smpart* part = make_plate();
    punch_feature_ver2* punch = place_punch();
    ASSERT_NE(punch, nullptr);
    const int placed = harness.undo_markers();
    struct Case {
        const char* typed;
        const char* message;
    };
    // Three kinds of refusal. Text that gives no finite number asks for a number, and 1e999
    // belongs there because it overflows a double. 1e308 still fits a double, so it gets as far as
    // the upper limit of 999999. Values of 0 and below have a message of their own. The messages
    // repeat the value as typed, "1e308" and not its digits written out.
    const Case cases[] = {
        {"0", "The punch diameter 0 is not above 0."},  {"-5", "The punch diameter -5 is not above 0."},
        {"abc", "Please enter a number."},               {"nan", "Please enter a number."},
        {"inf", "Please enter a number."},               {"1e999", "Please enter a number."},
        {"1e308", "Diameter must be at most 999999, not 1e308."},
        {"1000000", "Diameter must be at most 999999, not 1000000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new recorder for each case, so that the count of one box below refers to this case
        // alone.
        services::ScopedMessageRecorder messages;
        type("parameter1", c.typed);
        EXPECT_DOUBLE_EQ(punch->get_DoubleParameter(20), 10.0) << "typing changes nothing";
        apply();
        // Fatal, because the next line reads the first box and there has to be one.
        ASSERT_EQ(messages->message_boxes().size(), 1u);
        EXPECT_EQ(messages->message_boxes()[0].text, c.message);
        EXPECT_DOUBLE_EQ(punch->get_DoubleParameter(20), 10.0);
        EXPECT_NEAR(plate_area - sheet_area(part), 25.0 * std::numbers::pi, 1e-6);
        EXPECT_EQ(harness.undo_markers(), placed);
    }
    // A distance beyond any sheet's size is refused the same way, either
    // side of the origin.
    type("parameter1", "10");
    for (const char* typed : {"1e308", "-1e308"}) {
        SCOPED_TRACE(typed);
        services::ScopedMessageRecorder messages;
        // The accepted text is kept and typed back at the end of the pass. Otherwise the refused
        // distance would still be in the field and the later Apply with a good diameter would be
        // refused as well.
        const std::string shown = field("distance1").text().toStdString();
        type("distance1", typed);
        apply();
        ASSERT_EQ(messages->message_boxes().size(), 1u);
        // The sign picks the bound that is named: "-1e308" gives "Distance 1 must be at least
        // -999999, not -1e308."
        EXPECT_EQ(messages->message_boxes()[0].text,
                  std::string("Distance 1 must be ") + (typed[0] == '-' ? "at least -999999" : "at most 999999") +
                      ", not " + typed + ".");
        EXPECT_NEAR(plate_area - sheet_area(part), 25.0 * std::numbers::pi, 1e-6);
        EXPECT_EQ(harness.undo_markers(), placed);
        type("distance1", shown.c_str());
    }
    // A good value afterwards is taken as usual.
    type("parameter1", "12");
    apply();
    EXPECT_NEAR(plate_area - sheet_area(part), 36.0 * std::numbers::pi, 1e-6);
}

// Typed back to the text it showed when the punch was loaded, after another
// value was applied, the diameter is the one typed: the field's text is
// compared with what it last stood for, not with the text at load.
TEST_F(PunchPanelTest, ADiameterTypedBackToItsTextAtLoadAfterAnApplyIsTaken)
{
    smpart* part = make_plate();
    punch_feature_ver2* punch = place_punch();
    ASSERT_NE(punch, nullptr);
    // The text exactly as the panel wrote it, not a "10" of the test's own, since the case depends
    // on the two texts being equal.
    const QString at_load = field("parameter1").text();
    ASSERT_NEAR(at_load.toDouble(), 10.0, 1e-9);
    press_keys("parameter1", "16");
    apply();
    EXPECT_DOUBLE_EQ(punch->get_DoubleParameter(20), 16.0);
    EXPECT_NEAR(plate_area - sheet_area(part), 64.0 * std::numbers::pi, 1e-6);
    // The applied diameter is now 16. Compared with the text at load, this 10 would look like no
    // edit and the punch would stay at 16.
    press_keys("parameter1", at_load);
    EXPECT_EQ(field("parameter1").text(), at_load);
    apply();
    EXPECT_DOUBLE_EQ(punch->get_DoubleParameter(20), 10.0);
    EXPECT_NEAR(plate_area - sheet_area(part), 25.0 * std::numbers::pi, 1e-6);
    // While typing, too: 16 and back to 10 previews the 10.
    press_keys("parameter1", "16");
    // No Apply comes between the two this time, so the preview itself has to go back from 16 to
    // 10.
    press_keys("parameter1", at_load);
    EXPECT_DOUBLE_EQ(punch->get_DoubleParameter(20), 10.0);
}

// A placed punch sized at Apply to cover the whole plate, or moved wholly
// off it, cuts nothing: the panel tells the user, as the tool does when it
// places one, and the plate is kept whole.
TEST_F(PunchPanelTest, ApplyTellsWhenThePunchNowCoversThePlateOrLiesOffIt)
{
    smpart* part = make_plate();
    punch_feature_ver2* punch = place_punch();
    ASSERT_NE(punch, nullptr);
    struct Case {
        const char* field;
        const char* typed;
        std::string notice;
        double area_cut;
    };
    // The rows build on each other: the second undoes the first, and the fourth the third. Ø200
    // has a radius of 100, and the corner farthest from 30/20 is about 76 away, so the plate is
    // covered. At distance 140 a Ø10 punch starts at 135, beyond the plate's end at 100. The
    // notices are made here, before the punch is changed.
    const Case cases[] = {
        {"parameter1", "200", punch_placement::covered_plate_notice(*punch), 0.0},
        {"parameter1", "10", "", 25.0 * std::numbers::pi},
        {"distance1", "140", punch_placement::outside_plate_notice(*punch), 0.0},
        {"distance1", "30", "", 25.0 * std::numbers::pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        services::ScopedMessageRecorder messages;
        // Key by key, so "140" passes through 1 and 14 first. The one notice expected below must
        // come from the final value, with none added for those in between.
        press_keys(c.field, c.typed);
        apply();
        std::vector<std::string> told;
        for (const auto& box : messages->message_boxes())
            told.push_back(box.text);
        // The whole list is compared, so a notice shown twice fails too, and an empty notice means
        // that no box may appear.
        EXPECT_EQ(told, c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
        // A covering punch counts as cutting 0, not 5000: the plate stays whole instead of
        // disappearing.
        EXPECT_NEAR(plate_area - sheet_area(part), c.area_cut, 1e-6);
    }
}

}  // namespace
