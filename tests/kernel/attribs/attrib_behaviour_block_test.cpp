// The behaviour integers of attribute records: foreign files saved again keep
// each attribute's own block, attributes made here write the default.

#include "foreign_test_data.h"
#include "attrib_walk.h"

#include "platform/kernel/attribs/attrib_gen_values.h"
#include "platform/kernel/attribs/attrib_st.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <sstream>

namespace {

// One attribute record of SAT text: its type, the run of behaviour integers
// and its own data after them.
struct attrib_record {
    std::string type;
    std::string block;
    std::string leaf;
    // Defaulted comparison goes through type, block and leaf in the order they are declared.
    // attrib_records sorts with it and the tests compare whole vectors with it, so a field added
    // here also takes part in equality.
    auto operator<=>(const attrib_record&) const = default;
};

// Lets gtest print a readable record when a comparison of records fails.
std::ostream& operator<<(std::ostream& os, const attrib_record& r)
{
    return os << r.type << " [" << r.block << "] " << r.leaf;
}

// Tokens of the records after the header, with counted strings ("@n text")
// kept whole so that their contents are not taken for syntax.
std::vector<std::string> record_tokens(const std::string& text)
{
    std::size_t pos = 0;
    // The header takes three lines, so the records start after the third newline.
    for (int line = 0; line < 3 && pos != std::string::npos; ++line)
        pos = text.find('\n', pos) + 1;
    if (text.compare(pos, 3, "T @") == 0)  // data-origin line of newer files
        pos = text.find('\n', pos) + 1;
    std::vector<std::string> tokens;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos >= text.size())
            break;
        std::size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        std::string token = text.substr(pos, end - pos);
        // For "@6 Part_A" the number gives 6, the blank after it is skipped and six characters are
        // taken whatever they are, so end moves on by 7. Without this a "#" inside a string would
        // end its record early, and a blank would split the string into two tokens.
        if (token.size() > 1 && token[0] == '@') {
            const std::size_t length = std::stoul(token.substr(1));
            token += ' ' + text.substr(end + 1, length);
            end += 1 + length;
        }
        tokens.push_back(std::move(token));
        pos = end;
    }
    return tokens;
}

bool is_attrib_type(const std::string& type)
{
    // The strict size comparison demands something in front of the suffix, so
    // "rgb_color-st-attrib" counts and a bare "-attrib" does not.
    const std::string suffix = "-attrib";
    return type.size() > suffix.size() && type.ends_with(suffix);
}

// The attribute records of save version 1600 on, whose types are listed in
// `kept` (none listed: all), sorted.
std::vector<attrib_record> attrib_records(const std::string& text, const std::vector<std::string>& kept = {})
{
    // Type, $attr, tag, $next, $prev, $owner, then the block.
    constexpr std::size_t prefix = 6;
    std::vector<attrib_record> found;
    const std::vector<std::string> tokens = record_tokens(text);
    std::size_t start = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // A lone "#" closes a record, so the record is the run of tokens from start up to i.
        // Tokens after the last "#", such as the end marker of the file, never form a record.
        if (tokens[i] != "#")
            continue;
        std::vector<std::string> record(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                                        tokens.begin() + static_cast<std::ptrdiff_t>(i));
        start = i + 1;
        // A dash followed by a digit, as in "-12", is a number and not a type. It has to go first,
        // because the fixed positions counted below start at the type.
        if (!record.empty() && record[0].size() > 1 && record[0][0] == '-' &&
            std::isdigit(static_cast<unsigned char>(record[0][1])))
            record.erase(record.begin());  // sequence number
        if (record.empty() || !is_attrib_type(record[0]) ||
            (!kept.empty() && std::find(kept.begin(), kept.end(), record[0]) == kept.end()))
            continue;
        attrib_record r{record[0], "", ""};
        for (std::size_t k = prefix; k < record.size(); ++k) {
            // Tokens 0 to 5 are left out, and the next behaviour_count tokens form the block and
            // the rest the leaf. The skipped tokens hold pointers to other records, which may be
            // numbered differently once the file is saved again, so comparing them would fail for
            // no good reason.
            std::string& part = k < prefix + ATTRIB::behaviour_count ? r.block : r.leaf;
            part += (part.empty() ? "" : " ") + record[k];
        }
        found.push_back(std::move(r));
    }
    // Sorting makes two files comparable even when their records stand in a different order.
    std::sort(found.begin(), found.end());
    return found;
}

// Joins the default integers with single blanks, the same way attrib_records joins a block, so
// that the two strings can be compared directly. The stream position is 0 only before the first
// value, which therefore gets no blank in front.
std::string default_block()
{
    std::ostringstream os;
    for (int v : ATTRIB::default_behaviour)
        os << (os.tellp() > 0 ? " " : "") << v;
    return os.str();
}

// Types looked at when a foreign text is parsed directly. Attribute records of other types in
// those files are passed over.
const std::vector<std::string> kept_types = {"string_attrib-name_attrib-gen-attrib", "rgb_color-st-attrib"};

struct foreign_file {
    const char* file;
    std::size_t kept_attribs;  // attributes of the kept types in the file
};

// The file with 0 is there on purpose: saving it again must not bring up attributes of the kept
// types.
const foreign_file foreign_files[] = {
    {"bsplinesurfacewithknots.sat", 10}, {"curved_plate.sat", 2},
    {"flat_plate_abaqus_1x1.sat", 2},    {"flat_plate_x2_sesam_10x10_offset_shared_edge.sat", 0},
    {"single_beam_sesam.sat", 3},
};

// gtest finds this by argument lookup and shows the file name for a parameter instead of its raw
// bytes.
void PrintTo(const foreign_file& f, std::ostream* os) { *os << f.file; }

// Holds the file twice: text_ as it was written and body_ as the kernel restored it. The tests
// take their expectations from the text and their results from saving the body.
class ForeignBehaviourBlocks : public ::testing::TestWithParam<foreign_file> {
protected:
    void SetUp() override
    {
        // Must come before the file is read, as the foreign files need not be there.
        KORVANE_SKIP_WITHOUT_FOREIGN_SAT();
        text_ = read_text_file((foreign_sat_dir() / GetParam().file).string());
        ASSERT_FALSE(text_.empty());
        body_ = restore_first(text_);
        ASSERT_NE(body_, nullptr);
    }
    void TearDown() override
    {
        // gtest runs TearDown even when SetUp skipped or failed, and then body_ may still be null.
        if (body_ != nullptr)
            body_->lose();
    }

    std::string text_;
    ENTITY* body_ = nullptr;
};

TEST_P(ForeignBehaviourBlocks, SavedAgainEachAttributeKeepsItsBlock)
{
    // The expected records come from the file's own text and not from a save, so a block lost
    // while restoring cannot go unnoticed. The fixed positions in attrib_records ask for a file
    // whose records already carry blocks.
    const std::vector<attrib_record> original = attrib_records(text_, kept_types);
    ASSERT_EQ(original.size(), GetParam().kept_attribs);
    EXPECT_EQ(attrib_records(save_to_text(body_, 2400)), original);
}

// A record saved at 1400 has no place for the block, so what the foreign file said is lost on the
// way. Restoring that text and saving at 2400 must then give the default integers.
TEST_P(ForeignBehaviourBlocks, ThroughAVersionWithoutBlocksTheDefaultComesBack)
{
    const std::string old_text = save_to_text(body_, 1400);
    ENTITY* from_old = restore_first(old_text);
    ASSERT_NE(from_old, nullptr);
    // No type filter here: the count must match with every attribute record included, so an
    // attribute of some other type coming through would fail the test as well.
    const std::vector<attrib_record> again = attrib_records(save_to_text(from_old, 2400));
    from_old->lose();
    ASSERT_EQ(again.size(), GetParam().kept_attribs);
    for (const attrib_record& r : again)
        EXPECT_EQ(r.block, default_block()) << r;
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignBehaviourBlocks, ::testing::ValuesIn(foreign_files));

TEST(BehaviourBlocks, NewAttributesWriteTheDefault)
{
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(2, 1, 1), block).ok());
    // The attributes hang on the block from construction on and are found through it when it is
    // saved, so the test keeps no pointers to them.
    new ATTRIB_GEN_STRING(block, "text", "value");
    new ATTRIB_GEN_INTEGER(block, "count", 3);
    new ATTRIB_GEN_REAL(block, "weight", 2.5);
    new ATTRIB_RGB(block, 1.0, 0.5, 0.0);
    new ATTRIB_COL(block, 3);
    const std::vector<attrib_record> records = attrib_records(save_to_text(block, 2400));
    // Without the count, an empty result would let the loop below pass without checking anything.
    EXPECT_EQ(records.size(), 5u);
    for (const attrib_record& r : records)
        EXPECT_EQ(r.block, default_block()) << r;
    block->lose();
}

// Pieces made from an attribute (split-off entities, an owner's copies) are
// the same attribute again and carry its block, as read from a foreign file.
TEST(BehaviourBlocks, SplitOffPiecesCarryTheBlock)
{
    KORVANE_SKIP_WITHOUT_FOREIGN_SAT();
    const std::string text = read_text_file((foreign_sat_dir() / "bsplinesurfacewithknots.sat").string());
    ENTITY* body = restore_first(text);
    ASSERT_NE(body, nullptr);
    std::map<std::string, std::string> block_of_type;
    // One block is kept for each type, and a later record of the same type replaces an earlier
    // one. This relies on the file using the same block for all records of a type.
    for (const attrib_record& r : attrib_records(text, kept_types))
        block_of_type[r.type] = r.block;
    ASSERT_EQ(block_of_type.size(), 2u);

    BODY* target = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(2, 1, 1), target).ok());
    int told = 0;
    // The attributes are collected before the first split_owner call, so the pieces made on the
    // target are not visited in turn.
    for (ATTRIB* a : reachable_attribs(body))
        if (is_ATTRIB_RGB(a) || is_ATTRIB_GEN_STRING(a)) {
            a->split_owner(target);
            ++told;
        }
    ASSERT_GT(told, 0);
    // The target is a fresh block without attributes of its own, so the attribute records in its
    // text come from the split calls.
    const std::vector<attrib_record> pieces = attrib_records(save_to_text(target, 2400));
    EXPECT_FALSE(pieces.empty());
    for (const attrib_record& r : pieces) {
        // Checked before the map is indexed, because operator[] would add an empty block for an
        // unknown type.
        ASSERT_TRUE(block_of_type.contains(r.type)) << r;
        EXPECT_EQ(r.block, block_of_type[r.type]) << r;
    }
    target->lose();
    body->lose();
}

}  // namespace
