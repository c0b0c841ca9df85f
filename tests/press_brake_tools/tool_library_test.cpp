/*
 * Runs the tool library on test folders: filling a new tool folder from the standard set, deleting
 * a tool with what belongs to it, and reading a tool file back into values. The files for the
 * reading test come mostly from the profile builders, some of them left incomplete or altered so
 * that each error text has a file that causes it. The last test builds the standard set again in
 * both unit systems and compares it with the shipped files, leaving the save date out.
 */
#include "press_brake_tools/tool_library.h"

#include "model/objects/press_brake_tool_attribs.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/program_files.h"
#include "press_brake_tools/tool_file_names.h"
#include "press_brake_tools/tool_profile_builder.h"
#include "sat_save_date.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps the line ends as they are on disk, which the comparisons with "\r\n" text rely
// on. A file that cannot be opened gives an empty string, because the stream iterator is at its
// end from the start.
std::string library_file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ToolLibrary : public ::testing::Test {
protected:
    ToolLibrary()
        : standard_(folders_.program_folder() / "lower tool library metric"),
          library_(folders_.user_folder() / "lower tool library metric")
    {
        std::filesystem::create_directories(standard_);
        std::filesystem::create_directories(library_);
        // The standard folder holds one tool with a picture, one with a dot in its name and no
        // picture, and one file that is no tool, so a copy can be checked for what it takes and
        // what it leaves.
        std::ofstream(standard_ / "V30.lower") << "profile";
        std::ofstream(standard_ / "V30.bmp") << "picture";
        std::ofstream(standard_ / "a.b.lower") << "profile";
        std::ofstream(standard_ / "notes.txt") << "not a tool";
    }

    // Must stay declared before the two paths: members are initialised in declaration order, and
    // both paths are built from folders_.
    services::ScopedTestFolders folders_;
    std::filesystem::path standard_;
    std::filesystem::path library_;
};

TEST_F(ToolLibrary, ANewFolderGetsTheStandardSetWithItsPicturesAndUnsafeNamesTouchNothing)
{
    ASSERT_TRUE(press_brake_tools::create_tool_folder(library_, "Shop", standard_, ".lower").ok());
    EXPECT_EQ(library_file_bytes(library_ / "Shop" / "V30.lower"), "profile");
    EXPECT_EQ(library_file_bytes(library_ / "Shop" / "V30.bmp"), "picture");
    EXPECT_TRUE(std::filesystem::exists(library_ / "Shop" / "a.b.lower"));
    EXPECT_FALSE(std::filesystem::exists(library_ / "Shop" / "notes.txt"));
    for (const char* name : {"..", ".", "a/b", ".x", "x.", ""}) {
        const auto result = press_brake_tools::create_tool_folder(library_, name, standard_, ".lower");
        EXPECT_FALSE(result.ok()) << name;
        EXPECT_EQ(result.message(), "Invalid directory name !");
    }
    EXPECT_EQ(press_brake_tools::list_tool_folders(library_), std::vector<std::string>{"Shop"});
    // Traces that the refused names would have left: ".." resolves from the library to the user
    // folder, and "a/b" would have needed a folder "a" in the library.
    EXPECT_FALSE(std::filesystem::exists(folders_.user_folder() / "V30.lower"));
    EXPECT_FALSE(std::filesystem::exists(library_ / "a"));
}

TEST_F(ToolLibrary, DeletingADieRemovesItsFileItsPictureAndItsInnerRadiusEntry)
{
    ASSERT_TRUE(press_brake_tools::create_tool_folder(library_, "Shop", standard_, ".lower").ok());
    // The path carries no extension. The deletion adds the one for the tool and the one for its
    // picture, and the inner radius file uses this bare path as its key.
    const std::filesystem::path tool = library_ / "Shop" / "V30";
    // An entry is a header line with the path between markers, followed by four value lines, all
    // ending in "\r\n". The entry to delete is written before this one, so removing a line too
    // many or too few would show in the final comparison.
    const std::string other = "\t$$<other>$$\r\n1\r\n2\r\n3\r\n4\r\n";
    std::ofstream(folders_.user_folder() / "lower_tool_innerRadius_old.txt", std::ios::binary)
        << "\t$$<" + tool.string() + ">$$\r\na\r\nb\r\nc\r\nd\r\n" + other;
    ASSERT_TRUE(press_brake_tools::delete_tool_files(tool, ".lower").ok());
    EXPECT_FALSE(std::filesystem::exists(library_ / "Shop" / "V30.lower"));
    EXPECT_FALSE(std::filesystem::exists(library_ / "Shop" / "V30.bmp"));
    EXPECT_TRUE(std::filesystem::exists(library_ / "Shop" / "a.b.lower"));
    EXPECT_EQ(library_file_bytes(folders_.user_folder() / "lower_tool_innerRadius_old.txt"), other);
}

TEST_F(ToolLibrary, AToolFileGivesBackItsKindAndValuesOrSaysWhyNot)
{
    auto values = press_brake_tools::default_tool_values(press_brake_tools::ToolKind::die_single_v, false);
    // One value is changed before writing, so the comparison below shows that the numbers come
    // from the file and are not the kind's defaults.
    values.values[1] = 32.0;
    const std::filesystem::path path = library_ / "V32.lower";
    ASSERT_TRUE(press_brake_tools::create_tool_profile({values, path, false, 5.0}).result.ok());
    const auto reading = press_brake_tools::read_tool_file(path);
    ASSERT_TRUE(reading.values) << reading.error;
    EXPECT_EQ(reading.values->kind, press_brake_tools::ToolKind::die_single_v);
    EXPECT_EQ(reading.values->values, values.values);
    EXPECT_EQ(reading.values->weight, 20.0);
    EXPECT_EQ(reading.values->max_load, 100.0);
    EXPECT_TRUE(reading.values->derived.empty()) << "a die derives no lengths";

    // A swan-neck punch gives back the lengths its picture showed, as kept
    // (here 1.5 in place of the 34.20 its outline gives).
    auto neck = press_brake_tools::default_tool_values(press_brake_tools::ToolKind::punch_swan_neck, false);
    // Only the first derived length is altered; the other four come back as the defaults had them.
    neck.derived[0] = 1.5;
    ASSERT_TRUE(press_brake_tools::create_tool_profile({neck, library_ / "N.upper", false, 5.0}).result.ok());
    const auto neck_reading = press_brake_tools::read_tool_file(library_ / "N.upper");
    ASSERT_TRUE(neck_reading.values) << neck_reading.error;
    EXPECT_EQ(neck_reading.values->derived, (std::vector<double>{1.5, 41.0, 7.0, 17.0, 97.0}));

    EXPECT_EQ(press_brake_tools::read_tool_file(library_ / "missing.lower").error,
              "The tool file missing.lower cannot be read.");
    // A profile without the tool attribute, and one of a kind no dialog knows.
    const auto outline = press_brake_tools::compute_tool_outline(values);
    ASSERT_TRUE(outline);
    // The same body serves for two files. Saving leaves it usable, and it is deleted with
    // api_delent once both are written.
    BODY* plain = press_brake_tools::build_tool_profile_sheet(*outline, values);
    ASSERT_TRUE(press_brake_tools::save_tool_profile(plain, library_ / "plain.lower", false));
    // The attribute is attached only after the first save, so plain.lower has geometry but no
    // attribute, while odd.lower gets one whose code is then overwritten.
    press_brake_tools::attach_tool_attribute(plain, values);
    // The kinds use the codes 10 to 15 and 20 to 25, so 27 belongs to none of them. The lower
    // attribute is the one to look for because the values describe a die.
    find_attrib_vorazuz_tool_lower(plain)->ShapeCode = 27;
    ASSERT_TRUE(press_brake_tools::save_tool_profile(plain, library_ / "odd.lower", false));
    api_delent(plain);
    EXPECT_EQ(press_brake_tools::read_tool_file(library_ / "plain.lower").error,
              "The tool file plain.lower holds no tool attribute.");
    EXPECT_EQ(press_brake_tools::read_tool_file(library_ / "odd.lower").error,
              "The tool file odd.lower holds an unknown tool kind 27.");
    // A file that exists but does not parse gives the same text as a missing one. The texts name
    // the file without its folder.
    std::ofstream(library_ / "junk.lower") << "not a SAT file";
    EXPECT_EQ(press_brake_tools::read_tool_file(library_ / "junk.lower").error,
              "The tool file junk.lower cannot be read.");
}

}  // namespace

namespace {

using press_brake_tools_test::without_save_date;

// The shipped standard set is what the builders make of each kind's
// defaults. Its pictures need the application's tools view: the gl test
// ToolProfileViewsGl.TheStandardSetIsWrittenWithItsPictures rewrites the set
// in the source tree when KORVANE_WRITE_STANDARD_SET=1 is set.
TEST(ToolStandardSet, TheShippedStandardSetIsWhatTheBuildersMake)
{
    const std::filesystem::path shipped(KORVANE_SOURCE_DATA_DIR);
    services::ScopedTestFolders folders;
    for (const bool inches : {false, true}) {
        ASSERT_TRUE(press_brake_tools::write_standard_tool_set(folders.user_folder(), inches).ok());
        for (const bool punches : {false, true}) {
            const std::string library(press_brake_tools::tool_library_name(punches, inches));
            // The names come from the shipped folder, so the loop checks the shipped files against
            // the built ones. A tool that is built but not shipped shows up only through the count
            // of six, which holds for each of the four libraries.
            const auto names =
                press_brake_tools::scan_tool_names(shipped / library, press_brake_tools::tool_side_extension(punches));
            ASSERT_EQ(names.size(), 6u) << library;
            for (const std::string& name : names) {
                const std::string file = name + std::string(press_brake_tools::tool_side_extension(punches));
                // The save date differs from run to run and is taken out of both sides; the rest
                // has to match byte for byte. A change to a builder or a default therefore calls
                // for writing the shipped set again.
                EXPECT_EQ(without_save_date(library_file_bytes(shipped / library / file)),
                          without_save_date(library_file_bytes(folders.user_folder() / library / file)))
                    << library << "/" << file;
                const auto reading = press_brake_tools::read_tool_file(shipped / library / file);
                ASSERT_TRUE(reading.values) << reading.error;
                // Ties the file name to the kind stored inside, so two shipped files with swapped
                // names would fail here.
                EXPECT_EQ(press_brake_tools::standard_tool_name(reading.values->kind), name);
                // Pictures are tested only for being there, not for what they show.
                EXPECT_TRUE(std::filesystem::exists(shipped / library / (name + ".bmp"))) << "picture of " << name;
            }
        }
    }
}

}  // namespace
