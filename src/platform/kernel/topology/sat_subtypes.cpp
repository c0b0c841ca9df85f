// The brace groups of SAT records: B-spline blocks, int_cur, spl_sur and
// par_cur definitions, surface slots, and the table that resolves
// "{ ref n }" to earlier definitions of the same file.

#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/plane.h"
#include "platform/kernel/geometry/sphere.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/geometry/torus.h"
#include "platform/kernel/sat/sat_context.h"
#include "platform/kernel/sat/sat_io.h"
#include "platform/kernel/topology/sat_fields.h"

#include <map>

namespace {

// Larger counts only come from corrupt files.
constexpr long long max_block_count = 10'000'000;

// Gives the context of the running restore. Without one it raises SAT_BAD_DATA, so callers need no
// null check.
sat_restore_context& rctx()
{
    sat_restore_context* ctx = current_restore_context();
    if (ctx == nullptr)
        sys_error(SAT_BAD_DATA, "no restore in progress");
    return *ctx;
}

std::string_view next_token(const char* what) { return sat_next_field(rctx(), what); }

// Looks at the next token without consuming it, which lets a reader choose a branch and still
// leave the text for skip_group_rest.
std::string_view peek_token()
{
    std::string_view token;
    if (!rctx().tokens.peek(token))
        sat_bad_data_here("file ends inside a record");
    return token;
}

// Reads up to the "}" closing the group whose name was just read, counting
// nested definitions (so later references stay right) and honouring
// counted strings.
void skip_group_rest()
{
    sat_restore_context& ctx = rctx();
    // Counts the groups open inside the one being skipped. For the remaining text "{ exactsur ...
    // } }" it goes to 1, back to 0, and the second "}" ends the skip.
    int depth = 0;
    bool after_open = false;
    for (;;) {
        std::string_view token = sat_next_field(ctx, "}");
        // The record terminator inside a group means a missing "}"; stopping here keeps the skip
        // from running on into the next record.
        if (token == "#")
            sat_bad_data_here("record ends inside a { } group");
        // The token after "{" tells a new definition from a reference. With 4 definitions counted
        // so far, skipping "{ exactsur ... }" leaves 5, while "{ ref 2 }" leaves 4. A missed count
        // would shift the ordinals of the definitions after it.
        if (after_open && token != "ref")
            ++ctx.subtype_definitions;
        after_open = false;
        if (token == "{") {
            ++depth;
            after_open = true;
        } else if (token == "}") {
            // Tested before the decrement: depth 0 means that this "}" belongs to the skipped
            // group itself.
            if (depth-- == 0)
                return;
        } else if (token.size() > 1 && token[0] == '@' && token[1] >= '0' && token[1] <= '9') {
            // A token such as "@12" announces 12 characters of raw text. They are taken out in one
            // piece, as a brace or "#" among them must not be read as structure.
            const long long n = sat_parse_integer(token.substr(1), ctx, "string length");
            std::string_view text;
            if (n < 0 || !ctx.tokens.counted_text(static_cast<std::size_t>(n), text))
                sat_bad_data_here("string length runs past the end of the text");
        }
    }
}

// Thrown by a slot whose kind this reader does not know; the group around
// it is then skipped as a whole.
struct unreadable_slot {
    // Describes the slot for the warning that the catching group reader prints.
    std::string what;
};

// ---- Definition table ----------------------------------------------------

struct definition {
    // At most one of the three pointers is set, according to the kind of group. They stay null
    // while the group is open and when it gave nothing usable.
    std::shared_ptr<bs3_curve_def> cur;
    std::shared_ptr<bs3_surface_def> sur;
    std::shared_ptr<const pcurve_definition> pc;
};

struct definition_table {
    // Keyed by the n of "{ ref n }", counted from 0 through the file.
    std::map<int, definition> entries;
    // The ordinal opened last. Starting at -1 makes ordinal 0 count as an advance on a fresh
    // table.
    int last = -1;
};

definition_table& table()
{
    // One table per thread, so restores on different threads do not mix their ordinals. It
    // outlives a restore, and its entries stay until begin_definition clears them.
    thread_local definition_table t;
    return t;
}

// Definitions open in increasing order within a file (an outer group
// before the groups nested in it): a smaller ordinal starts a new file, and
// ordinals passed over belong to groups this reader skipped, which must not
// resolve to stale entries. The entry is filled when its group closes.
void begin_definition(int ordinal)
{
    definition_table& t = table();
    // After a file that ended at ordinal 7, a definition with ordinal 0 is not above 7, so the old
    // entries go.
    if (ordinal <= t.last)
        t.entries.clear();
    else
        t.entries.erase(t.entries.upper_bound(t.last), t.entries.lower_bound(ordinal));
    t.last = ordinal;
    // The empty entry stands for a group still being read: a reference to it finds null pointers
    // and is reported like an unreadable one.
    t.entries[ordinal] = definition{};
}

// Fills the entry made by begin_definition once the group has been read to its end; an ordinal
// without an entry is ignored.
void record_definition(int ordinal, definition d)
{
    auto it = table().entries.find(ordinal);
    if (it != table().entries.end())
        it->second = std::move(d);
}

// The pointer leads into the table and goes stale when begin_definition clears it, so callers use
// it before they read another group.
const definition* find_definition(int ordinal)
{
    definition_table& t = table();
    auto it = t.entries.find(ordinal);
    return it == t.entries.end() ? nullptr : &it->second;
}

// Takes over the B-spline and deletes it with the last owner. Callers hand in a copy, because the
// original goes to whoever asked for the curve.
std::shared_ptr<bs3_curve_def> share(bs3_curve bs)
{
    return std::shared_ptr<bs3_curve_def>(bs, [](bs3_curve p) { bs3_curve_delete(p); });
}

std::shared_ptr<bs3_surface_def> share(bs3_surface bs)
{
    return std::shared_ptr<bs3_surface_def>(bs, [](bs3_surface p) { bs3_surface_delete(p); });
}

// Opens a group; answers the ordinal of a new definition, or the ordinal
// referred to in *ref (then the group is already closed).
bool open_group(std::string& name, int& ordinal)
{
    // Filled by read_subtype_start for "{ ref n }", and passed on through ordinal together with
    // the answer false.
    int ref = -1;
    if (!read_subtype_start(name, ref)) {
        ordinal = ref;
        return false;
    }
    // The count already includes the group just opened, so the ordinal is one less: the first
    // definition of a file gets 0.
    ordinal = rctx().subtype_definitions - 1;
    begin_definition(ordinal);
    return true;
}

// ---- B-spline blocks -----------------------------------------------------

int read_count(const char* what)
{
    // Read as a long and checked before the narrowing, so that a huge count cannot wrap round into
    // a plausible int.
    const long long n = read_long();
    if (n < 0 || n > max_block_count)
        sat_bad_data_here(std::string("bad ") + what + " " + std::to_string(n));
    return static_cast<int>(n);
}

bs3_closure read_closure()
{
    // The case numbers are positions in this word list, so the words and the cases have to change
    // together.
    switch (read_enum({"open", "closed", "periodic", "unknown"})) {
    case 1:
        return bs3_closed;
    case 2:
        return bs3_periodic;
    case 3:
        return bs3_unknown;
    default:
        return bs3_open;
    }
}

const char* closure_word(bs3_closure c)
{
    switch (c) {
    case bs3_closed:
        return "closed";
    case bs3_periodic:
        return "periodic";
    case bs3_unknown:
        return "unknown";
    default:
        return "open";
    }
}

// Distinct knots with multiplicities; returns the expanded knot vector and
// the number of control points that follow.
std::vector<double> read_knots(int degree, int& num_ctrlpts, std::vector<double>* values = nullptr,
                               std::vector<int>* mults = nullptr)
{
    const int n = read_count("knot count");
    std::vector<double> knots;
    // Kept as a long long and tested in each pass before the insert, so that neither the sum nor
    // the vector can grow past the limit by more than one checked count.
    long long total = 0;
    for (int i = 0; i < n; ++i) {
        const double v = read_real();
        const int m = read_count("knot multiplicity");
        total += m;
        if (total > max_block_count)
            sat_bad_data_here("too many knots");
        knots.insert(knots.end(), static_cast<std::size_t>(m), v);
        // A caller that passes values must pass mults too, as both are filled under this one test.
        if (values != nullptr) {
            values->push_back(v);
            mults->push_back(m);
        }
    }
    // The stored form gives end knots a multiplicity equal to the degree, one less at each end
    // than the full vector. A cubic with knots 0 and 1, three times each, has a total of 6 and so
    // 6 - 3 + 1 = 4 control points.
    num_ctrlpts = static_cast<int>(total) - degree + 1;
    if (degree < 1 || num_ctrlpts < 2)
        sat_bad_data_here("B-spline with degree " + std::to_string(degree) + " and " + std::to_string(total) +
                          " knots");
    return knots;
}

// Writes the full knot vector in the stored form: end knots degree times.
void write_knots(const std::vector<double>& full)
{
    std::vector<double> values;
    std::vector<int> mults;
    // Leaves out the first and last entry, which turns the full vector into the stored form. For 0
    // 0 0 0 1 1 1 1 the loop sees three zeros and three ones and writes the pairs 0 3 and 1 3.
    // Equal knots are found by exact comparison.
    for (std::size_t i = 1; i + 1 < full.size(); ++i) {
        if (!values.empty() && full[i] == values.back()) {
            ++mults.back();
        } else {
            values.push_back(full[i]);
            mults.push_back(1);
        }
    }
    write_int(static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        write_real(values[i]);
        write_int(mults[i]);
    }
}

// The caller owns the result. Null stands for "nullbs" or for data that bs3_curve_from_ctrlpts
// refused; in both cases the block has been consumed, so reading can go on.
bs3_curve read_bs3_curve_block()
{
    const int kind = read_enum({"nullbs", "nubs", "nurbs"});
    if (kind == 0)
        return nullptr;
    const bool rational = kind == 2;
    const int degree = read_int();
    const bs3_closure form = read_closure();
    int count = 0;
    const std::vector<double> knots = read_knots(degree, count);
    std::vector<SPAposition> pts(static_cast<std::size_t>(count));
    std::vector<double> weights;
    for (int i = 0; i < count; ++i) {
        pts[static_cast<std::size_t>(i)] = read_position();
        // Each weight directly follows its own point, so the two must be read in the same pass.
        if (rational)
            weights.push_back(read_real());
    }
    bs3_curve bs = bs3_curve_from_ctrlpts(degree, rational, form != bs3_open, form == bs3_periodic, count, pts.data(),
                                          rational ? weights.data() : nullptr, SPAresabs,
                                          static_cast<int>(knots.size()), knots.data(), 0.0);
    if (bs == nullptr)
        sys_warning("line " + std::to_string(rctx().tokens.line()) +
                    ": B-spline curve data is not valid; curve dropped");
    return bs;
}

void write_bs3_curve_block(bs3_curve bs)
{
    if (bs == nullptr) {
        write_enum("nullbs");
        return;
    }
    const bool rational = bs3_curve_rational(bs);
    write_enum(rational ? "nurbs" : "nubs");
    write_int(bs3_curve_degree(bs));
    write_enum(closure_word(bs3_curve_form(bs)));
    write_knots(bs3_curve_knots(bs));
    // Points and weights are fetched as two lists and interleaved below; the weights are indexed
    // for rational curves only.
    const std::vector<SPAposition> pts = bs3_curve_control_points(bs);
    const std::vector<double> w = bs3_curve_weights(bs);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        write_position(pts[i]);
        if (rational)
            write_real(w[i]);
    }
}

// Answers false for "nullbs" and leaves d as it was. Otherwise d is filled by appending, so it has
// to come in with empty lists.
bool read_bs2_curve_block(bs2_curve_data& d)
{
    const int kind = read_enum({"nullbs", "nubs", "nurbs"});
    if (kind == 0)
        return false;
    d.rational = kind == 2;
    d.degree = read_int();
    d.form = read_closure();
    int count = 0;
    (void)read_knots(d.degree, count, &d.knot_values, &d.knot_mults);
    for (int i = 0; i < count; ++i) {
        const double u = read_real();
        const double v = read_real();
        d.ctrlpts.emplace_back(u, v);
        if (d.rational)
            d.weights.push_back(read_real());
    }
    return true;
}

void write_bs2_curve_block(const bs2_curve_data& d)
{
    write_enum(d.rational ? "nurbs" : "nubs");
    write_int(d.degree);
    write_enum(closure_word(d.form));
    // The knots are held in the stored form already, so they go out as they are, without the
    // trimming done by write_knots.
    write_int(static_cast<int>(d.knot_values.size()));
    for (std::size_t i = 0; i < d.knot_values.size(); ++i) {
        write_real(d.knot_values[i]);
        write_int(d.knot_mults[i]);
    }
    for (std::size_t i = 0; i < d.ctrlpts.size(); ++i) {
        write_real(d.ctrlpts[i].u);
        write_real(d.ctrlpts[i].v);
        if (d.rational)
            write_real(d.weights[i]);
    }
}

// The cast relies on the words standing in the order of the bs3_singularity values, as does the
// table in singularity_word.
bs3_singularity read_singularity() { return static_cast<bs3_singularity>(read_enum({"none", "low", "high", "both"})); }

const char* singularity_word(bs3_singularity s)
{
    static const char* const words[] = {"none", "low", "high", "both"};
    // The mask keeps the index within the four words.
    return words[static_cast<int>(s) & 3];
}

bs3_surface read_bs3_surface_block()
{
    const int kind = read_enum({"nullbs", "nubs", "nurbs"});
    if (kind == 0)
        return nullptr;
    bs3_surface_data d;
    d.degree_u = read_int();
    d.degree_v = read_int();
    if (kind == 2) {
        // Present for "nurbs" only. Word 0 makes u rational, 1 makes v rational and 2 makes both,
        // hence the two tests against the opposite direction.
        const int dir = read_enum({"u", "v", "both"});
        d.rational_u = dir != 1;
        d.rational_v = dir != 0;
    }
    d.form_u = read_closure();
    d.form_v = read_closure();
    d.singular_u = read_singularity();
    d.singular_v = read_singularity();
    const int nu = read_count("knot count");
    const int nv = read_count("knot count");
    // Does the work of read_knots for one direction. The counts for u and v both come before the
    // first knot list, so the count is passed in here instead of being read with the list.
    auto read_direction = [](int n, int degree, int& count) {
        std::vector<double> knots;
        long long total = 0;
        for (int i = 0; i < n; ++i) {
            const double v = read_real();
            const int m = read_count("knot multiplicity");
            total += m;
            if (total > max_block_count)
                sat_bad_data_here("too many knots");
            knots.insert(knots.end(), static_cast<std::size_t>(m), v);
        }
        count = static_cast<int>(total) - degree + 1;
        if (degree < 1 || count < 2)
            sat_bad_data_here("B-spline surface with bad knots");
        return knots;
    };
    d.knots_u = read_direction(nu, d.degree_u, d.num_u);
    d.knots_v = read_direction(nv, d.degree_v, d.num_v);
    // Each direction may be within the limit while the net is not: 5000 by 5000 points are 25
    // million. The product is formed as a long long to avoid an int overflow.
    if (static_cast<long long>(d.num_u) * d.num_v > max_block_count)
        sat_bad_data_here("B-spline surface net too large");
    const bool rational = kind == 2;
    const std::size_t n = static_cast<std::size_t>(d.num_u) * static_cast<std::size_t>(d.num_v);
    d.ctrlpts.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        d.ctrlpts.push_back(read_position());
        // A weight follows every point as soon as one direction is rational.
        if (rational)
            d.weights.push_back(read_real());
    }
    bs3_surface bs = bs3_surface_from_ctrlpts(d, 0.0);
    if (bs == nullptr)
        sys_warning("line " + std::to_string(rctx().tokens.line()) +
                    ": B-spline surface data is not valid; surface dropped");
    return bs;
}

void write_bs3_surface_block(bs3_surface bs)
{
    if (bs == nullptr) {
        write_enum("nullbs");
        return;
    }
    const bs3_surface_data d = bs3_surface_get_data(bs);
    // One rational direction is enough for "nurbs"; the word after the degrees then says which.
    const bool rational = d.rational_u || d.rational_v;
    write_enum(rational ? "nurbs" : "nubs");
    write_int(d.degree_u);
    write_int(d.degree_v);
    if (rational)
        write_enum(d.rational_u && d.rational_v ? "both" : (d.rational_u ? "u" : "v"));
    write_enum(closure_word(d.form_u));
    write_enum(closure_word(d.form_v));
    write_enum(singularity_word(d.singular_u));
    write_enum(singularity_word(d.singular_v));
    // Both counts come before both knot lists.
    auto distinct = [](const std::vector<double>& full) {
        int n = 0;
        // Skips the first and last entry like write_knots. For 0 0 0 0 1 1 1 1 it counts at i = 1
        // and at i = 4, which gives 2. The number must agree with the pairs that write_values
        // emits.
        for (std::size_t i = 1; i + 1 < full.size(); ++i)
            n += (i == 1 || full[i] != full[i - 1]);
        return n;
    };
    write_int(distinct(d.knots_u));
    write_int(distinct(d.knots_v));
    auto write_values = [](const std::vector<double>& full) {
        for (std::size_t i = 1; i + 1 < full.size();) {
            // Runs to the end of a group of equal knots but not onto the last entry. In the same
            // example i = 1 gives the pair 0 3, and i = 4 stops at j = 7 and gives 1 3.
            std::size_t j = i;
            while (j + 1 < full.size() && full[j] == full[i])
                ++j;
            write_real(full[i]);
            write_int(static_cast<int>(j - i));
            i = j;
        }
    };
    write_values(d.knots_u);
    write_values(d.knots_v);
    for (std::size_t i = 0; i < d.ctrlpts.size(); ++i) {
        write_position(d.ctrlpts[i]);
        if (rational)
            write_real(d.weights[i]);
    }
}

// Writes a zero count for each list, that is, the given number of empty lists.
void write_discontinuities(int lists)
{
    for (int i = 0; i < lists; ++i)
        write_int(0);
}

// The subtype number written after the name from 2500 (read_subtype_start
// consumes it on reading).
void write_group_start(const char* name) { write_subtype_start(name); }

// The approximation level word, from 500.
std::string_view read_level()
{
    // Older files have no such word and carry the B-spline directly; answering "full" without
    // consuming a token lets callers treat both layouts alike.
    if (restore_version_number() < 500)
        return "full";
    return next_token("an approximation level");
}

std::string line_prefix() { return "line " + std::to_string(rctx().tokens.line()) + ": "; }

}  // namespace

// ---- Surface slots --------------------------------------------------------

void write_surface_slot(const surface* s)
{
    if (s == nullptr) {
        write_enum("null_surface");
        return;
    }
    switch (s->type()) {
    case plane_type:
        write_enum("plane");
        write_plane_fields(static_cast<const plane&>(*s));
        break;
    case cone_type:
        write_enum("cone");
        write_cone_fields(static_cast<const cone&>(*s));
        break;
    case sphere_type:
        write_enum("sphere");
        write_sphere_fields(static_cast<const sphere&>(*s));
        break;
    case torus_type:
        write_enum("torus");
        write_torus_fields(static_cast<const torus&>(*s));
        break;
    case spline_type: {
        const auto& sp = static_cast<const spline&>(*s);
        write_enum("spline");
        write_revbit(sp.reversed() ? REVERSED : FORWARD);
        write_spl_sur_group(sp.sur());
        break;
    }
    // A kind with no case here is stored as "null_surface" and returns early, since that word
    // takes no subset ranges.
    default:
        write_enum("null_surface");
        return;
    }
    // The u and v subset ranges, written as unbounded; read_surface_slot reads the two back and
    // drops them.
    write_interval(SPAinterval(interval_infinite));
    write_interval(SPAinterval(interval_infinite));
}

std::unique_ptr<surface> read_surface_slot()
{
    const std::string kind(next_token("a surface"));
    std::unique_ptr<surface> s;
    // Ends the slot at once: no ranges follow this word.
    if (kind == "null_surface")
        return nullptr;
    if (kind == "plane") {
        s = std::make_unique<plane>(read_plane_fields());
    } else if (kind == "cone") {
        s = std::make_unique<cone>(read_cone_fields());
    } else if (kind == "sphere") {
        s = std::make_unique<sphere>(read_sphere_fields());
    } else if (kind == "torus") {
        s = std::make_unique<torus>(read_torus_fields());
    } else if (kind == "spline") {
        const bool reversed = read_revbit() == REVERSED;
        bs3_surface bs = read_spl_sur_group();
        // A spline without a readable B-spline yields null, but goes on to the ranges below so
        // that the next field is read from the right place.
        s = bs != nullptr ? std::make_unique<spline>(bs, reversed) : nullptr;
    } else {
        // The length of an unknown kind cannot be told, so reading on field by field is
        // impossible. The curve and parameter curve readers catch this and skip to the end of
        // their group.
        throw unreadable_slot{"surface of kind \"" + kind + "\""};
    }
    (void)read_interval();
    (void)read_interval();
    return s;
}

namespace {

// Consumes a parameter curve slot that the 3D curve does not need; "nullbs" is fine here too.
void skip_bs2_slot()
{
    bs2_curve_data ignored;
    (void)read_bs2_curve_block(ignored);
}

}  // namespace

// ---- int_cur --------------------------------------------------------------

void write_int_cur_group(bs3_curve bs)
{
    // Selects the optional fields. Version 700, for example, gets the level word, the interval
    // from 107, three empty lists and the closing interval, but none of the fields that start
    // after 1100.
    const int v = get_save_version_number();
    write_group_start("exactcur");
    if (v >= 500)
        write_enum("full");
    write_bs3_curve_block(bs);
    write_real(0.0);
    write_enum("null_surface");
    write_enum("null_surface");
    write_enum("nullbs");
    write_enum("nullbs");
    if (v > 1100) {
        write_int(-1);
        write_int(-1);
    }
    if (v >= 107)
        write_interval(SPAinterval(interval_infinite));
    if (v >= 300)
        write_discontinuities(3);
    if (v > 1100) {
        write_int(-1);
        write_enum("none");
    }
    if (v > 1200)
        write_logical(false);
    if (v >= 201)
        write_interval(SPAinterval());
    write_subtype_end();
}

namespace {
void read_int_cur_group_rest(const std::string& name, int ordinal, bs3_curve& bs);
void read_spl_sur_group_rest(const std::string& name, int ordinal, bs3_surface& bs);
}  // namespace

bs3_curve read_int_cur_group()
{
    std::string name;
    int ordinal = -1;
    if (!open_group(name, ordinal)) {
        // A missing entry and one without a curve are treated alike: a warning and null, so a bad
        // reference costs the curve but not the restore.
        const definition* d = find_definition(ordinal);
        if (d == nullptr || d->cur == nullptr) {
            sys_warning(line_prefix() + "reference to curve definition " + std::to_string(ordinal) +
                        " that could not be read");
            return nullptr;
        }
        // The table keeps its own B-spline, so the caller gets a copy to own, just as it does for
        // a new definition.
        return bs3_curve_copy(d->cur.get());
    }
    bs3_curve bs = nullptr;
    // The record may still fail after the B-spline block (a bad field, the
    // text ends); the block is this function's until it returns.
    try {
        read_int_cur_group_rest(name, ordinal, bs);
    } catch (...) {
        bs3_curve_delete(bs);
        throw;
    }
    return bs;
}

namespace {

// Hands the B-spline out through bs as soon as the block is read, so that the caller can delete it
// if a later field throws.
void read_int_cur_group_rest(const std::string& name, int ordinal, bs3_curve& bs)
{
    try {
        const std::string_view level = read_level();
        if (level == "full") {
            bs = read_bs3_curve_block();
            // The fields after the block are read rather than skipped for this subtype, so that a
            // spline surface nested in a slot gets into the definition table and later references
            // to it resolve.
            if (name == "exactcur") {
                (void)read_real();
                (void)read_surface_slot();
                (void)read_surface_slot();
                skip_bs2_slot();
                skip_bs2_slot();
            } else if (bs != nullptr) {
                sys_warning(line_prefix() + "procedural curve \"" + name +
                            "\" read through its B-spline approximation");
            }
        } else {
            sys_warning(line_prefix() + "curve \"" + name + "\" carries no B-spline (" + std::string(level) +
                        "); skipped");
        }
    } catch (const unreadable_slot& u) {
        // bs keeps the block read before the unknown slot, so the curve itself survives and only
        // the rest of the group is lost.
        sys_warning(line_prefix() + "skipped the rest of curve \"" + name + "\": " + u.what);
    }
    // Also passes over the version-dependent tail, which is why the reader has no gates for it.
    skip_group_rest();
    // Recorded after the skip, when the group is closed. The table gets a copy, and a curve
    // without a B-spline leaves a null entry that references then report.
    record_definition(ordinal, definition{bs != nullptr ? share(bs3_curve_copy(bs)) : nullptr, nullptr, nullptr});
}

}  // namespace

// ---- spl_sur --------------------------------------------------------------

void write_spl_sur_group(bs3_surface bs)
{
    // The same version rules as for curves apply to the level word, the empty lists from 300 and
    // the intervals from 201; here there are six lists and two intervals, and no surface slots.
    const int v = get_save_version_number();
    write_group_start("exactsur");
    if (v >= 500)
        write_enum("full");
    write_bs3_surface_block(bs);
    write_real(0.0);
    if (v >= 300)
        write_discontinuities(6);
    if (v >= 201) {
        write_interval(SPAinterval());
        write_interval(SPAinterval());
    }
    write_subtype_end();
}

bs3_surface read_spl_sur_group()
{
    std::string name;
    int ordinal = -1;
    if (!open_group(name, ordinal)) {
        const definition* d = find_definition(ordinal);
        if (d == nullptr || d->sur == nullptr) {
            sys_warning(line_prefix() + "reference to surface definition " + std::to_string(ordinal) +
                        " that could not be read");
            return nullptr;
        }
        // A copy again, so that deleting the result does not touch the table's surface.
        return bs3_surface_copy(d->sur.get());
    }
    bs3_surface bs = nullptr;
    try {
        read_spl_sur_group_rest(name, ordinal, bs);
    } catch (...) {
        bs3_surface_delete(bs);  // the record failed after its B-spline block
        throw;
    }
    return bs;
}

namespace {

void read_spl_sur_group_rest(const std::string& name, int ordinal, bs3_surface& bs)
{
    const std::string_view first = peek_token();
    // Peeked at and not taken: if a file from 500 on has another word here, nothing is consumed
    // and the whole group is skipped.
    const bool has_level = first == "full" || first == "summary" || first == "none";
    if (restore_version_number() < 500 || has_level) {
        const std::string_view level = read_level();
        // The block is entered only on a word it can start with. Anything else stays in the text,
        // where skip_group_rest can still count its braces and definitions.
        const std::string_view block = peek_token();
        if (level == "full" && (block == "nubs" || block == "nurbs" || block == "nullbs"))
            bs = read_bs3_surface_block();
    }
    if (bs == nullptr)
        sys_warning(line_prefix() + "surface \"" + name + "\" carries no readable B-spline; skipped");
    else if (name != "exactsur")
        sys_warning(line_prefix() + "procedural surface \"" + name + "\" read through its B-spline approximation");
    // Must run whether or not a B-spline was found, or the next field would be read from inside
    // this group.
    skip_group_rest();
    record_definition(ordinal, definition{nullptr, bs != nullptr ? share(bs3_surface_copy(bs)) : nullptr, nullptr});
}

}  // namespace

// ---- par_cur --------------------------------------------------------------

void write_pcurve_group(const pcurve_definition& def)
{
    write_group_start("exppc");
    write_bs2_curve_block(def.bs2);
    write_real(def.fit_tol);
    // A field added after 1100; read_pcurve_group reads it under the same test and ignores the
    // value.
    if (get_save_version_number() > 1100)
        write_int(-1);
    // An unknown surface is null here and is written as "null_surface".
    write_surface_slot(def.surf.get());
    write_subtype_end();
}

std::shared_ptr<const pcurve_definition> read_pcurve_group()
{
    std::string name;
    int ordinal = -1;
    if (!open_group(name, ordinal)) {
        const definition* d = find_definition(ordinal);
        if (d == nullptr || d->pc == nullptr) {
            sys_warning(line_prefix() + "reference to parameter curve " + std::to_string(ordinal) +
                        " that could not be read");
            return nullptr;
        }
        // Handed out without a copy, unlike the B-splines: the definition is const, so the table
        // and several pcurves can share it.
        return d->pc;
    }
    // Stays null until the curve, its tolerance and the surface slot have been read, so a
    // half-read definition is not passed on.
    std::shared_ptr<pcurve_definition> def;
    if (name == "exppc") {
        try {
            auto d = std::make_shared<pcurve_definition>();
            if (read_bs2_curve_block(d->bs2)) {
                d->fit_tol = read_real();
                if (restore_version_number() > 1100)
                    (void)read_int();
                // May open groups of its own for a spline surface. Those get higher ordinals, so
                // the entry of this group stays in the table.
                d->surf = read_surface_slot();
                def = std::move(d);
            }
        } catch (const unreadable_slot& u) {
            sys_warning(line_prefix() + "skipped parameter curve: " + u.what);
            def.reset();
        }
    } else {
        sys_warning(line_prefix() + "parameter curve of kind \"" + name + "\" skipped");
    }
    skip_group_rest();
    // Stores the same object that is returned, or null, so that a later reference to a skipped
    // curve is reported.
    record_definition(ordinal, definition{nullptr, nullptr, def});
    return def;
}
