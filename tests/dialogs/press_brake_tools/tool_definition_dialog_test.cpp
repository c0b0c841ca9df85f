/*
 * Opens the tool definition dialog for the various punch and die kinds and checks the path from
 * typed values to a tool file. The unit system, the folder and any preset values or tool path must
 * be set before show(), since the edits are filled from them. OK checks the values and the file
 * name, and a refusal shows a message, keeps the dialog open and writes no tool. Swan-neck punches
 * also keep a table of segments in a store file beside the tools, and show lengths derived from
 * their outline. The drawing is made again as the values change.
 */
#include "dialogs/press_brake_tools/dialog_tool_definition.h"
#include "dialogs/press_brake_tools/tool_kind_drawing_widget.h"

#include "press_brake_tools/tool_definition_kinds.h"
#include "press_brake_tools/tool_file_names.h"
#include "press_brake_tools/tool_library.h"
#include "tools_dialog_fixture.h"

#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

#include <set>

namespace {

using dialogs::CDialogToolDefinition;
using press_brake_tools::ToolKind;

// Gives each test an existing, empty punch folder F in the user's metric library. The die tests
// save there too, as the dialog writes to whatever folder it is given.
class ToolDefinitionDialog : public ToolsDialogTest {
protected:
    ToolDefinitionDialog() : folder_(folders_.user_folder() / "upper tool library metric" / "F")
    {
        std::filesystem::create_directories(folder_);
    }
    // The trailing slash is needed because the dialog's path is the folder text with the file name
    // directly after it.
    std::string folder_text() const { return folder_.string() + "/"; }
    // A missing edit reads as empty text; where the result goes to std::stod, that throws and the
    // test fails.
    static std::string field(QWidget& dialog, const std::string& name)
    {
        auto* edit = child<QLineEdit>(dialog, name.c_str());
        return edit != nullptr ? edit->text().toStdString() : std::string();
    }
    static void spin(QWidget& dialog, const std::string& name)
    {
        if (auto* button = child<QToolButton>(dialog, name.c_str()))
            button->click();
    }
    // Returns the texts of the recorded boxes in order. Comparing them with a list of one
    // therefore also shows that no second message appeared.
    std::vector<std::string> message_texts()
    {
        std::vector<std::string> texts;
        for (const auto& box : messages_->message_boxes())
            texts.push_back(box.text);
        return texts;
    }

    std::filesystem::path folder_;
};

TEST_F(ToolDefinitionDialog, EveryKindOpensWithTheDefaultsOfTheUnitSystemUnlessPreset)
{
    for (const bool inches : {false, true}) {
        // Units type 0 is inches and 1 is metric. It is set before the dialog is built, because
        // defaults, step and unit labels depend on it.
        COptionsHolder::GetGeneral().SetUnitsType(inches ? 0 : 1);
        for (const auto& kind : press_brake_tools::tool_definition_kinds()) {
            CDialogToolDefinition dialog(kind.kind);
            dialog.m_strFolder = folder_text();
            dialog.show();
            const auto defaults = press_brake_tools::default_tool_values(kind.kind, inches);
            const auto symbols = press_brake_tools::tool_kind_values(kind.kind);
            // Symbols and default values run in parallel: symbols[i] names the edit value_<symbol>
            // that must hold values[i].
            for (std::size_t i = 0; i < symbols.size(); ++i)
                EXPECT_EQ(std::stod(field(dialog, "value_" + std::string(symbols[i]))), defaults.values[i])
                    << kind.class_name << " " << symbols[i];
            EXPECT_EQ(std::stod(field(dialog, "weight")), defaults.weight) << kind.class_name;
            EXPECT_EQ(child<QLabel>(dialog, "load_unit")->text().toStdString(), inches ? "T/ft" : "T/m");
            EXPECT_DOUBLE_EQ(dialog.m_dblStep, inches ? 0.001 : 0.01);
        }
    }
    // A preset dialog keeps every preset value, zeros included.
    auto preset = press_brake_tools::default_tool_values(ToolKind::punch_shoulder, false);
    preset.weight = 0.0;
    // The first value of this kind is Hs. Zero must appear as 0 and not be taken for a value that
    // was left out and needs its default.
    preset.values[0] = 0.0;
    CDialogToolDefinition dialog(ToolKind::punch_shoulder);
    dialog.m_values = preset;
    dialog.show();
    EXPECT_EQ(field(dialog, "weight"), "0");
    EXPECT_EQ(field(dialog, "value_Hs"), "0");
}

TEST_F(ToolDefinitionDialog, Die01RefusesCAtHalfTheOpeningAndBuildsJustAbove)
{
    CDialogToolDefinition dialog(ToolKind::die_single_v);
    dialog.m_strFolder = folder_text();
    dialog.show();
    // The limit is strict: half of 30 is 15, so C = 15 is refused and 15.001 is accepted.
    type(dialog, "value_V", "30");
    type(dialog, "value_C", "15");
    type(dialog, "file_name", "V30");
    click(dialog, "ok");
    EXPECT_TRUE(dialog.isVisible());
    // The system's words, then the value to mend and why.
    const std::string refusal = "Please define realistic values: C must be greater than V/2 (C is 15, V is 30).";
    // The list has one entry, so the user sees a single message for the refused value.
    EXPECT_EQ(message_texts(), std::vector<std::string>{refusal});
    EXPECT_EQ(dialog.findChild<QLabel*>("field_check")->text().toStdString(), refusal) << "shown under the values";
    EXPECT_FALSE(std::filesystem::exists(folder_ / "V30.lower"));
    type(dialog, "value_C", "15.001");
    click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "V30.lower"));
    EXPECT_EQ(dialog.GetToolFilePath(), folder_text() + "V30.lower");
    const auto reading = press_brake_tools::read_tool_file(folder_ / "V30.lower");
    // Stops the test if the file could not be read, since the next line dereferences values.
    ASSERT_TRUE(reading.values);
    // C is the sixth value of this kind, hence index 5.
    EXPECT_DOUBLE_EQ(reading.values->values[5], 15.001);
}

TEST_F(ToolDefinitionDialog, ValuesWithoutARealOutlineAndFieldsWithoutANumberBuildNothing)
{
    struct Case {
        ToolKind kind;
        const char* field;
        const char* text;
        const char* message;
    };
    // Each case changes one field and leaves the rest at the metric defaults, which is where the
    // other number in a message comes from. Rb is 18 by default, so Hb may be at most 36 and 36.5
    // is refused. The text 1e308 is a valid double, yet beyond the limit of 999999.
    const Case cases[] = {
        {ToolKind::punch_radius, "value_Hb", "36.5",
         "Please define realistic values: Hb must be at most 2 Rb (Hb is 36.5, Rb is 18)."},
        {ToolKind::punch_radius, "value_Rb", "0",
         "Please define realistic values: Rb must be greater than 0 (Rb is 0)."},
        {ToolKind::punch_radius, "value_W", "abc", "W must be a number, not \"abc\"."},
        {ToolKind::punch_swan_neck, "value_A", "", "A is empty: type a number."},
        {ToolKind::punch_swan_neck, "value_A", "1e308", "A must be at most 999999, not 1e308."},
        {ToolKind::die_variable, "value_Sw", "40",
         "Please define realistic values: Sw must be less than Jf (Sw is 40, Jf is 32)."},
        {ToolKind::die_variable, "value_G", "-1",
         "Please define realistic values: G must be greater than 0 (G is -1)."},
        {ToolKind::die_variable, "value_H", "x", "H must be a number, not \"x\"."},
        {ToolKind::die_single_v, "weight", "heavy", "Weight must be a number, not \"heavy\"."},
    };
    for (const Case& c : cases) {
        // Without this, the messages of earlier cases would still be in the list and the
        // comparison with one message would fail.
        messages_->clear();
        CDialogToolDefinition dialog(c.kind);
        dialog.m_strFolder = folder_text();
        dialog.show();
        type(dialog, c.field, c.text);
        // The name is valid, so the refusal can only come from the changed field.
        type(dialog, "file_name", "T");
        click(dialog, "ok");
        EXPECT_TRUE(dialog.isVisible()) << c.field;
        EXPECT_EQ(message_texts(), std::vector<std::string>{c.message}) << c.field;
        // The cases mix punches and dies, so both extensions are looked for.
        EXPECT_TRUE(press_brake_tools::scan_tool_names(folder_, ".upper").empty());
        EXPECT_TRUE(press_brake_tools::scan_tool_names(folder_, ".lower").empty());
    }
}

TEST_F(ToolDefinitionDialog, SpinsStepAndKeepTheDecimalsTheirStepNeeds)
{
    COptionsHolder::GetGeneral().SetUnitsType(0);
    CDialogToolDefinition head(ToolKind::punch_head);
    head.show();
    EXPECT_EQ(field(head, "value_W"), "0.315");
    // The inch step is 0.001: one up and two down lead from 0.315 through 0.316 and 0.315 to
    // 0.314, with no decimal lost.
    spin(head, "up_W");
    EXPECT_EQ(field(head, "value_W"), "0.316");
    spin(head, "down_W");
    spin(head, "down_W");
    EXPECT_EQ(field(head, "value_W"), "0.314");
    // The change applies to dialogs built from here on, so die steps by 0.01.
    COptionsHolder::GetGeneral().SetUnitsType(1);
    CDialogToolDefinition die(ToolKind::die_foot);
    die.show();
    // One step down from 0.005 would give -0.005; the field stops at 0.00.
    type(die, "value_R", "0.005");
    spin(die, "down_R");
    EXPECT_EQ(field(die, "value_R"), "0.00");
    spin(die, "up_V");
    EXPECT_EQ(field(die, "value_V"), "32.010");
    // An empty field has no number to step from, so the button leaves it empty.
    type(die, "value_V", "");
    spin(die, "up_V");
    EXPECT_EQ(field(die, "value_V"), "");
}

TEST_F(ToolDefinitionDialog, ARefusedNameKeepsTheDialogOpenWithTheComposedPath)
{
    CDialogToolDefinition dialog(ToolKind::punch_head);
    dialog.m_strFolder = folder_text();
    // The edit receives only the bare name, Old, without folder and extension.
    dialog.m_strToolPath = folder_text() + "Old.upper";
    dialog.show();
    EXPECT_EQ(field(dialog, "file_name"), "Old");
    type(dialog, "file_name", "a/b");
    click(dialog, "ok");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(message_texts(), std::vector<std::string>{"Invalid file name !"});
    // The path is composed before the name is judged, so it holds the refused name.
    // GetToolFileName() instead keeps the name the dialog was opened with, even after P2 has been
    // saved.
    EXPECT_EQ(dialog.GetToolFilePath(), folder_text() + "a/b.upper");
    EXPECT_EQ(dialog.GetToolFileName(), "Old");
    type(dialog, "file_name", "P2");
    click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "P2.upper"));
    EXPECT_EQ(dialog.GetToolFileName(), "Old");
}

TEST_F(ToolDefinitionDialog, TheSwanNeckKeepsItsSegmentsInTheFolderStore)
{
    CDialogToolDefinition dialog(ToolKind::punch_swan_neck);
    dialog.m_strFolder = folder_text();
    dialog.m_strToolPath = folder_text() + "P.upper";
    dialog.show();
    auto* table = child<QTableWidget>(dialog, "segments");
    ASSERT_NE(table, nullptr);
    // The default segments are 20, 40 and 100. The columns hold the length, the count and a mark,
    // which only the last row carries here.
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 0)->text().toStdString(), "20");
    EXPECT_EQ(table->item(2, 2)->text().toStdString(), "*");
    // New lengths go in by size: 35 lands between 20 and 40, at row 1.
    type(dialog, "segment_length", "35");
    click(dialog, "add_segment");
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->item(1, 0)->text().toStdString(), "35");
    // 40 is already in the table, so no row is added and the text stays in the edit. Text that is
    // no number is cleared instead, as abc shows.
    type(dialog, "segment_length", "40");
    click(dialog, "add_segment");
    EXPECT_EQ(field(dialog, "segment_length"), "40");
    type(dialog, "segment_length", "abc");
    click(dialog, "add_segment");
    EXPECT_EQ(field(dialog, "segment_length"), "");
    EXPECT_EQ(table->rowCount(), 4);
    // Remove before any selection takes the first row.
    click(dialog, "remove_segment");
    EXPECT_EQ(table->item(0, 0)->text().toStdString(), "35");
    // Column 1 is the count, which reaches the store as <NUM>[2] in the row of 35.
    table->item(0, 1)->setText("2");
    click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    std::ifstream in(folder_ / "tool_store.txt", std::ios::binary);
    const std::string store{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // OK writes the table under the tool's bare name P, one line per segment: the length with two
    // decimals, the count and the mark. The removed 20 is gone.
    EXPECT_EQ(store, "[$TOOL$P$TOOL$]\r\n\t<TYPE>[35.00]<NUM>[2]<HOLM>[]\r\n\t<TYPE>[40.00]<NUM>[0]<HOLM>[]\r\n"
                     "\t<TYPE>[100.00]<NUM>[0]<HOLM>[*]\r\n");
}

TEST_F(ToolDefinitionDialog, TheSwanNecksShowTheLengthsThatFollowFromTheirValues)
{
    CDialogToolDefinition neck(ToolKind::punch_swan_neck);
    neck.show();
    const char* names[] = {"derived_D1", "derived_D2", "derived_D3", "derived_D4", "derived_D5"};
    // At opening the stored lengths (here the defaults); computed from the
    // outline after the first accepted change.
    const char* defaults[] = {"34.19", "41.00", "7.00", "17.00", "97.00"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(child<QLabel>(neck, names[i])->text().toStdString(), defaults[i]) << names[i];
    type(neck, "value_F", "60");
    // QLineEdit emits textEdited for edits by the user and not for text set by code, so the signal
    // is raised here to have the lengths computed again.
    neck.findChild<QLineEdit*>("value_F")->textEdited("60");
    EXPECT_EQ(child<QLabel>(neck, "derived_D1")->text().toStdString(), "34.20");
    // Raising F to 60 moves 4.17 from one length to the other: D5 grows from 97.00 to 101.17 while
    // D3 shrinks from 7.00 to 2.83.
    EXPECT_EQ(child<QLabel>(neck, "derived_D5")->text().toStdString(), "101.17");
    EXPECT_EQ(child<QLabel>(neck, "derived_D3")->text().toStdString(), "2.83");
    CDialogToolDefinition rounded(ToolKind::punch_swan_neck_rounded);
    rounded.show();
    EXPECT_EQ(child<QLabel>(rounded, "derived_D")->text().toStdString(), "10.00");
    type(rounded, "value_L", "10");
    rounded.findChild<QLineEdit*>("value_L")->textEdited("10");
    EXPECT_EQ(child<QLabel>(rounded, "derived_D")->text().toStdString(), "10.05");

    // A stored tool opens with the lengths of its tool attribute.
    CDialogToolDefinition stored(ToolKind::punch_swan_neck);
    stored.m_values = press_brake_tools::default_tool_values(ToolKind::punch_swan_neck, false);
    // These lengths do not belong to the default outline, so seeing them proves that they are
    // shown as stored. The labels round to two decimals: 1.234 gives 1.23 and 5.678 gives 5.68.
    stored.m_values.derived = {1.234, 2, 3, 4, 5.678};
    stored.show();
    EXPECT_EQ(child<QLabel>(stored, "derived_D1")->text().toStdString(), "1.23");
    EXPECT_EQ(child<QLabel>(stored, "derived_D5")->text().toStdString(), "5.68");
}

TEST_F(ToolDefinitionDialog, AFractionalCountIsReportedAndTheStoreKept)
{
    CDialogToolDefinition dialog(ToolKind::punch_swan_neck);
    dialog.m_strFolder = folder_text();
    dialog.m_strToolPath = folder_text() + "P.upper";
    dialog.show();
    // Read after show(), so that anything written on opening is already included and only the
    // effect of OK is compared.
    const std::string kept = bytes_of(folder_ / "tool_store.txt");
    // A count must be whole. With 2.7 the tool file is still written and the dialog closes, but
    // the segments are reported and the store stays byte for byte as it was.
    child<QTableWidget>(dialog, "segments")->item(0, 1)->setText("2.7");
    click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "P.upper"));
    EXPECT_EQ(message_texts(), std::vector<std::string>{" not a real number "});
    EXPECT_EQ(bytes_of(folder_ / "tool_store.txt"), kept);
}

}  // namespace

namespace {

// Each dialog shows the drawing of its kind, with a dimension for every
// field, and draws it again from the values as they change.
TEST_F(ToolDefinitionDialog, EachDialogDrawsItsKindAndFollowsTheValues)
{
    for (const auto& definition : press_brake_tools::tool_definition_kinds()) {
        CDialogToolDefinition dialog(definition.kind);
        dialog.show();
        auto* drawing = dialog.findChild<dialogs::ToolKindDrawingWidget*>("drawing");
        ASSERT_NE(drawing, nullptr) << definition.title;
        EXPECT_EQ(drawing->drawing().dimensions.size(), press_brake_tools::tool_kind_values(definition.kind).size())
            << definition.title;
        const QImage image = drawing->grab().toImage();
        ASSERT_FALSE(image.isNull());
        // Every second pixel in both directions is sampled. A blank widget would yield a single
        // colour, and an outline without dimensions fewer than three.
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        EXPECT_GE(colours.size(), 3u) << definition.title << ": background, outline and dimensions";
    }
    CDialogToolDefinition die(ToolKind::die_single_v);
    die.show();
    auto* drawing = die.findChild<dialogs::ToolKindDrawingWidget*>("drawing");
    ASSERT_NE(drawing, nullptr);
    // Gives the drawn width of the opening V, or 0 if the drawing has no such dimension, which
    // fails the checks below.
    const auto width_of_v = [&] {
        for (const auto& d : drawing->drawing().dimensions)
            if (d.symbol == "V")
                return d.b.x - d.a.x;
        return 0.0;
    };
    EXPECT_DOUBLE_EQ(width_of_v(), 30.0);
    type(die, "value_V", "32");
    die.findChild<QLineEdit*>("value_V")->textEdited("32");
    EXPECT_DOUBLE_EQ(width_of_v(), 32.0);
    spin(die, "up_V");
    // Compared with a tolerance because 32.01 has no exact binary form.
    EXPECT_NEAR(width_of_v(), 32.01, 1e-9);
}

}  // namespace
