/*
 * Appends the fields of SAT records to the text buffer of the save context installed for the
 * current thread. The writers reach that context through save_ctx(), which raises an error when no
 * save is running. A record is begun by save_begin, named by write_id_level and closed by
 * save_end; the value writers in between each put their own blank in front. write_ptr also adds
 * the entity it points to to the list being saved, so the list grows while it is written and
 * connected entities get records too.
 */
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_context.h"
#include "platform/kernel/sat/sat_io.h"

#include <charconv>
#include <cmath>

// Handed out by reference so that a save can install its context and later put the previous one
// back. The slot is per thread, so saves on different threads do not mix their text.
sat_save_context*& current_save_context()
{
    thread_local sat_save_context* ctx = nullptr;
    return ctx;
}

namespace {

sat_save_context& save_ctx()
{
    sat_save_context* ctx = current_save_context();
    if (ctx == nullptr)
        sys_error(SAT_CANNOT_WRITE, "no save in progress");
    return *ctx;
}

template <class Int>
void append_integer(std::string& out, Int value)
{
    // The longest 64-bit value takes 20 characters, as in -9223372036854775808, so the conversion
    // cannot run out of room and its error code is not checked.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

void append_real(sat_save_context& ctx, double value)
{
    // Checked before anything is appended: to_chars would write infinity or NaN as a word, not a
    // number.
    if (!std::isfinite(value))
        sys_error(SAT_CANNOT_WRITE, "record " + std::to_string(ctx.record) + " holds a number that is not finite");
    // The shortest text that reads back to the same double: exact and C
    // locale by construction.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    ctx.text += ' ';
    ctx.text.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

}  // namespace

// Inside a save the version comes from the context, so all records of one file branch on the same
// number; outside a save the configured one is given.
int get_save_version_number()
{
    const sat_save_context* ctx = current_save_context();
    return ctx != nullptr ? ctx->version : configured_save_version();
}

void save_begin()
{
    sat_save_context& ctx = save_ctx();
    if (ctx.sequence_numbers) {
        ctx.text += '-';
        append_integer(ctx.text, ctx.record);
        ctx.text += ' ';
    }
    // Without this reset the first name of the next record would get a dash in front.
    ctx.chain_started = false;
}

void save_end(ENTITY_LIST& /*list*/)
{
    sat_save_context& ctx = save_ctx();
    ctx.text += " #\n";
}

// Called once for each name in the record's type; the names are joined by dashes, so "a" followed
// by "b" gives "a-b".
void write_id_level(const char* name, int /*level*/)
{
    sat_save_context& ctx = save_ctx();
    if (ctx.chain_started)
        ctx.text += '-';
    ctx.text += name;
    ctx.chain_started = true;
}

void write_int(int value)
{
    sat_save_context& ctx = save_ctx();
    ctx.text += ' ';
    append_integer(ctx.text, value);
}

void write_long(long long value)
{
    sat_save_context& ctx = save_ctx();
    ctx.text += ' ';
    append_integer(ctx.text, value);
}

void write_real(double value) { append_real(save_ctx(), value); }

// The count lets the text hold blanks or '#' without escapes: "a b" is written as " @3 a b".
void write_string(std::string_view text)
{
    sat_save_context& ctx = save_ctx();
    ctx.text += " @";
    append_integer(ctx.text, text.size());
    ctx.text += ' ';
    ctx.text += text;
}

// The number written is the one list.add returns, which has to be the entity's record number; null
// is written as $-1.
void write_ptr(const ENTITY* e, ENTITY_LIST& list)
{
    sat_save_context& ctx = save_ctx();
    ctx.text += " $";
    // A lost entity is on its way out: nothing may point to it in a file.
    append_integer(ctx.text, (e == nullptr || e->is_lost()) ? -1 : list.add(const_cast<ENTITY*>(e)));
}

void write_logical(bool value, const char* false_word, const char* true_word)
{
    sat_save_context& ctx = save_ctx();
    ctx.text += ' ';
    ctx.text += value ? true_word : false_word;
}

void write_enum(const char* word)
{
    sat_save_context& ctx = save_ctx();
    ctx.text += ' ';
    ctx.text += word;
}

void write_position(const SPAposition& p)
{
    sat_save_context& ctx = save_ctx();
    append_real(ctx, p.x());
    append_real(ctx, p.y());
    append_real(ctx, p.z());
}

void write_vector(const SPAvector& v)
{
    sat_save_context& ctx = save_ctx();
    append_real(ctx, v.x());
    append_real(ctx, v.y());
    append_real(ctx, v.z());
}

void write_unit_vector(const SPAunit_vector& v) { write_vector(SPAvector(v)); }

void write_interval(const SPAinterval& i)
{
    sat_save_context& ctx = save_ctx();
    if (i.empty()) {
        ctx.text += " F 1 F 0";  // low above high: the empty interval
        return;
    }
    if (i.bounded_below()) {
        ctx.text += " F";
        append_real(ctx, i.start_pt());
    } else {
        ctx.text += " I";
    }
    if (i.bounded_above()) {
        ctx.text += " F";
        append_real(ctx, i.end_pt());
    } else {
        ctx.text += " I";
    }
}

void write_transf(const SPAtransf& t)
{
    sat_save_context& ctx = save_ctx();
    const SPAmatrix m = t.affine();
    // Thirteen numbers in fixed order: nine matrix elements with j running fastest, three of the
    // translation, then the scale.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            append_real(ctx, m.element(i, j));
    write_vector(t.translation());
    append_real(ctx, t.scaling());
    write_logical(t.rotate(), "no_rotate", "rotate");
    write_logical(t.reflect(), "no_reflect", "reflect");
    write_logical(t.shear(), "no_shear", "shear");
}

// The counter moves on in every version, though the number is written only from 2500. With the
// counter at 4 the text is " { name 4", or " { name" before 2500; both return 4, for use with
// write_subtype_ref.
int write_subtype_start(const char* name)
{
    sat_save_context& ctx = save_ctx();
    ctx.text += " { ";
    ctx.text += name;
    if (ctx.version >= 2500) {
        ctx.text += ' ';
        append_integer(ctx.text, ctx.subtype_definitions);
    }
    return ctx.subtype_definitions++;
}

void write_subtype_end() { save_ctx().text += " }"; }

void write_subtype_ref(int n)
{
    sat_save_context& ctx = save_ctx();
    // References only go back to numbers already handed out: with the counter at 3, number 2
    // passes and 3 is an error.
    if (n < 0 || n >= ctx.subtype_definitions)
        sys_error(SAT_CANNOT_WRITE, "reference to sub-object " + std::to_string(n) + " that was not written");
    ctx.text += " { ref ";
    append_integer(ctx.text, n);
    ctx.text += " }";
}
