/*
 * Turns the text of a SAT restore into typed values, one field per call, and refuses the file on
 * the first field that does not fit. The read functions find the running restore through a
 * per-thread context, take a token with sat_next_field and convert it with the shared integer and
 * real parsers. A refusal passes through the sat_bad functions to sys_error with SAT_BAD_DATA.
 * Fields carry no names, so callers must read them in the order they were written. Pointers come
 * out as encoded indices, to be fixed up later.
 */
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/stored_unit_vector.h"
#include "platform/kernel/sat/sat_context.h"
#include "platform/kernel/sat/sat_io.h"

#include <charconv>
#include <climits>
#include <cmath>

// Returns a reference to the slot itself, so that a restore can be installed and taken away
// through it; null means that none runs on this thread.
sat_restore_context*& current_restore_context()
{
    thread_local sat_restore_context* ctx = nullptr;
    return ctx;
}

// The ending depends on how far the restore has come: bare without a record type, "(in the
// header)" while the type is the word "header", otherwise the type of the record.
void sat_bad_data(int line, const std::string& what)
{
    const sat_restore_context* ctx = current_restore_context();
    if (ctx == nullptr || ctx->record_type.empty())
        sys_error(SAT_BAD_DATA, "line " + std::to_string(line) + ": " + what);
    if (ctx->record_type == "header")
        sys_error(SAT_BAD_DATA, "line " + std::to_string(line) + ": " + what + " (in the header)");
    sat_bad_record(line, ctx->record_type, what);
}

void sat_bad_record(int line, std::string_view type, const std::string& what)
{
    sys_error(SAT_BAD_DATA,
              "line " + std::to_string(line) + ": " + what + " (record of type \"" + std::string(type) + "\")");
}

void sat_bad_data_here(const std::string& what)
{
    const sat_restore_context* ctx = current_restore_context();
    sat_bad_data(ctx != nullptr ? ctx->tokens.line() : 0, what);
}

namespace {

sat_restore_context& restore_ctx()
{
    sat_restore_context* ctx = current_restore_context();
    if (ctx == nullptr)
        sys_error(SAT_BAD_DATA, "no restore in progress");
    return *ctx;
}

std::string shown(std::string_view token)
{
    // A token of 45 characters shows its first 40 and then "...", which keeps a message short
    // however long the bad token is.
    constexpr std::size_t limit = 40;
    return "\"" + std::string(token.substr(0, limit)) + (token.size() > limit ? "...\"" : "\"");
}

}  // namespace

std::string_view sat_next_field(sat_restore_context& ctx, const char* what)
{
    std::string_view token;
    // At the end of the text the message names the line the record starts on, while a "#" met too
    // soon is reported at its own line. String contents are taken by counted_text and do not pass
    // here, so a "#" inside a string does not end the record.
    if (!ctx.tokens.next(token))
        sat_bad_data(ctx.record_line, std::string("file ends inside the record (expected ") + what + ")");
    if (token == "#")
        sat_bad_data(ctx.tokens.line(), std::string("the record ends early (expected ") + what + ")");
    return token;
}

namespace {

// Plain decimal digits with an optional sign, short enough not to
// overflow: the form every writer uses, read without the general parser
// (pointers and counts make up most fields of a model). Anything else
// answers false and goes the general way, which words the errors.
bool parse_plain_integer(std::string_view token, long long& value)
{
    // The largest number of 18 digits, 999999999999999999, fits a long long; with 19 digits some
    // do not.
    constexpr std::size_t safe_digits = 18;
    std::size_t i = 0;
    bool negative = false;
    if (!token.empty() && (token.front() == '-' || token.front() == '+')) {
        negative = token.front() == '-';
        i = 1;
    }
    // Catches the empty token and a lone sign as well: for "-" both i and the size are 1.
    if (i == token.size() || token.size() - i > safe_digits)
        return false;
    long long v = 0;
    for (; i < token.size(); ++i) {
        // The subtraction is unsigned, so a character below '0' wraps round to a huge value and
        // the one test against 9 refuses it too.
        const unsigned digit = static_cast<unsigned>(token[i]) - '0';
        if (digit > 9)
            return false;
        v = v * 10 + static_cast<long long>(digit);
    }
    value = negative ? -v : v;
    return true;
}

// Kept out of line so that the plain case sets up no frame for the
// message strings.
[[gnu::noinline]] long long parse_integer_or_refuse(std::string_view token, sat_restore_context& ctx,
                                                    const char* what)
{
    long long value = 0;
    const char* first = token.data();
    const char* last = first + token.size();
    // from_chars takes a leading minus but no plus, so the plus is stepped over first.
    if (first != last && *first == '+')
        ++first;
    auto res = std::from_chars(first, last, value);
    // Requiring the whole token to be used refuses "12x", which from_chars alone would read as 12.
    if (res.ec != std::errc() || res.ptr != last)
        sat_bad_data(ctx.tokens.line(), std::string("bad ") + what + " " + shown(token));
    return value;
}

}  // namespace

long long sat_parse_integer(std::string_view token, sat_restore_context& ctx, const char* what)
{
    long long value = 0;
    return parse_plain_integer(token, value) ? value : parse_integer_or_refuse(token, ctx, what);
}

double sat_parse_real(std::string_view token, sat_restore_context& ctx)
{
    double value = 0.0;
    const char* first = token.data();
    const char* last = first + token.size();
    if (first != last && *first == '+')
        ++first;
    auto res = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars also accepts "nan" and "inf"; no field of a model may hold them.
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value))
        sat_bad_data(ctx.tokens.line(), "bad number " + shown(token));
    return value;
}

std::string_view sat_read_counted(sat_restore_context& ctx, bool plain_count_ok, const char* what)
{
    std::string_view token = sat_next_field(ctx, what);
    std::string_view digits = token;
    // Both "@5" and, where allowed, "5" announce five characters of text. A bare "@" leaves no
    // digits and is refused by the integer parser.
    if (!digits.empty() && digits.front() == '@')
        digits.remove_prefix(1);
    else if (!plain_count_ok)
        sat_bad_data(ctx.tokens.line(), std::string("expected ") + what + ", found " + shown(token));
    const long long n = sat_parse_integer(digits, ctx, "string length");
    std::string_view text;
    // The sign is tested before the cast, since -1 as a size_t would become an enormous length.
    if (n < 0 || !ctx.tokens.counted_text(static_cast<std::size_t>(n), text))
        sat_bad_data(ctx.tokens.line(), "string length " + std::to_string(n) + " runs past the end of the text");
    return text;
}

int restore_version_number()
{
    const sat_restore_context* ctx = current_restore_context();
    return ctx != nullptr ? ctx->version : 0;
}

int read_int()
{
    sat_restore_context& ctx = restore_ctx();
    const long long v = sat_parse_integer(sat_next_field(ctx, "an integer"), ctx, "integer");
    // Without this test 2147483648 would be narrowed to a different int unnoticed.
    if (v < INT_MIN || v > INT_MAX)
        sat_bad_data(ctx.tokens.line(), "integer " + std::to_string(v) + " out of range");
    return static_cast<int>(v);
}

long long read_long()
{
    sat_restore_context& ctx = restore_ctx();
    return sat_parse_integer(sat_next_field(ctx, "an integer"), ctx, "integer");
}

double read_real()
{
    sat_restore_context& ctx = restore_ctx();
    return sat_parse_real(sat_next_field(ctx, "a number"), ctx);
}

std::string read_string()
{
    sat_restore_context& ctx = restore_ctx();
    return std::string(sat_read_counted(ctx, ctx.version < 700, "a string"));
}

ENTITY* read_ptr()
{
    sat_restore_context& ctx = restore_ctx();
    std::string_view token = sat_next_field(ctx, "a pointer");
    if (token.empty() || token.front() != '$')
        sat_bad_data(ctx.tokens.line(), "expected a pointer, found " + shown(token));
    const long long index = sat_parse_integer(token.substr(1), ctx, "pointer");
    // -1 is the null pointer "$-1"; the upper limit keeps index + 1 within an int.
    if (index < -1 || index > INT_MAX - 1)
        sat_bad_data(ctx.tokens.line(), "bad pointer " + shown(token));
    if (index > ctx.max_pointer) {
        ctx.max_pointer = index;
        ctx.max_pointer_line = ctx.tokens.line();
        ctx.max_pointer_type = ctx.record_type;
    }
    // A null pointer names no record and is left out; an index met twice is listed twice.
    if (index >= 0)
        ctx.record_pointers.push_back(static_cast<int>(index));
    return ptr_from_index<ENTITY>(static_cast<int>(index));
}

bool read_logical(const char* false_word, const char* true_word)
{
    sat_restore_context& ctx = restore_ctx();
    std::string_view token = sat_next_field(ctx, "a logical");
    if (token == true_word)
        return true;
    if (token == false_word)
        return false;
    // Files before 105 wrote logicals as integers.
    if (ctx.version < 105 && (token == "0" || token == "1"))
        return token == "1";
    sat_bad_data(ctx.tokens.line(),
                 std::string("expected ") + false_word + " or " + true_word + ", found " + shown(token));
}

// The answer is the position in the caller's list, counted from 0, so reordering the words changes
// what a file reads as.
int read_enum(std::initializer_list<const char*> words)
{
    sat_restore_context& ctx = restore_ctx();
    std::string_view token = sat_next_field(ctx, "a word");
    int i = 0;
    for (const char* w : words) {
        if (token == w)
            return i;
        ++i;
    }
    sat_bad_data(ctx.tokens.line(), "unknown word " + shown(token));
}

SPAposition read_position()
{
    // Read in separate statements because the evaluation order of constructor arguments is not
    // fixed, and x, y and z could be swapped.
    const double x = read_real();
    const double y = read_real();
    const double z = read_real();
    return SPAposition(x, y, z);
}

SPAvector read_vector()
{
    const double x = read_real();
    const double y = read_real();
    const double z = read_real();
    return SPAvector(x, y, z);
}

SPAunit_vector read_unit_vector()
{
    return stored_unit_vector(read_vector());
}

SPAinterval read_interval()
{
    // Each bound is "I" for unbounded or "F" with a number: "F 0 I" runs from 0 upwards, "I F 5"
    // up to 5.
    double bounds[2] = {-INFINITY, INFINITY};
    bool bounded[2] = {false, false};
    for (int end = 0; end < 2; ++end) {
        sat_restore_context& ctx = restore_ctx();
        std::string_view token = sat_next_field(ctx, "an interval bound");
        if (token == "F") {
            bounded[end] = true;
            bounds[end] = read_real();
        } else if (token != "I") {
            sat_bad_data(ctx.tokens.line(), "expected I or F, found " + shown(token));
        }
    }
    if (bounded[0] && bounded[1]) {
        // Only a lower bound above the upper one means empty; equal bounds, as in "F 2 F 2", go on
        // to the constructor below.
        if (bounds[0] > bounds[1])
            return SPAinterval();  // "F 1 F 0": empty
        return SPAinterval(bounds[0], bounds[1]);
    }
    if (bounded[0])
        return SPAinterval(interval_finite_below, bounds[0]);
    if (bounded[1])
        return SPAinterval(interval_finite_above, 0.0, bounds[1]);
    return SPAinterval(interval_infinite);
}

SPAtransf read_transf()
{
    // Thirteen numbers, namely three rows, the translation and the scale, come before the three
    // words.
    SPAvector rows[3];
    for (auto& row : rows)
        row = read_vector();
    const SPAvector translation = read_vector();
    const double scale = read_real();
    const bool rotate = read_logical("no_rotate", "rotate");
    const bool reflect = read_logical("no_reflect", "reflect");
    const bool shear = read_logical("no_shear", "shear");
    return restore_transf(SPAmatrix(rows[0], rows[1], rows[2]), translation, scale, rotate, reflect, shear);
}

bool read_subtype_start(std::string& name, int& ref)
{
    sat_restore_context& ctx = restore_ctx();
    std::string_view token = sat_next_field(ctx, "{");
    if (token != "{")
        sat_bad_data(ctx.tokens.line(), "expected {, found " + shown(token));
    token = sat_next_field(ctx, "a sub-object name");
    if (token == "ref") {
        const long long n = sat_parse_integer(sat_next_field(ctx, "a reference"), ctx, "reference");
        // A reference can only look back: after two definitions 0 and 1 are accepted and 2 is
        // refused.
        if (n < 0 || n >= ctx.subtype_definitions)
            sat_bad_data(ctx.tokens.line(), "reference to sub-object " + std::to_string(n) + " that was not defined");
        ref = static_cast<int>(n);
        // The reference form takes its own closing brace, so a caller calls read_subtype_end only
        // after an answer of true.
        read_subtype_end();
        return false;
    }
    name = std::string(token);
    // Counted before the body is read, so a definition nested in this one gets the next number.
    ++ctx.subtype_definitions;
    // The stated number must be an integer but is then dropped, as the place in the file decides.
    // Left unread, it would be taken for the first field of the body.
    if (ctx.version >= 2500)
        (void)sat_parse_integer(sat_next_field(ctx, "a sub-object number"), ctx, "sub-object number");
    return true;
}

void read_subtype_end()
{
    sat_restore_context& ctx = restore_ctx();
    // Also catches a body with fields left over, since the next token must be the brace.
    std::string_view token = sat_next_field(ctx, "}");
    if (token != "}")
        sat_bad_data(ctx.tokens.line(), "expected }, found " + shown(token));
}

bool read_at_record_end()
{
    sat_restore_context& ctx = restore_ctx();
    std::string_view token;
    // Only peeks, so the "#" stays for whoever ends the record; the end of the text counts as a
    // record end too.
    return !ctx.tokens.peek(token) || token == "#";
}
