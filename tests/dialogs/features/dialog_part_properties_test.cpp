// Part Properties on a 100 x 50 x 2 plate sketched in the harness: the
// measures and their rounding, density and thickness edits through the
// fields, the values written back to the part, and the report on the
// clipboard and in a text file written atomically.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "dialogs/features/dialog_part_properties.h"
#include "dialogs/features/part_properties_values.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "qt_test_application.h"
#include "tool_harness.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

using dialogs::CDialogPartProperties;

// Stands in for the Create New Sketch dialog: run fills in the choices and answers ok at once, so
// the sketch tool gets its plate without opening a window. The fixture's ScopedNeighbour holds a
// pointer to it.
struct PlateOf100By50 : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        // The measures expected below follow from these numbers: area 100 * 50 = 5000, perimeter 2
        // * (100 + 50) = 300 and volume 5000 * 2 = 10000 cubic millimetres, shown as 0.01.
        // Changing one here means recalculating the tests.
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100;
        choices.width = 50;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

// Reads in binary mode so that line ends are compared exactly as they were written. A file that
// cannot be opened gives an empty string, not an error.
std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The part's own record in the model's saved text: the history beside it
// changes lists at every undo, the part must not.
std::string part_record(const std::string& model_text)
{
    const std::size_t at = model_text.find(" smpart-entity_qvl");
    if (at == std::string::npos)
        return {};
    // When the record is on the first line rfind gives npos, and npos + 1 wraps round to 0, the
    // start of the text. A last line without a line end works too, since substr cuts the length at
    // the end of the text.
    const std::size_t start = model_text.rfind('\n', at) + 1;
    return model_text.substr(start, model_text.find('\n', at) - start);
}

class PartProperties : public ::testing::Test, public TestApplication {
protected:
    // The members are already built when this body runs, so the plate's answer is installed before
    // the command asks for it. The tool has to be added before the command that starts it. EXPECT
    // is used because the ASSERT macros cannot be used in a constructor.
    PartProperties()
    {
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        EXPECT_TRUE(harness.command(services::ids::ID_CREATE_SKETCH));
        part = harness.root()->get_FirstSMPart();
        // Unit 1 selects millimetres, and values are shown with up to four decimals.
        dialog.set_units(1);
        dialog.set_length_precision(4);
    }
    // Finds a control by its object name. A missing one is reported by name but still returned as
    // null, because ASSERT needs a function that returns void; a caller that uses the result
    // directly then crashes after the message.
    template <class W>
    W* widget(const char* name)
    {
        auto* w = dialog.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Types as a user would. Qt emits textEdited only for edits made by the user and not for
    // setText, so the signal is sent by hand after the text is in place. A failed ASSERT leaves
    // only this helper, not the calling test.
    void type(const char* name, const char* text)
    {
        auto* edit = dialog.findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
        emit edit->textEdited(text);
    }

    // The order matters: members are destroyed in reverse, so the dialog goes before the harness
    // that holds the part, and the installed pointer to the plate goes before the plate itself.
    tool_harness::ToolHarness harness;
    PlateOf100By50 plate;
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    smpart* part = nullptr;
    CDialogPartProperties dialog;
};

TEST_F(PartProperties, APlateShowsItsMeasuresInMillimetres)
{
    ASSERT_NE(part, nullptr);
    dialog.SetPart(part);
    EXPECT_EQ(dialog.shown("delta_x"), "100");
    EXPECT_EQ(dialog.shown("delta_y"), "50");
    EXPECT_EQ(dialog.shown("area"), "5000");
    // The second area is in square metres, 5000 / 1000000 = 0.005, and the second perimeter in
    // metres, 300 / 1000 = 0.3.
    EXPECT_EQ(dialog.shown("area2"), "0.005");
    EXPECT_EQ(dialog.shown("perimeter"), "300");
    EXPECT_EQ(dialog.shown("perimeter2"), "0.3");
    EXPECT_EQ(dialog.shown("contours"), "1");
    EXPECT_EQ(dialog.shown("bend_lines"), "0");
    EXPECT_EQ(dialog.shown("volume"), "0.01");
    EXPECT_EQ(dialog.shown("density"), "7.85");
    // Volume times density: 0.01 * 7.85 = 0.0785.
    EXPECT_EQ(dialog.shown("weight"), "0.0785");
    EXPECT_EQ(dialog.shown("thickness"), "2");
}

TEST_F(PartProperties, DensityAndThicknessTextsThatAreNotPositiveNumbersChangeNothing)
{
    dialog.SetPart(part);
    // Each text goes into both fields, and the derived volume and weight are checked along with
    // the stored numbers, so a refused text may not reach the calculation either.
    for (const char* bad : {"-1", "0", "abc", ""}) {
        type("density", bad);
        type("thickness", bad);
        EXPECT_EQ(dialog.shown("volume"), "0.01") << bad;
        EXPECT_EQ(dialog.shown("weight"), "0.0785") << bad;
        EXPECT_DOUBLE_EQ(dialog.density(), 7.85) << bad;
        EXPECT_DOUBLE_EQ(dialog.thickness(), 2.0) << bad;
    }
    type("density", "2,7");  // a decimal comma counts
    // 0.01 * 2.7 = 0.027.
    EXPECT_EQ(dialog.shown("weight"), "0.027");
    type("thickness", "4");
    // Twice the thickness doubles the volume, 5000 * 4 = 20000 cubic millimetres or 0.02, and the
    // weight uses the density typed before: 0.02 * 2.7 = 0.054.
    EXPECT_EQ(dialog.shown("volume"), "0.02");
    EXPECT_EQ(dialog.shown("weight"), "0.054");
}

TEST_F(PartProperties, ATinyValueShowsMoreDecimalsNotZero)
{
    // Four decimals would round this to zero, so decimals are added until a digit remains: the
    // fifth gives 0.00001. The returned value is the rounded number, not the original one.
    EXPECT_EQ(dialogs::shown_value(0.00001234, 4).text, "0.00001");
    EXPECT_DOUBLE_EQ(dialogs::shown_value(0.00001234, 4).value, 0.00001);
    EXPECT_EQ(dialogs::shown_value(2.5e-9, 4).text, "0");  // below 8 decimals
    // Four decimals are enough here, so the value is simply rounded and no further digits are
    // added.
    EXPECT_EQ(dialogs::shown_value(12.345678, 4).text, "12.3457");
    EXPECT_EQ(dialogs::shown_value(0.0, 4).text, "0");
}

TEST_F(PartProperties, OkValuesAreWrittenBackIntoThePart)
{
    dialog.SetPart(part);
    type("name", "Lid");
    type("thickness", "3");
    dialog.ApplyToPart(part);
    EXPECT_EQ(part->get_SMPartName(), "Lid");
    EXPECT_DOUBLE_EQ(part->get_Thickness(), 3.0);
    // A refused thickness keeps the part's.
    type("thickness", "-3");
    // The field still reads -3, but what is written is the last accepted thickness, the 3 from
    // above.
    dialog.ApplyToPart(part);
    EXPECT_DOUBLE_EQ(part->get_Thickness(), 3.0);
}

// The swatches open the colour chooser on their own colour; the chosen
// colours, the transparency and the texture reach the part at OK as one
// undo step, and undo gives back the part's saved record byte for byte.
TEST_F(PartProperties, ChosenColoursAndTextureReachThePartAsOneUndoStep)
{
    // The part needs its own materials, because the default material disables the colour buttons
    // and a click on a disabled button does nothing.
    part->set_UseDefaultMaterials(false);
    part->set_ModelColor(0x00102030);
    // Text and marker count are taken before the dialog sees the part, so they describe the state
    // that undo has to restore.
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();
    dialog.SetPart(part);

    std::vector<std::uint32_t> offered;
    // The answers are used up in the order of the clicks below: model, pattern edge, pattern
    // surface.
    std::vector<std::optional<std::uint32_t>> answers = {0x000000FF, 0x0000FF00, 0x00FF0000};
    // Records the colour it is opened on and hands out the next answer. There must be an answer
    // for each click, since front on an empty vector is undefined; the chooser is replaced before
    // the fourth click.
    dialog.set_colour_chooser([&](std::uint32_t current) {
        offered.push_back(current);
        std::optional<std::uint32_t> answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    widget<QPushButton>("model_colour")->click();
    widget<QPushButton>("pattern_edge_colour")->click();
    widget<QPushButton>("pattern_surface_colour")->click();
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0], 0x00102030u);
    // A swatch shows its colour: red is 0x0000FF in 0x00BBGGRR.
    EXPECT_TRUE(widget<QPushButton>("model_colour")->styleSheet().contains("#ff0000"));
    // 0x00FF0000 is blue in the 0x00BBGGRR order, while the style sheet writes red first, hence
    // #0000ff.
    EXPECT_TRUE(widget<QPushButton>("pattern_surface_colour")->styleSheet().contains("#0000ff"));
    // A cancelled chooser keeps the colour.
    dialog.set_colour_chooser([](std::uint32_t) { return std::optional<std::uint32_t>(); });
    widget<QPushButton>("model_colour")->click();
    EXPECT_EQ(dialog.model_colour(), 0x000000FFu);

    // The start value differs from what the chooser is expected to receive, so the check below
    // also shows that it was called.
    std::string texture_offered = "unset";
    dialog.set_texture_chooser([&](const std::string& current) {
        texture_offered = current;
        return std::string("/textures/brushed.bmp");
    });
    widget<QPushButton>("texture_select")->click();
    EXPECT_EQ(texture_offered, "");
    widget<QCheckBox>("texture_map")->setChecked(true);
    widget<QSlider>("transparency")->setValue(30);
    // The label shows the opposite of the slider: 100 - 30 = 70.
    EXPECT_EQ(widget<QLabel>("opacity")->text().toStdString(), "70%");
    type("name", "Lid");

    dialog.ApplyToPart(part);
    EXPECT_EQ(part->get_ModelColor(), 0x000000FFu);
    EXPECT_EQ(part->get_PatternColor(), 0x0000FF00u);
    EXPECT_EQ(part->get_PatternSpecularColor(), 0x00FF0000u);
    EXPECT_EQ(part->get_Transparency(), 30);
    EXPECT_EQ(part->get_TextureFileName(), "/textures/brushed.bmp");
    EXPECT_EQ(part->get_SMPartName(), "Lid");
    // Colours, transparency, texture and name are all written under a single marker, so one undo
    // takes all of them back.
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    const std::string applied = harness.model_text();

    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(part->get_ModelColor(), 0x00102030u);
    EXPECT_EQ(part->get_TextureFileName(), "");
    // part_record gives an empty string when it finds no record, and two empty strings would
    // compare equal without proving anything.
    ASSERT_FALSE(part_record(before).empty());
    EXPECT_EQ(part_record(harness.model_text()), part_record(before));
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(part->get_PatternColor(), 0x0000FF00u);
    EXPECT_EQ(part->get_Transparency(), 30);
    // After redo the whole model text must match, history included, unlike after undo where only
    // the part's record is compared.
    EXPECT_EQ(harness.model_text(), applied);
}

TEST_F(PartProperties, DefaultMaterialDisablesTheOwnDisplaySettingsAndAnUnchangedOkRecordsNothing)
{
    part->set_UseDefaultMaterials(true);
    dialog.SetPart(part);
    EXPECT_FALSE(widget<QPushButton>("model_colour")->isEnabled());
    EXPECT_FALSE(widget<QSlider>("transparency")->isEnabled());
    EXPECT_FALSE(widget<QCheckBox>("texture_map")->isEnabled());
    // Choosing a texture file stays possible under the default material; the switch that maps it
    // is disabled.
    EXPECT_TRUE(widget<QPushButton>("texture_select")->isEnabled());
    widget<QCheckBox>("use_default_material")->click();
    EXPECT_TRUE(widget<QPushButton>("model_colour")->isEnabled());
    EXPECT_TRUE(widget<QSlider>("transparency")->isEnabled());
    // The second click brings the check box back to its state at SetPart, so the dialog holds
    // exactly the part's values when it is applied.
    widget<QCheckBox>("use_default_material")->click();

    const int markers = harness.undo_markers();
    const std::string before = harness.model_text();
    dialog.ApplyToPart(part);
    // Applying unchanged values must not leave an empty undo step, nor alter the saved text.
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(harness.model_text(), before);
}

TEST_F(PartProperties, TheReportGoesToTheClipboardAndAtomicallyToATextFile)
{
    dialog.SetPart(part);
    const std::vector<std::string> lines = dialog.ReportLines();
    // Each line is a label, a colon, a tab and the value. The indexes below depend on the order of
    // all fifteen.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "Name :\t" + part->get_SMPartName());
    EXPECT_EQ(lines[1], "Thickness (mm) :\t2");
    EXPECT_EQ(lines[5], "Delta X (mm) :\t100");
    EXPECT_EQ(lines[7], "Area (mm2) :\t5000");
    EXPECT_EQ(lines[11], "Contours :\t1");
    EXPECT_EQ(lines[14], "Weight (kg) :\t0.0785");
    dialog.OnClipboard();
    // The clipboard text separates lines with CR LF, the text file below with LF alone.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), dialogs::join_lines(lines, "\r\n"));

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "korvane_part_report_test";
    // Leftovers of an earlier run are removed first, so the report found later was written by this
    // one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    dialog.set_document_path(folder / "plate.krv");
    std::filesystem::path proposed_seen;
    std::filesystem::path target = folder / "plate.txt";
    // The asker notes the path proposed to it and answers with target. It holds target by
    // reference, so assigning a new path further down redirects the next report.
    dialog.set_report_path_asker([&](const std::filesystem::path& proposed) {
        proposed_seen = proposed;
        return target;
    });
    dialog.OnTextFile();
    EXPECT_EQ(proposed_seen, folder / "plate.txt");
    EXPECT_EQ(read_file(target), dialogs::join_lines(lines, "\n"));

    // A target that cannot be written: the message, and the old file kept
    // (a folder without write permission stops only users other than root;
    // nobody creates files in /proc).
    type("density", "1");
    // The density of 1 set just before makes the new report differ from lines, with a weight of
    // 0.01 instead of 0.0785. A file still equal to lines therefore shows that the old report was
    // kept.
    if (::geteuid() != 0) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        dialog.OnTextFile();
        // Write permission is given back before the checks, because remove_all at the end could
        // not empty the folder without it.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        ASSERT_FALSE(harness.message_box_texts().empty());
        EXPECT_NE(harness.message_box_texts().back().find("is currently in use"), std::string::npos);
        EXPECT_EQ(read_file(target), dialogs::join_lines(lines, "\n"));
    }
    target = "/proc/korvane_part_report.txt";
    // The block above adds its message only for users other than root, so the count is compared
    // with its value here and not with a fixed number.
    const std::size_t boxes = harness.message_box_texts().size();
    dialog.OnTextFile();
    ASSERT_EQ(harness.message_box_texts().size(), boxes + 1);
    EXPECT_EQ(harness.message_box_texts().back(),
              "/proc/korvane_part_report.txt is currently in use\nor is read only.");
    EXPECT_FALSE(std::filesystem::exists(target));
    std::filesystem::remove_all(folder);
}

// These functions need neither a part nor a dialog, so the test runs without the fixture.
TEST(PartPropertiesValues, ProposedReportPathsAndUnits)
{
    EXPECT_EQ(dialogs::proposed_report_path(""), ".txt");
    // Only the extension of the last path component is replaced; the dot in the folder name b.c is
    // left alone.
    EXPECT_EQ(dialogs::proposed_report_path("/a/b.c/part.krv"), "/a/b.c/part.txt");
    EXPECT_EQ(dialogs::proposed_report_path("/a/b.c/part"), "/a/b.c/part.txt");
    EXPECT_DOUBLE_EQ(dialogs::volume_of(5000, 2, 1), 0.01);
    EXPECT_DOUBLE_EQ(dialogs::weight_of(0.01, 7.85, 1), 0.0785);
    // Unit 0 counts in inches and feet: 1/1728 cubic foot is one cubic inch, which weighs 0.2836
    // at that density. Likewise 144 square inches make 1 square foot and 24 inches make 2 feet.
    EXPECT_DOUBLE_EQ(dialogs::weight_of(1.0 / 1728.0, 0.2836, 0), 0.2836);
    EXPECT_DOUBLE_EQ(dialogs::second_area(144.0, 0), 1.0);
    EXPECT_DOUBLE_EQ(dialogs::second_perimeter(24.0, 0), 2.0);
}

}  // namespace
