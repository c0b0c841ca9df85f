// The record table (record_fields.h) of a probe class with a field of every
// kind and three versions of its record: what it writes, what files of each
// version read back as, and the copy and debug lines it derives.

#include "../root/model_test_support.h"

#include "model/framework/model_record.h"
#include "platform/kernel/entity/entity_pattern.h"
#include "platform/kernel/entity/pointer_fix.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

// Starts at 1, and red is the probe's initial value, so a colour that was not read shows as 1 and
// not as 0.
enum class probe_colour { red = 1, green = 2, blue = 3 };

// Version 0 held the count, the cells and the colour; 150 added length,
// switch and stamp; 160 name, position and direction.
class record_probe : public ENTITY {
    KERNEL_ENTITY_DECL(record_probe, ENTITY)
public:
    // These initial values matter to the tests: a field that a file lacks, and that states no
    // older value, keeps the one given here.
    int count_ = 7;
    std::array<int, 3> cells_{0, 0, 0};
    probe_colour colour_ = probe_colour::red;
    double length_ = 2.5;
    bool on_ = false;
    long long stamp_ = 0;
    std::string name_ = "none";
    SPAposition at_{1.0, 2.0, 3.0};
    SPAvector direction_{0.0, 0.0, 1.0};
    // Not in the record: a copy and a read keep their own.
    int scratch_ = 0;

    static auto own_fields()
    {
        using P = record_probe;
        // The order of the entries is the order in the file. since(150, -1.0) makes an older file
        // read as -1.0, while since() without a value leaves what the constructor set. A label
        // gives the field a debug line. Older records are prefixes of newer ones, so a new field
        // belongs at the end with its own version.
        return model_record<P>(record_int(&P::count_, "Count"), record_int_array(&P::cells_),
                               record_int(&P::colour_, "Colour"), record_real(&P::length_, "Length").since(150, -1.0),
                               record_flag(&P::on_, "On").since(150), record_long(&P::stamp_).since(150),
                               record_string(&P::name_, "Name").since(160, "old"), record_position(&P::at_).since(160),
                               record_vector(&P::direction_).since(160));
    }
};

KERNEL_ENTITY_DEF_RECORD(record_probe, "record_probe")

namespace {

record_probe* filled_probe()
{
    // Each field gets something other than its initial value, so one that is skipped in writing,
    // reading or copying cannot pass unnoticed.
    auto* p = new record_probe;
    p->count_ = 42;
    p->cells_ = {4, 5, 6};
    p->colour_ = probe_colour::blue;
    p->length_ = 0.375;
    p->on_ = true;
    // Too large for 32 bits, so a narrower path would spoil it.
    p->stamp_ = 1700000000123LL;
    p->name_ = "hello";
    p->at_ = SPAposition(-1.5, 0.0, 8.0);
    p->direction_ = SPAvector(0.0, 3.0, -4.0);
    // Outside the table: 99 must turn up neither in a copy nor after a read.
    p->scratch_ = 99;
    return p;
}

// The probe's own tokens, in file order, as the current version writes them.
const std::vector<std::string> current_tokens = {"42",       "4",    "5", "6", "3", "0.375", "1", "1700000000123",
                                                 "@5 hello", "-1.5", "0", "8", "0", "3",     "-4"};

// The probe's record line of the text, as tokens.
std::vector<std::string> probe_tokens(const std::string& text)
{
    for (const std::string& line : model_test::lines_of(text)) {
        std::vector<std::string> tokens = model_test::record_tokens(line);
        // The first token of a record is its index, the second its class chain. The size test also
        // passes over lines too short to have one.
        if (tokens.size() > 1 && tokens[1] == "record_probe")
            return tokens;
    }
    // Empty when the text has no probe; the callers' size checks or comparisons then have nothing
    // to match.
    return {};
}

// The text as a file of an older version writes it: the probe's record
// without its last `missing` tokens.
std::string without_last_tokens(const std::string& text, int missing)
{
    std::vector<std::string> lines = model_test::lines_of(text);
    for (std::string& line : lines) {
        std::vector<std::string> tokens = model_test::record_tokens(line);
        if (tokens.size() <= 1 || tokens[1] != "record_probe")
            continue;
        // The record ends with "#".
        tokens.erase(tokens.end() - 1 - missing, tokens.end() - 1);
        // The line is put together again from its remaining tokens, with single spaces between
        // them.
        line.clear();
        for (const std::string& t : tokens)
            line += t + " ";
        // Drops the space after the last token. The line cannot be empty here, since the closing
        // "#" is kept.
        line.pop_back();
    }
    return model_test::join_lines(lines);
}

// Restores the text as a file of the given version and returns its first probe, or null when there
// is none, which callers must check. The entity stays valid after the local list is gone, because
// the list does not own it.
record_probe* read_probe(const std::string& text, int version)
{
    ENTITY_LIST all;
    const outcome read = model_test::restore_text(text, version, all);
    EXPECT_TRUE(read.ok()) << read.message();
    for (ENTITY* e : all)
        if (is_type<record_probe>(e))
            return static_cast<record_probe*>(e);
    return nullptr;
}

TEST(RecordFields, TheTableWritesEachFieldOnceInItsOrderAndKind)
{
    const std::vector<std::string> tokens = probe_tokens(model_test::save_text(filled_probe()));
    ASSERT_GE(tokens.size(), current_tokens.size() + 1);
    // Takes the 15 tokens just before the closing "#". What stands ahead of them belongs to the
    // index, the chain and the base class.
    const std::vector<std::string> own(tokens.end() - 1 - static_cast<long>(current_tokens.size()), tokens.end() - 1);
    EXPECT_EQ(own, current_tokens);
    EXPECT_EQ(tokens.back(), "#");
}

TEST(RecordFields, ACurrentFileReadsEveryValueBack)
{
    // Version 170 lies above the table's highest since(), 160, so each field is expected in the
    // file.
    record_probe* p = read_probe(model_test::save_text(filled_probe()), 170);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count_, 42);
    EXPECT_EQ(p->cells_, (std::array<int, 3>{4, 5, 6}));
    EXPECT_EQ(p->colour_, probe_colour::blue);
    EXPECT_DOUBLE_EQ(p->length_, 0.375);
    EXPECT_TRUE(p->on_);
    EXPECT_EQ(p->stamp_, 1700000000123LL);
    EXPECT_EQ(p->name_, "hello");
    EXPECT_DOUBLE_EQ(p->at_.x(), -1.5);
    EXPECT_DOUBLE_EQ(p->at_.z(), 8.0);
    EXPECT_DOUBLE_EQ(p->direction_.y(), 3.0);
    EXPECT_DOUBLE_EQ(p->direction_.z(), -4.0);
    EXPECT_EQ(p->scratch_, 0);
}

TEST(RecordFields, AFileOfVersion150LacksTheFieldsOf160AndReadsTheirOlderValues)
{
    // name (one token), position and vector (three each).
    const std::string text = without_last_tokens(model_test::save_text(filled_probe()), 7);
    // 155 lies between the two steps: the fields of 150 are read, those of 160 are not. Of the 15
    // tokens 8 are left, ending with the stamp.
    record_probe* p = read_probe(text, 155);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count_, 42);
    EXPECT_DOUBLE_EQ(p->length_, 0.375);
    EXPECT_TRUE(p->on_);
    EXPECT_EQ(p->stamp_, 1700000000123LL);
    EXPECT_EQ(p->name_, "old") << "the stated older value";
    EXPECT_DOUBLE_EQ(p->at_.x(), 1.0) << "the constructor's value";
    EXPECT_DOUBLE_EQ(p->at_.z(), 3.0);
    EXPECT_DOUBLE_EQ(p->direction_.z(), 1.0);
}

TEST(RecordFields, AFileOlderThan150HoldsOnlyTheFirstFields)
{
    // The 7 tokens of version 160 and the 3 of 150: length, switch and stamp. Five remain: the
    // count, three cells and the colour.
    const std::string text = without_last_tokens(model_test::save_text(filled_probe()), 10);
    record_probe* p = read_probe(text, 149);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count_, 42);
    EXPECT_EQ(p->cells_, (std::array<int, 3>{4, 5, 6}));
    EXPECT_EQ(p->colour_, probe_colour::blue);
    // The stated older value, not the constructor's 2.5. The switch and the stamp state none and
    // keep their initial values.
    EXPECT_DOUBLE_EQ(p->length_, -1.0);
    EXPECT_FALSE(p->on_);
    EXPECT_EQ(p->stamp_, 0);
    EXPECT_EQ(p->name_, "old");
}

TEST(RecordFields, AFileOfAVersionThatReadsMoreThanItHoldsFails)
{
    const std::string text = without_last_tokens(model_test::save_text(filled_probe()), 7);
    ENTITY_LIST all;
    // The text ends after the stamp, but at 160 the table already expects the name, since since()
    // includes its own version. The restore must fail and not fill the gap with defaults.
    EXPECT_FALSE(model_test::restore_text(text, 160, all).ok());
}

TEST(RecordFields, ACopyTakesTheTableFieldsOnly)
{
    record_probe* p = filled_probe();
    ENTITY_LIST from;
    from.add(p);
    ENTITY_LIST copies;
    ASSERT_TRUE(api_copy_entity_list(from, copies).ok());
    ASSERT_EQ(copies.count(), 1);
    auto* c = static_cast<record_probe*>(copies[0]);
    // Comparing the saved records covers each field of the table at once, including any added
    // later.
    EXPECT_EQ(probe_tokens(model_test::save_text(c)), probe_tokens(model_test::save_text(p)));
    EXPECT_EQ(c->scratch_, 0);
}

TEST(RecordFields, TheLabelledFieldsPrintTheirDebugLines)
{
    record_probe* p = filled_probe();
    std::FILE* fp = std::tmpfile();
    ASSERT_NE(fp, nullptr);
    p->debug_ent(fp);
    // The same stream is written and then read, so it has to be moved back to its start in
    // between.
    std::rewind(fp);
    std::string text;
    for (int ch = std::fgetc(fp); ch != EOF; ch = std::fgetc(fp))
        text += static_cast<char>(ch);
    std::fclose(fp);
    const char* expected[] = {"Count                    42\n", "Colour                   3\n",
                              "Length                   0.375\n", "On                       1\n",
                              "Name                     \"hello\"\n"};
    std::size_t at = 0;
    for (const char* line : expected) {
        // Each search begins at the previous hit, which checks the order as well as the text.
        // After a miss the position stays, so the remaining lines are still looked for.
        const std::size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in order in\n" << text;
        if (found != std::string::npos)
            at = found;
    }
}

}  // namespace
