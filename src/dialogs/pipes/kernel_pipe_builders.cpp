// Hands a resolved builder call to the pipes library's builders; kept apart
// so that only this file sees the builders' headers.
#include "dialogs/pipes/pipe_builder_call.h"

#include "pipes/branched_pipe_builders.h"
#include "pipes/mitred_pipe_builders.h"
#include "pipes/rectangular_transition_builders.h"
#include "pipes/round_pipe_builders.h"
#include "pipes/transition_builders.h"

#include <array>
#include <stdexcept>

namespace pipe_dialogs {
namespace {

// Reads a call's arguments strictly in order, each read moving one position on. The sequence of
// reads in a case is therefore the layout the caller has to fill. A value of another type throws
// std::bad_variant_access, with no conversion: an int where a double is expected is refused.
class Arguments {
public:
    explicit Arguments(const std::vector<BuilderArgument>& arguments) : arguments_(arguments) {}
    double real() { return std::get<double>(next()); }
    int integer() { return std::get<int>(next()); }
    template <std::size_t N>
    std::array<bool, N> flags() {
        const auto& flags = std::get<std::vector<bool>>(next());
        // Checked before the copy, so a list of four flags given to a builder that takes eight
        // throws and is not padded.
        if (flags.size() != N) throw std::invalid_argument("split array of the wrong size");
        std::array<bool, N> out{};
        for (std::size_t i = 0; i < N; ++i) out[i] = flags[i];
        return out;
    }

private:
    // Reading past the end throws std::out_of_range, so a list that is too short never reaches a
    // builder.
    const BuilderArgument& next() { return arguments_.at(position_++); }
    // Refers to the call's own list, which has to stay alive while the reader is in use.
    const std::vector<BuilderArgument>& arguments_;
    std::size_t position_ = 0;
};

// Function arguments are evaluated in no fixed order, so every argument is
// read into a named local first.
bool dispatch(const PipeBuilderCall& call) {
    Arguments a(call.arguments);
    switch (call.builder) {
    case PipeBuilderId::No01: {
        // Declarators in one declaration are initialised from left to right, so this line takes
        // positions 0 to 5. The flags of the first side follow at 6, the second side at 7 to 12,
        // then t at 13 and m at 14.
        const double db = a.real(), dl = a.real(), al = a.real(), xl = a.real(), yl = a.real(), hl = a.real();
        const auto sl = a.flags<4>();
        const double dr = a.real(), ar = a.real(), xr = a.real(), yr = a.real(), hr = a.real();
        const auto sr = a.flags<4>();
        const double t = a.real();
        const int m = a.integer();
        return pipes::CreatePipeObject01(db, dl, al, xl, yl, hl, sl, dr, ar, xr, yr, hr, sr, t, m);
    }
    case PipeBuilderId::No02: {
        const double db = a.real(), dt = a.real(), dx = a.real(), dy = a.real(), h = a.real(), tilt = a.real(),
                     t = a.real();
        const auto s = a.flags<4>();
        const int m = a.integer();
        return pipes::CreatePipeObject02(db, dt, dx, dy, h, tilt, t, s, m);
    }
    case PipeBuilderId::No03: {
        // The tenth value must be present even though it is named unused: it is passed on to the
        // builder, and leaving it out would move t and everything after it by one position.
        const double as = a.real(), ac = a.real(), dt = a.real(), db = a.real(), ds = a.real(), dc = a.real(),
                     dd = a.real(), hm = a.real(), hs = a.real(), unused = a.real(), t = a.real();
        const auto s1 = a.flags<4>();
        const auto s2 = a.flags<4>();
        const int m = a.integer(), kind = a.integer(), link = a.integer();
        return pipes::CreatePipeObject03(as, ac, dt, db, ds, dc, dd, hm, hs, unused, t, s1, s2, m, kind, link);
    }
    // Both builders take the same eleven arguments, so they share the reads and part only at the
    // call.
    case PipeBuilderId::No05:
    case PipeBuilderId::No05Elliptic: {
        const double d1 = a.real(), d2 = a.real(), x0 = a.real(), y0 = a.real(), h = a.real(), sb = a.real(),
                     st = a.real(), rel = a.real(), t = a.real();
        const auto s = a.flags<4>();
        const int m = a.integer();
        if (call.builder == PipeBuilderId::No05) return pipes::CreatePipeObject05(d1, d2, x0, y0, h, sb, st, rel, t, s, m);
        return pipes::CreatePipeObject05Elliptic(d1, d2, x0, y0, h, sb, st, rel, t, s, m);
    }
    case PipeBuilderId::No06: {
        const double d = a.real(), dx = a.real(), dy = a.real(), h = a.real(), hd = a.real(), hu = a.real(),
                     t = a.real();
        const auto s = a.flags<4>();
        const int m = a.integer();
        return pipes::CreatePipeObject06(d, dx, dy, h, hd, hu, t, s, m);
    }
    case PipeBuilderId::No07: {
        const double d = a.real(), hd = a.real(), hu = a.real(), r = a.real(), angle = a.real();
        // The integer sits between the reals here, at position 5, and has to be read before t.
        const int pieces = a.integer();
        const double t = a.real();
        const auto s = a.flags<4>();
        const int m = a.integer();
        return pipes::CreatePipeObject07(d, hd, hu, r, angle, pieces, t, s, m);
    }
    case PipeBuilderId::No08: {
        const double l = a.real(), w = a.real(), r = a.real(), d = a.real(), dx = a.real(), dy = a.real(),
                     h = a.real(), t = a.real();
        // This layout carries eight flags, not four; a list of any other size throws.
        const auto s = a.flags<8>();
        const int m = a.integer();
        return pipes::CreatePipeObject08(l, w, r, d, dx, dy, h, t, s, m);
    }
    case PipeBuilderId::No09:
    case PipeBuilderId::RecRec:
    case PipeBuilderId::RecRecFullRound: {
        // No09 has a single radius and eleven arguments, while the other two have a second radius
        // after wt and so twelve.
        const bool two_radii = call.builder != PipeBuilderId::No09;
        const double lb = a.real(), wb = a.real(), rb = a.real(), lt = a.real(), wt = a.real();
        // Only the chosen branch is evaluated, so No09 consumes nothing here. If it did, dx would
        // be taken as the radius and the later read of t would land on the flags and throw.
        const double rt = two_radii ? a.real() : rb;
        const double dx = a.real(), dy = a.real(), h = a.real(), t = a.real();
        const auto s = a.flags<8>();
        const int m = a.integer();
        if (call.builder == PipeBuilderId::No09) return pipes::CreatePipeObject09(lb, wb, rb, lt, wt, dx, dy, h, t, s, m);
        if (call.builder == PipeBuilderId::RecRec)
            return pipes::CreatePipeObjectRecRec(lb, wb, rb, lt, wt, rt, dx, dy, h, t, s, m);
        return pipes::CreatePipeObjectRecRecFullRound(lb, wb, rb, lt, wt, rt, dx, dy, h, t, s, m);
    }
    case PipeBuilderId::No10: {
        // Two more reals, rot and slope, stand between h and t than in No08, which puts the flags
        // at position 10.
        const double l = a.real(), w = a.real(), r = a.real(), d = a.real(), dx = a.real(), dy = a.real(),
                     h = a.real(), rot = a.real(), slope = a.real(), t = a.real();
        const auto s = a.flags<8>();
        const int m = a.integer();
        return pipes::CreatePipeObject10(l, w, r, d, dx, dy, h, rot, slope, t, s, m);
    }
    case PipeBuilderId::No11: {
        const double db = a.real(), hc = a.real(), dl = a.real(), hl = a.real(), ll = a.real(), dr = a.real(),
                     hr = a.real(), lr = a.real(), t = a.real();
        const auto s = a.flags<4>();
        const int m = a.integer();
        return pipes::CreatePipeObject11(db, hc, dl, hl, ll, dr, hr, lr, t, s, m);
    }
    case PipeBuilderId::No12: {
        const double db = a.real(), l = a.real(), dt = a.real(), h = a.real(), left = a.real(), angle = a.real(),
                     t = a.real();
        const auto s = a.flags<4>();
        const int m = a.integer();
        return pipes::CreatePipeObject12(db, l, dt, h, left, angle, t, s, m);
    }
    case PipeBuilderId::CirCir: {
        // dt comes before db here, the reverse of No02. Both are doubles, so a swapped pair would
        // raise no error and simply build another shape.
        const double dt = a.real(), db = a.real(), h = a.real(), slope = a.real(), rot = a.real(), dx = a.real(),
                     dy = a.real(), t = a.real();
        const auto s = a.flags<4>();
        const int m = a.integer();
        return pipes::CreatePipeObjectCirCir(dt, db, h, slope, rot, dx, dy, t, s, m);
    }
    case PipeBuilderId::ConeCylinder: {
        // t is fourth here, ahead of the angle and the two offsets, and not the last real as in
        // CirCir.
        const double y0 = a.real(), db = a.real(), dt = a.real(), t = a.real(), angle = a.real(), tx = a.real(),
                     ty = a.real();
        const auto s = a.flags<4>();
        const int m = a.integer();
        return pipes::CreatePipeObjectConeCylinder(y0, db, dt, t, angle, tx, ty, s, m);
    }
    case PipeBuilderId::Spiral: {
        // Seven reals make up the whole layout, with no flags and no closing integer; t comes
        // before total.
        const double bi = a.real(), bo = a.real(), ti = a.real(), to = a.real(), pitch = a.real(), t = a.real(),
                     total = a.real();
        return pipes::CreatePipeObjectSpiral(bi, bo, ti, to, pitch, t, total);
    }
    }
    // Reached only by an id that has no case above; no argument has been read and no builder has
    // run.
    return false;
}

}  // namespace

// Exceptions from the argument reader are not caught here, so a caller has to expect them besides
// a false result.
bool KernelPipeBuilders::build(const PipeBuilderCall& call) { return dispatch(call); }

}  // namespace pipe_dialogs
