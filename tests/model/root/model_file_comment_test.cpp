/*
 * Checks how the text between $$&<< and >>&$$ is taken out of model text read as plain lines,
 * without parsing its records. Line breaks are dropped, and a missing end marker lets the comment
 * run to the end of the input or to preview_comment_limit. String cases go through comment_of,
 * while the file variant is tried with a path that does not open.
 */
#include "model/root/model_file_comment.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string comment_of(const std::string& text)
{
    std::istringstream in(text);
    return read_document_comment(in);
}

}  // namespace

TEST(DocumentComment, Cases)
{
    const struct {
        const char* what;
        std::string text;
        std::string comment;
    } cases[] = {
        {"none", "400 0 1 0\nbody $-1 #\n", ""},
        {"one line", "head\n@20 $$&<<A bracket part>>&$$ $-1\ntail\n", "A bracket part"},
        {"lines joined with nothing", "x $$&<<one\ntwo\nthree>>&$$ rest\n", "onetwothree"},
        {"carriage returns dropped", "x $$&<<one\r\ntwo>>&$$\r\n", "onetwo"},
        {"unended: to the end of the file", "x $$&<<one\ntwo\nthree", "onetwothree"},
        {"a later start begins again", "$$&<<old\nnew $$&<<kept>>&$$\n", "kept"},
        {"empty comment", "@10 $$&<<>>&$$\n", ""},
        {"end marker before any start is text", ">>&$$\n$$&<<a>>&$$\n", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comment_of(c.text), c.comment) << c.what;
}

TEST(DocumentComment, UnendedAndOverlongInputIsBounded)
{
    // An unended comment followed by megabytes of lines stops at the limit.
    std::string text = "$$&<<start";
    for (int n = 0; n < 100000; ++n)
        text += "\nline " + std::to_string(n);
    // The size must equal the limit, so a comment cut too early fails just as an unbounded one
    // does. Joined without breaks, "start" and the lines come to 988,895 characters.
    EXPECT_EQ(comment_of(text).size(), preview_comment_limit);
    // One line of 300,000 characters: read in pieces, still bounded.
    const std::string overlong = "$$&<<" + std::string(300000, 'x');
    EXPECT_EQ(comment_of(overlong).size(), preview_comment_limit);
    // A file that cannot be opened has no comment.
    EXPECT_EQ(ReadDocumentComment("/nonexistent/folder/part.krv"), "");
}
