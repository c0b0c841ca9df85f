// Damaged STEP, IGES and SAT inputs, made from good files by one-word
// changes and cuts, end kvx_trans with the exit code for bad input and a
// message, never with a signal and never with an output file.

#include "exchange/translator/exchange_writer.h"
#include "exchange/translator/exit_codes.h"

#include "run_program.h"
#include "test_folder.h"
#include "test_shapes.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace exchange_testing;

// The text with the first match of pattern replaced by replacement
// ($1 etc. name the pattern's groups); fails the test when nothing matches.
std::string with_first(const std::string& text, const std::string& pattern, const std::string& replacement)
{
    const std::regex re(pattern);
    std::smatch found;
    EXPECT_TRUE(std::regex_search(text, found, re)) << pattern;
    // EXPECT_TRUE does not end the function, so this return keeps the code below from using the
    // prefix and suffix of a failed match.
    if (found.empty())
        return text;
    // format expands $1 to the group's text and "$$" to a single dollar sign, which the SAT case
    // needs for its "$" pointers.
    return found.prefix().str() + found.format(replacement) + found.suffix().str();
}

// Puts `depth` opening and as many closing brackets in front of the loop's list; depth 3 gives
// "EDGE_LOOP('',((()))" and then the old text. The brackets balance, so a missing bracket is not
// what the reader trips over.
std::string nested_deep(const std::string& step, int depth)
{
    const std::string loop = "EDGE_LOOP('',";
    const std::size_t at = step.find(loop);
    EXPECT_NE(at, std::string::npos);
    const std::size_t list = at + loop.size();
    return step.substr(0, list) + std::string(static_cast<std::size_t>(depth), '(') +
           std::string(static_cast<std::size_t>(depth), ')') + step.substr(list);
}

struct DamagedInput {
    const char* name;
    const char* file;  // its name tells kvx_trans the kind
    std::string text;
    const char* output;
};

TEST(BrokenInput, DamagedFilesEndWithTheBadInputCodeAndAMessage)
{
    // Kept apart from the folder of each case, whose listing must show nothing but that case's
    // input.
    TestFolder sources;
    const std::string step_path = sources.file("plate.stp");
    write_plain_step(make_bent_plate(), step_path);
    const std::string step = read_text(step_path);
    const std::string iges_path = sources.file("plate.igs");
    ASSERT_TRUE(write_exchange_file({named_coloured_plate()}, iges_path, FileKind::iges).ok);
    const std::string iges = read_text(iges_path);
    const std::string sat = read_text(KORVANE_BLOCK_SAT);

    // The three self-reference cases in STEP put an entity's own number where it names another:
    // "#17 = ADVANCED_FACE('',(#18" becomes "#17 = ADVANCED_FACE('',(#17". Following such
    // references without a check would never end. The patterns rely on the writer's spacing, such
    // as "#17 = ", and with_first fails the test if that changes.
    const DamagedInput cases[] = {
        {"misspelt entity name", "in.stp", with_first(step, "EDGE_LOOP", "EDGE_LOOQ"), "out.sat"},
        {"face bounded by itself", "in.stp",
         with_first(step, "#([0-9]+) = ADVANCED_FACE\\('([^']*)',\\(#[0-9]+", "#$1 = ADVANCED_FACE('$2',(#$1"),
         "out.sat"},
        {"bound that is its own loop", "in.stp",
         with_first(step, "#([0-9]+) = FACE_(OUTER_)?BOUND\\('([^']*)',#[0-9]+", "#$1 = FACE_$2BOUND('$3',#$1"),
         "out.sat"},
        {"oriented edge that is its own edge", "in.stp",
         with_first(step, "#([0-9]+) = ORIENTED_EDGE\\('([^']*)',\\*,\\*,#[0-9]+", "#$1 = ORIENTED_EDGE('$2',*,*,#$1"),
         "out.sat"},
        {"list nested 100000 deep", "in.stp", nested_deep(step, 100'000), "out.sat"},
        {"IGES cut at 90 %", "in.igs", iges.substr(0, iges.size() * 9 / 10), "out.sat"},
        {"SAT coedge that is its own next", "in.sat",
         with_first(sat, "-23 coedge \\$-1 -1 \\$-1 \\$24", "-23 coedge $$-1 -1 $$-1 $$23"), "out.step"},
        {"SAT cut before its end marker", "in.sat", sat.substr(0, sat.find("End-of-ACIS-data")), "out.step"},
    };
    for (const DamagedInput& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so files left by one run cannot show up in the listing of
        // the next.
        TestFolder folder;
        const std::string input = folder.file(c.file);
        write_text(input, c.text);
        const ProgramRun run = run_kvx_trans({"-i", input, "-o", folder.file(c.output)});
        // Comparing with the exact code also tells a reported error from a run ended by a signal.
        EXPECT_EQ(run.exit_code, exit_status(ExitCode::input_corrupt)) << run.standard_error;
        EXPECT_EQ(run.standard_error.rfind("kvx_trans: ", 0), 0u) << run.standard_error;
        // The bare prefix with its line break has 12 characters, so at least one more is needed
        // for the message to say something.
        EXPECT_GT(run.standard_error.size(), std::string("kvx_trans: \n").size());
        // The input must be the only file left, which rules out a partly written output under any
        // name.
        EXPECT_EQ(folder.listing(), std::vector<std::string>{c.file}) << "no output and no temporary file";
    }
}

// The undamaged sources convert, so each case above fails by its damage.
TEST(BrokenInput, TheUndamagedSourcesConvert)
{
    TestFolder folder;
    write_plain_step(make_bent_plate(), folder.file("plate.stp"));
    ASSERT_TRUE(write_exchange_file({named_coloured_plate()}, folder.file("plate.igs"), FileKind::iges).ok);
    write_text(folder.file("block.sat"), read_text(KORVANE_BLOCK_SAT));
    // The first element spells out std::pair because a list of bare braces gives the loop no type
    // to deduce; the other two are then converted to that type. The outputs have different names
    // because all three runs share one folder.
    for (const auto& [input, output] :
         {std::pair{"plate.stp", "a.sat"}, {"plate.igs", "b.sat"}, {"block.sat", "c.step"}}) {
        SCOPED_TRACE(input);
        const ProgramRun run = run_kvx_trans({"-i", folder.file(input), "-o", folder.file(output)});
        EXPECT_EQ(run.exit_code, 0) << run.standard_error;
    }
}

}  // namespace
