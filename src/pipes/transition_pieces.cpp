/*
 * Computes the outline points of a rounded rectangle and turns bottom and top outlines into a
 * transition body made of flat sides and ruled corner bands. Pieces gather in runs, a new run
 * starting at each slit; sewing makes one sheet per run, and thickening then unites the sheets
 * into one body. That body is mapped to a pipe, which joins the active part only once the kernel
 * block has succeeded. Geometry steps stop by raising a failure, while the build runner hands its
 * outcome back to the caller.
 */
#include "pipes/transition_pieces.h"

#include "model/operations/create_operations.h"
#include "pipes/arc_strip_sheets.h"
#include "pipes/builder_frame.h"
#include "pipes/pipe_create_operations.h"
#include "pipes/pipe_document_neighbour.h"
#include "pipes/pipe_entities.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/body_repair.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/messages.h"

#include <cmath>
#include <numbers>
#include <string>

namespace pipes {

// Corners run anticlockwise seen from +z, starting at +x, -y, so side k goes from corner k to
// corner k + 1 and side 0 lies at +x. A 4 by 2 rectangle about the origin gives (2, -1), (2, 1),
// (-2, 1), (-2, -1).
std::array<SPAposition, 4> rectangle_corner_points(double length, double width, const SPAposition& centre)
{
    const SPAvector half_x(length / 2.0, 0.0, 0.0);
    const SPAvector half_y(0.0, width / 2.0, 0.0);
    return {centre + half_x - half_y, centre + half_x + half_y, centre - half_x + half_y, centre - half_x - half_y};
}

bool round_rectangle_corners(double length, double width, double radius, const SPAposition& centre,
                             std::array<RoundedCorner, 4>& corners)
{
    // A radius of exactly half a side is accepted: two arcs then meet and the straight side
    // between them has no length. On refusal the output corners stay untouched.
    if (!std::isfinite(radius) || radius < 1e-8 || radius > length / 2.0 || radius > width / 2.0)
        return false;
    const std::array<SPAposition, 4> sharp = rectangle_corner_points(length, width, centre);
    for (std::size_t k = 0; k < 4; ++k) {
        // Adding 3 rather than subtracting 1 keeps the unsigned index from wrapping at corner 0.
        const SPAposition& before = sharp[(k + 3) % 4];
        const SPAposition& after = sharp[(k + 1) % 4];
        RoundedCorner& c = corners[k];
        c.sharp = sharp[k];
        c.start = sharp[k] + normalise(before - sharp[k]) * radius;
        c.end = sharp[k] + normalise(after - sharp[k]) * radius;
        // The centre completes the square of sharp corner, start and end. For corner 0 of a 4 by 2
        // rectangle with radius 0.5, start (1.5, -1) and end (2, -0.5) give (1.5, -0.5).
        c.centre = c.start + (c.end - c.sharp);
    }
    return true;
}

// The split line's foot keeps the top point's y on sides 0 and 2, or its x on sides 1 and 3, if
// that falls strictly inside the straight part of the side; otherwise it is the given middle. With
// width 2 and radius 0.5 the reach is 0.5, so y = 0.3 is kept and y = 0.5 falls back. The
// rectangle must be centred on the origin in z = 0.
SPAposition side_split_foot(int k, const SPAposition& top_point, const SPAposition& bottom_middle, double length,
                            double width, double radius)
{
    const double x = top_point.x();
    const double y = top_point.y();
    if (k % 2 == 0) {
        const double reach = width / 2.0 - radius;
        if (-reach < y && y < reach)
            return SPAposition(k == 0 ? length / 2.0 : -length / 2.0, y, 0.0);
    } else {
        const double reach = length / 2.0 - radius;
        if (-reach < x && x < reach)
            return SPAposition(x, k == 1 ? width / 2.0 : -width / 2.0, 0.0);
    }
    return bottom_middle;
}

// The horizontal part of a step t along the normal of a wall that rises h over a horizontal run: t
// = 5, h = 4, run = 3 gives 4. h and run must not both be zero.
double wall_thickness_across(double t, double h, double run) { return t * h / std::sqrt(h * h + run * run); }

SPAposition OutlineArc::at(double fraction) const
{
    return centre + (start - centre) * rotate_transf(sweep * fraction, SPAvector(0, 0, 1));
}

// The positive quarter turn takes start to end because the corners are numbered anticlockwise.
OutlineArc arc_of_corner(const RoundedCorner& corner) { return {corner.centre, corner.start, std::numbers::pi / 2.0}; }

namespace {

// Turns the sheet's faces so that the normal points away from the centre
// of its first arc.
void turn_arc_band_outward(BODY* sheet, bool normal_points_at_centre)
{
    // One thicken side serves all the sheets, so the bands' normals have to agree before sewing.
    if (!normal_points_at_centre)
        return;
    ENTITY_LIST faces;
    if (!api_get_faces(sheet, faces).ok())
        fail_pipe_build("the faces of a corner piece could not be listed");
    for (ENTITY* e : faces) {
        auto* face = static_cast<FACE*>(e);
        face->set_sense(face->sense() == REVERSED ? FORWARD : REVERSED);
    }
}

// The flat piece b0-b1-t1-t0, or the triangle left when an edge has no
// length; none when both have none.
BODY* side_sheet(const SPAposition& b0, const SPAposition& b1, const SPAposition& t1, const SPAposition& t0)
{
    // Coincidence is judged by the kernel's tolerance, not exactly. A null result means there is
    // nothing to add, so callers test it before add(), which fails on null.
    const bool no_bottom = is_equal(b0, b1);
    const bool no_top = is_equal(t0, t1);
    if (no_bottom && no_top)
        return nullptr;
    // Filled by the call but not used here; a repeated last point stands for a triangle.
    SPAunit_vector normal;
    // Turning the corner order round keeps the right-hand normal.
    BODY* sheet = no_bottom ? make_quad_sheet(b1, t1, t0, t0, normal)
                            : make_quad_sheet(b0, b1, t1, no_top ? t1 : t0, normal);
    if (sheet == nullptr)
        fail_pipe_build("a side piece could not be made");
    return sheet;
}

}  // namespace

BODY* TransitionPieces::arc_band(const OutlineArc& bottom, const OutlineArc& top, double from, double to) const
{
    const double middle = (from + to) / 2.0;
    bool at_centre = false;
    BODY* sheet = make_arc_strip_sheet_3pt(bottom.at(from), bottom.at(middle), bottom.at(to), top.at(from),
                                           top.at(middle), top.at(to), at_centre);
    if (sheet == nullptr)
        fail_pipe_build("a corner piece could not be made");
    turn_arc_band_outward(sheet, at_centre);
    return sheet;
}

void TransitionPieces::add_arc_band(const OutlineArc& bottom, const OutlineArc& top, bool split)
{
    if (!split) {
        add(arc_band(bottom, top, 0.0, 1.0));
        return;
    }
    // Both halves go into the current run, so sew() joins them along the ruling at half the sweep.
    add(arc_band(bottom, top, 0.0, 0.5));
    add(arc_band(bottom, top, 0.5, 1.0));
}

void TransitionPieces::add_side(const SPAposition& b0, const SPAposition& b1, const SPAposition& t1,
                                const SPAposition& t0, bool split, const SPAposition& top_split,
                                const SPAposition& bottom_split)
{
    if (!split) {
        if (BODY* side = side_sheet(b0, b1, t1, t0))
            add(side);
        return;
    }
    // A split point that coincides with a corner leaves a triangle on that side, or no piece at
    // all.
    if (BODY* first = side_sheet(b0, bottom_split, top_split, t0))
        add(first);
    if (BODY* second = side_sheet(bottom_split, b1, t1, top_split))
        add(second);
}

void TransitionPieces::add(BODY* sheet)
{
    if (sheet == nullptr)
        fail_pipe_build("a piece of the transition could not be made");
    // Pieces must be added in order round the outline, since sewing pairs neighbours by position
    // in the run.
    runs_.back().push_back(sheet);
}

void TransitionPieces::start_new_run() { runs_.emplace_back(); }

namespace {

// Sews the pieces into the first. Neighbours are sewn in pairs, then the
// pairs in pairs: each stitch hands both bodies to the engine, so sewing
// every piece onto one growing body would hand it over again and again.
BODY* sew_run(std::vector<BODY*> round)
{
    // Five pieces become three, then two, then one; an odd last piece moves on unsewn, which
    // preserves the order. The list must not be empty.
    while (round.size() > 1) {
        std::vector<BODY*> next;
        for (std::size_t i = 0; i + 1 < round.size(); i += 2) {
            const outcome sewn = api_stitch(round[i], round[i + 1]);
            if (!sewn.ok())
                pass_on_kernel_failure(sewn);
            next.push_back(round[i]);
        }
        if (round.size() % 2 == 1)
            next.push_back(round.back());
        round.swap(next);
    }
    return round.front();
}

}  // namespace

void TransitionPieces::sew()
{
    // The outline closes: what was added after the last slit runs on into
    // what was added before the first.
    if (runs_.size() > 1) {
        // Runs AB, C, DE become DEAB and C, so the order round the outline holds across the
        // starting point.
        runs_.front().insert(runs_.front().begin(), runs_.back().begin(), runs_.back().end());
        runs_.pop_back();
    }
    for (const std::vector<BODY*>& run : runs_)
        if (!run.empty())
            sheets_.push_back(sew_run(run));
    // One empty run must remain, because add() writes to the last run.
    runs_.assign(1, {});
    if (sheets_.empty())
        fail_pipe_build("the transition has no piece");
}

BODY* TransitionPieces::thicken()
{
    // Callers may sew beforehand; otherwise it happens here.
    if (sheets_.empty())
        sew();
    // A thinner wall leaves the body as plain sheets, and wrap_transition_body() records the same
    // limit as thickness 0.
    if (thickness_ >= 1e-8) {
        for (BODY* sheet : sheets_) {
            const outcome thickened = thicken_sheet_outcome(sheet, thickness_, side_);
            if (!thickened.ok())
                pass_on_kernel_failure(thickened);
        }
    }
    BODY* body = sheets_.front();
    const std::vector<BODY*> rest(sheets_.begin() + 1, sheets_.end());
    sheets_.clear();
    if (!rest.empty()) {
        const outcome united = api_unite_all(rest, body);
        if (!united.ok())
            pass_on_kernel_failure(united);
    }
    return body;
}

[[noreturn]] void pass_on_kernel_failure(const outcome& failed)
{
    // Raising the error again with its number and details lets the enclosing api_run() return the
    // kernel's own failure.
    sys_error(failed.error_number(), failed.error_info_ref());
}

pipe* wrap_transition_body(BODY* body, double thickness, int side)
{
    if (body == nullptr)
        fail_pipe_build("the transition has no body");
    pipe* made = nullptr;
    if (!api_qvl_create_pipe(&made).ok() || made == nullptr)
        fail_pipe_build("the pipe could not be created");
    entitymap* map = nullptr;
    if (!api_qvl_create_entitymap(&map, body, made).ok())
        fail_pipe_build("the pipe body could not be mapped to its pipe");
    made->set_Body(body);
    made->set_ThickenSide(side);
    made->set_Thickness(thickness < 1e-8 ? 0.0 : thickness);
    made->set_Flag(true);
    return made;
}

outcome run_transition_build(const std::function<pipe*()>& geometry, const std::function<void()>& dimensions)
{
    PipeDocumentNeighbour& document = pipe_document_neighbour();
    if (document.active_view_display_type() != model_view_display_type)
        return make_failure(KERN_BAD_ARGUMENT, "a transition is built in the 3D model view only");
    pipe* made = nullptr;
    // The geometry must return a pipe or raise, since the result is used unchecked after success.
    const outcome built = api_run([&] { made = geometry(); });
    if (!built.ok())
        return built;
    made->on_created(1);
    document.add_to_active_part(made);
    made->refresh_display();
    // Dimensions are optional and come after the block has closed, so they have no part in the
    // returned outcome.
    if (dimensions)
        dimensions();
    document.refresh_views_after_build();
    return built;
}

void show_kernel_failure(const outcome& failed)
{
    // A bad argument stays silent here, including the refusal outside the 3D model view.
    if (failed.ok() || failed.error_number() == KERN_BAD_ARGUMENT)
        return;
    const std::string text = failed.message();
    services::message_box(text.empty() ? std::to_string(failed.error_number()) : text, "ACIS Error",
                          services::MessageButtons::ok, services::MessageIcon::error);
}

}  // namespace pipes
