// Part Properties on a 100 x 50 x 2 plate sketched in the harness: the
// measures and their rounding, density and thickness edits through the
// fields, the values written back to the part, and the report on the
// clipboard and in a text file written atomically.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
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

struct PlateOf100By50 : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100;
        choices.width = 50;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PartProperties : public ::testing::Test, public TestApplication {
protected:
    PartProperties()
    {
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        EXPECT_TRUE(harness.command(services::ids::ID_CREATE_SKETCH));
        part = harness.root()->get_FirstSMPart();
        dialog.set_units(1);
        dialog.set_length_precision(4);
    }
    void type(const char* name, const char* text)
    {
        auto* edit = dialog.findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
        emit edit->textEdited(text);
    }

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
    EXPECT_EQ(dialog.shown("area2"), "0.005");
    EXPECT_EQ(dialog.shown("perimeter"), "300");
    EXPECT_EQ(dialog.shown("perimeter2"), "0.3");
    EXPECT_EQ(dialog.shown("contours"), "1");
    EXPECT_EQ(dialog.shown("bend_lines"), "0");
    EXPECT_EQ(dialog.shown("volume"), "0.01");
    EXPECT_EQ(dialog.shown("density"), "7.85");
    EXPECT_EQ(dialog.shown("weight"), "0.0785");
    EXPECT_EQ(dialog.shown("thickness"), "2");
}

TEST_F(PartProperties, DensityAndThicknessTextsThatAreNotPositiveNumbersChangeNothing)
{
    dialog.SetPart(part);
    for (const char* bad : {"-1", "0", "abc", ""}) {
        type("density", bad);
        type("thickness", bad);
        EXPECT_EQ(dialog.shown("volume"), "0.01") << bad;
        EXPECT_EQ(dialog.shown("weight"), "0.0785") << bad;
        EXPECT_DOUBLE_EQ(dialog.density(), 7.85) << bad;
        EXPECT_DOUBLE_EQ(dialog.thickness(), 2.0) << bad;
    }
    type("density", "2,7");  // a decimal comma counts
    EXPECT_EQ(dialog.shown("weight"), "0.027");
    type("thickness", "4");
    EXPECT_EQ(dialog.shown("volume"), "0.02");
    EXPECT_EQ(dialog.shown("weight"), "0.054");
}

TEST_F(PartProperties, ATinyValueShowsMoreDecimalsNotZero)
{
    EXPECT_EQ(dialogs::shown_value(0.00001234, 4).text, "0.00001");
    EXPECT_DOUBLE_EQ(dialogs::shown_value(0.00001234, 4).value, 0.00001);
    EXPECT_EQ(dialogs::shown_value(2.5e-9, 4).text, "0");  // below 8 decimals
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
    dialog.ApplyToPart(part);
    EXPECT_DOUBLE_EQ(part->get_Thickness(), 3.0);
}

TEST_F(PartProperties, TheReportGoesToTheClipboardAndAtomicallyToATextFile)
{
    dialog.SetPart(part);
    const std::vector<std::string> lines = dialog.ReportLines();
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "Name :\t" + part->get_SMPartName());
    EXPECT_EQ(lines[1], "Thickness (mm) :\t2");
    EXPECT_EQ(lines[5], "Delta X (mm) :\t100");
    EXPECT_EQ(lines[7], "Area (mm2) :\t5000");
    EXPECT_EQ(lines[11], "Contours :\t1");
    EXPECT_EQ(lines[14], "Weight (kg) :\t0.0785");
    dialog.OnClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), dialogs::join_lines(lines, "\r\n"));

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "korvane_part_report_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    dialog.set_document_path(folder / "plate.krv");
    std::filesystem::path proposed_seen;
    std::filesystem::path target = folder / "plate.txt";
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
    if (::geteuid() != 0) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        dialog.OnTextFile();
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        ASSERT_FALSE(harness.message_box_texts().empty());
        EXPECT_NE(harness.message_box_texts().back().find("is currently in use"), std::string::npos);
        EXPECT_EQ(read_file(target), dialogs::join_lines(lines, "\n"));
    }
    target = "/proc/korvane_part_report.txt";
    const std::size_t boxes = harness.message_box_texts().size();
    dialog.OnTextFile();
    ASSERT_EQ(harness.message_box_texts().size(), boxes + 1);
    EXPECT_EQ(harness.message_box_texts().back(),
              "/proc/korvane_part_report.txt is currently in use\nor is read only.");
    EXPECT_FALSE(std::filesystem::exists(target));
    std::filesystem::remove_all(folder);
}

TEST(PartPropertiesValues, ProposedReportPathsAndUnits)
{
    EXPECT_EQ(dialogs::proposed_report_path(""), ".txt");
    EXPECT_EQ(dialogs::proposed_report_path("/a/b.c/part.krv"), "/a/b.c/part.txt");
    EXPECT_EQ(dialogs::proposed_report_path("/a/b.c/part"), "/a/b.c/part.txt");
    EXPECT_DOUBLE_EQ(dialogs::volume_of(5000, 2, 1), 0.01);
    EXPECT_DOUBLE_EQ(dialogs::weight_of(0.01, 7.85, 1), 0.0785);
    EXPECT_DOUBLE_EQ(dialogs::weight_of(1.0 / 1728.0, 0.2836, 0), 0.2836);
    EXPECT_DOUBLE_EQ(dialogs::second_area(144.0, 0), 1.0);
    EXPECT_DOUBLE_EQ(dialogs::second_perimeter(24.0, 0), 2.0);
}

}  // namespace
