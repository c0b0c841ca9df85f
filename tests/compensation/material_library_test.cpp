/*
 * Tests the material library, a text file in which each material is a block of tagged values
 * opened by its name tag. Parsing keeps the original text, so an untouched library returns the
 * same bytes, and replacing, appending or removing a material must leave the other blocks as they
 * were. Bad text is refused with the number of the offending line. The shipped metric file is the
 * starting point for most tests, which cut or patch it in memory.
 */
#include "compensation/material_library.h"
#include "compensation_test_support.h"

namespace {

using compensation::FileError;
using compensation::LibraryUnits;
using compensation::MaterialLibrary;
using compensation::MaterialRecord;

class MaterialLibraryFiles : public CompensationTest {};

TEST_F(MaterialLibraryFiles, ShippedLibrariesAreTheDefaultsAndReadBackByteForByte)
{
    // The built-in defaults and the shipped files must agree to the byte, so a change to one needs
    // the same change in the other.
    for (const auto& [file, units] : {std::pair{"materials_metric.txt", LibraryUnits::millimetres},
                                      std::pair{"materials_inch.txt", LibraryUnits::inches}}) {
        const std::string bytes = shipped(file);
        const auto defaults = compensation::default_materials(units);
        EXPECT_EQ(MaterialLibrary::from_records(defaults).bytes(), bytes) << file;
        FileError error;
        const auto library = MaterialLibrary::parse(bytes, &error);
        ASSERT_TRUE(library) << file << ": " << error.describe();
        EXPECT_EQ(library->bytes(), bytes) << file;
        ASSERT_EQ(library->size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const MaterialRecord& read = library->at(i);
            const MaterialRecord& expected = defaults[i];
            EXPECT_EQ(read.name, expected.name);
            // Pointers to members let one loop compare all the main values; of the two bend
            // records only three values are sampled.
            for (auto field : {&MaterialRecord::RI, &MaterialRecord::KF, &MaterialRecord::RM, &MaterialRecord::RE,
                               &MaterialRecord::RC1, &MaterialRecord::RC2, &MaterialRecord::RC3, &MaterialRecord::WEFF,
                               &MaterialRecord::KC})
                EXPECT_DOUBLE_EQ(read.*field, expected.*field) << read.name;
            EXPECT_DOUBLE_EQ(read.bend1.UL, expected.bend1.UL);
            EXPECT_DOUBLE_EQ(read.bend2.Ri, expected.bend2.Ri);
            EXPECT_DOUBLE_EQ(read.bend2.D, expected.bend2.D);
        }
    }
}

TEST_F(MaterialLibraryFiles, NamesAreFoundOnlyAsAWhole)
{
    const auto library = MaterialLibrary::parse(shipped("materials_metric.txt"));
    ASSERT_TRUE(library);
    EXPECT_EQ(library->find("Mild Steel"), 0u);
    EXPECT_EQ(library->find("Stainless Steel"), 2u);
    // "Steel" is part of two names and must still not match; the comparison is also
    // case-sensitive.
    EXPECT_FALSE(library->find("Steel"));
    EXPECT_FALSE(library->find("mild steel"));
}

TEST_F(MaterialLibraryFiles, MissingTagsLeaveZeroAndWholeStrengthsReadAlike)
{
    // There is no KC tag, the strengths appear with and without decimals, and the lines end in a
    // bare line feed. All of it must come back unchanged from bytes().
    const std::string bytes = "[$M$A$M$] [$RI$1.5$RI$] [$KF$0.9$KF$] [$RM$410$RM$] [$RE$280.00000000$RE$]\n"
                              "\t[$RC1$0.6$RC1$][$RC2$0.4$RC2$][$RC3$3$RC3$][$WEFF$15$WEFF$]\n"
                              "\t[$W_01$12$W_01$]\n"
                              "\t[$W_02$20$W_02$]\n";
    FileError error;
    const auto library = MaterialLibrary::parse(bytes, &error);
    ASSERT_TRUE(library) << error.describe();
    EXPECT_DOUBLE_EQ(library->at(0).KC, 0.0);
    EXPECT_DOUBLE_EQ(library->at(0).RM, 410.0);
    EXPECT_DOUBLE_EQ(library->at(0).RE, 280.0);
    EXPECT_DOUBLE_EQ(library->at(0).bend2.W, 20.0);
    EXPECT_EQ(library->bytes(), bytes);
}

TEST_F(MaterialLibraryFiles, BadLibrariesAreRefusedNamingTheLine)
{
    const std::string good = shipped("materials_metric.txt");
    // Gives the byte offset at which line n begins, counting from 1, so substr(0, line_start(n))
    // keeps the n - 1 lines before it.
    const auto line_start = [&](int n) {
        std::size_t at = 0;
        for (int i = 1; i < n; ++i)
            at = good.find('\n', at) + 1;
        return at;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t line;
    };
    const Case cases[] = {
        {"truncated block", good.substr(0, line_start(11)), 9},
        {"text before the first material", "garbage\r\n" + good, 1},
        {"unclosed name", "[$M$Mild Steel [$RI$1$RI$]\r\n" + good.substr(line_start(2)), 1},
        {"name tag inside a line", good.substr(0, line_start(5)) + "x [$M$B$M$]\r\n", 5},
        {"unclosed value", good.substr(0, line_start(6)) + "\t[$RC1$0.5\r\n" + good.substr(line_start(7)), 6},
        {"value not a number", good.substr(0, line_start(2)) + "\t[$RC1$abc$RC1$]\r\n" + good.substr(line_start(3)), 2},
    };
    for (const auto& c : cases) {
        FileError error;
        EXPECT_FALSE(MaterialLibrary::parse(c.bytes, &error)) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name << ": " << error.describe();
    }
}

TEST_F(MaterialLibraryFiles, ReplacingOneMaterialKeepsEveryOtherBlockByteForByte)
{
    // The other blocks keep even their own line ends.
    std::string bytes = shipped("materials_metric.txt");
    const std::string first_block_end = "[$M$Aluminium";
    std::string first = bytes.substr(0, bytes.find(first_block_end));
    std::string rest = bytes.substr(first.size());
    // After the carriage return is erased, the position rests on the line feed, so the next search
    // moves on and the loop ends. The first block keeps its two-character line ends, which leaves
    // the text mixed.
    for (std::size_t at = 0; (at = rest.find("\r\n", at)) != std::string::npos;)
        rest.erase(at, 1);
    bytes = first + rest;
    auto library = MaterialLibrary::parse(bytes);
    ASSERT_TRUE(library);
    MaterialRecord mild = library->at(0);
    mild.RM = 415;
    library->replace_main_line(0, mild);
    const std::string written = library->bytes();
    // Everything from the second name tag onward must be identical, bare line feeds included; a
    // writer that unified line ends would fail here.
    EXPECT_EQ(written.substr(written.find(first_block_end)), rest);
    EXPECT_NE(written.find("[$RM$415.00000000$RM$]"), std::string::npos);
    EXPECT_EQ(MaterialLibrary::parse(written)->at(0).RC3, 3.255365);
}

TEST_F(MaterialLibraryFiles, AppendAndRemoveBlocks)
{
    auto library = MaterialLibrary::parse(shipped("materials_metric.txt"));
    ASSERT_TRUE(library);
    MaterialRecord copper;
    copper.name = "Copper";
    copper.RM = 100;
    copper.RE = 100;
    library->append(copper);
    // Removing the first block moves the others down: Aluminium goes to 0, and Copper, appended as
    // the fourth, ends at 2.
    library->remove(0);
    const auto reread = MaterialLibrary::parse(library->bytes());
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->size(), 3u);
    EXPECT_EQ(reread->at(0).name, "Aluminium");
    EXPECT_EQ(reread->at(2).name, "Copper");
    // RC3 was never set on the new record and comes back as zero.
    EXPECT_DOUBLE_EQ(reread->at(2).RC3, 0.0);
}

TEST_F(MaterialLibraryFiles, AppendingAfterALastLineWithoutItsEndKeepsBlocksApart)
{
    std::string bytes = shipped("materials_metric.txt");
    // Drops the final carriage return and line feed. If the new block were simply joined on, its
    // name tag would stand inside the last line, which the parser refuses.
    bytes.resize(bytes.size() - 2);
    auto library = MaterialLibrary::parse(bytes);
    ASSERT_TRUE(library);
    MaterialRecord brass;
    brass.name = "Brass";
    library->append(brass);
    const auto reread = MaterialLibrary::parse(library->bytes());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->size(), 4u);
    EXPECT_DOUBLE_EQ(reread->at(2).bend2.D, 30.0);
}

TEST(MaterialNames, TagsAndLineBreaksAreRefused)
{
    EXPECT_TRUE(compensation::is_valid_material_name("AlMg3 (soft)"));
    // A single dollar sign is enough for refusal because it delimits the tags, and a line break
    // would split the name's line. Spaces and parentheses are allowed.
    for (const char* bad : {"", "A$M$]", "B$", "two\nlines", "cr\r"})
        EXPECT_FALSE(compensation::is_valid_material_name(bad)) << bad;
}

TEST(MaterialFiles, BackupNames)
{
    // The suffix goes before the extension, so the backup remains a .txt file.
    EXPECT_EQ(compensation::backup_file_name("materials_metric.txt"), "materials_metric_copy.txt");
    EXPECT_EQ(compensation::backup_file_name("materials_inch.txt"), "materials_inch_copy.txt");
}

}  // namespace
