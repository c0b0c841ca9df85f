/*
 * Builds a pipe of two cone branches by skinning each cone between its circles, imprinting the two
 * on each other and keeping from each the piece that holds a point of its top circle. place_branch
 * works out the frames of a branch once, and skinning, cutting, thickening and dimensioning all
 * read them from there. The crotch is known only after a cut, so when the seams have to start
 * there the branches are thrown away, skinned again with turned seams and cut again. Splits follow
 * the final cut, wrapping follows the splits, and the dimensions come once the build has
 * succeeded.
 */
#include "model/neighbours/dimensions_neighbour.h"
#include "pipes/branched_pipe_builders.h"
#include "pipes/pipe_entities.h"
#include "pipes/sheet_operations.h"
#include "pipes/sheet_slicing.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace pipes {

namespace {

// One branch of the breeches: an oblique cone from the common bottom circle
// to its own top circle, tilted about the frame's y axis.
struct BreechesBranch {
    SPAposition top_centre;
    double diameter = 0.0;
    double tilt = 0.0;        // radians
    SPAunit_vector along;     // u: the top centre's direction on the base plane
    SPAunit_vector sideways;  // p: u turned a quarter about z
    SPAunit_vector top_x;     // u turned by the tilt about p
    SPAunit_vector top_normal;
    double reach = 0.0;  // the top centre's distance from the z axis
    // Both frames share the sideways axis, so one angle names matching points on the two circles,
    // and angle 0 lies on the side the branch leans to, away from the z axis.
    SPAtransf bottom_frame;
    SPAtransf top_frame;
    // The point of the top circle at angle 0, in model space. It lies on the far side from the
    // other branch, which is why it can tell the wanted piece from the scrap after the cut.
    SPAposition reference() const { return SPAposition(diameter / 2.0, 0, 0) * top_frame; }
};

// Derives both frames from the top centre alone. The tilt turns the top circle about the sideways
// axis, so a positive tilt dips its outer rim and leans its normal outwards: at 30 degrees the
// normal is 0.5 along plus 0.866 up.
BreechesBranch place_branch(const SPAposition& top, double diameter, double tilt_degrees,
                            const SPAunit_vector& along_when_upright)
{
    BreechesBranch b;
    b.top_centre = top;
    b.diameter = diameter;
    b.tilt = tilt_degrees * degrees_to_radians;
    const SPAvector level(top.x(), top.y(), 0.0);
    b.reach = level.len();
    // A top centre straight above the origin has no direction on the base plane, so the caller's
    // direction stands in and normalise never gets a zero vector.
    b.along = is_zero(level) ? along_when_upright : normalise(level);
    b.sideways = SPAunit_vector(-b.along.y(), b.along.x(), 0.0);
    b.top_x = b.along * rotate_transf(b.tilt, b.sideways);
    b.top_normal = normalise(std::cos(b.tilt) * SPAvector(0, 0, 1) + std::sin(b.tilt) * SPAvector(b.along));
    b.bottom_frame = coordinate_transf(SPAposition(0, 0, 0), b.along, b.sideways);
    b.top_frame = coordinate_transf(top, b.top_x, b.sideways);
    return b;
}

// `seam` is the angle in radians, in the branch's own frames, at which the skinned sheet starts
// and ends. A failed skin leaves through fail_pipe_build, so callers need not test for null.
BODY* skin_branch(const BreechesBranch& b, double db, double seam)
{
    BODY* sheet = skin_between_circles(b.bottom_frame, b.top_frame, db, b.diameter, seam, false);
    if (sheet == nullptr)
        fail_pipe_build("a branch of the breeches could not be skinned");
    return sheet;
}

// After the cut, a branch that was split keeps its first piece holding the
// reference point on its top circle. None holding it means the cut went
// wrong: refused rather than wrapping two overlapping uncut cones.
bool keep_reference_piece(BODY*& sheet, const SPAposition& reference)
{
    if (face_count(sheet) <= 1)
        return true;  // not split: the branches meet only in the bottom circle
    std::vector<BODY*> kept = keep_pieces_holding(sheet, reference);
    // The caller's pointer is cleared before the result is known, so after a refusal it is null
    // and no longer names the cut sheet.
    sheet = nullptr;
    if (kept.empty())
        return false;
    // Several pieces can hold the point, for instance when it lies on an edge they share. One is
    // kept and the others are deleted, so that the branch stays a single body.
    sheet = kept.front();
    for (std::size_t i = 1; i < kept.size(); ++i)
        (void)api_del_entity(kept[i]);
    return true;
}

// The two points on the base plane where the branches part. Their order matters: the seams and
// splits below give each branch the opposite point for the same flag.
struct CrotchPoints {
    SPAposition first;
    SPAposition second;
};

// The sheet's vertex nearest p within `reach`; p itself when none is.
SPAposition snapped_to_vertex(BODY* sheet, const SPAposition& p, double reach)
{
    ENTITY_LIST edges;
    (void)api_get_edges(sheet, edges);
    // Vertices are compared in model space, so the body's transform is applied to them first.
    const SPAtransf owner = get_owner_body_transf(sheet);
    SPAposition best = p;
    // The limit shrinks with each nearer vertex: with a reach of 0.1 and vertices 0.05 and 0.02
    // away, the second wins. One exactly at the reach is not taken.
    double nearest = reach;
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        for (const SPAposition& v : {edge->start_pos() * owner, edge->end_pos() * owner}) {
            const double d = (v - p).len();
            if (d < nearest) {
                nearest = d;
                best = v;
            }
        }
    }
    return best;
}

// Where the cut curve between the branches reaches the bottom plane: the
// ends at z = 0 of the intersection's edges that leave the bottom circle.
// The intersection is an approximation; each end is taken at the cut
// branch's own vertex there, so that seams and splits meet the crotch
// exactly.
std::optional<CrotchPoints> crotch_points(BODY* left, BODY* right)
{
    ENTITY_LIST lf;
    ENTITY_LIST rf;
    if (!api_get_faces(left, lf).ok() || !api_get_faces(right, rf).ok() || lf.count() == 0 || rf.count() == 0)
        return std::nullopt;
    // The intersection comes back as a wire body of its own, which is only needed to read the edge
    // ends and is deleted before returning.
    BODY* wire = nullptr;
    if (!api_fafa_int(static_cast<FACE*>(lf[0]), static_cast<FACE*>(rf[0]), wire).ok() || wire == nullptr)
        return std::nullopt;
    ENTITY_LIST edges;
    (void)api_get_edges(wire, edges);
    const SPAtransf owner = get_owner_body_transf(left);
    std::vector<SPAposition> found;
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        // The middle of an edge decides, because a crotch curve also has an end at z = 0 and its
        // ends alone would not tell it from the bottom circle.
        if (std::abs((edge->mid_pos() * owner).z()) <= 1e-6)
            continue;  // the shared bottom circle
        for (const SPAposition& end : {edge->start_pos() * owner, edge->end_pos() * owner}) {
            if (std::abs(end.z()) > 1e-6)
                continue;
            const SPAposition p = snapped_to_vertex(left, end, 0.1);
            // Edges that meet at one crotch point would report it twice, so a point equal to one
            // already found is dropped.
            if (std::none_of(found.begin(), found.end(), [&](const SPAposition& q) { return is_equal(p, q); }))
                found.push_back(p);
        }
    }
    (void)api_del_entity(wire);
    // Fewer than two distinct points give no crotch; the seams then stay where the flags put them
    // and the splits at 90 and 270 degrees are left out.
    if (found.size() < 2)
        return std::nullopt;
    return CrotchPoints{found[0], found[1]};
}

// The angle of p about the z axis, in radians, counted from `x_axis`. Only the x and y of p count,
// and p must lie off the z axis, where it would have no direction. A negative result is taken as
// 0.
double angle_from(const SPAunit_vector& x_axis, const SPAposition& p)
{
    const SPAunit_vector z(0, 0, 1);
    const SPAunit_vector to = normalise(SPAvector(p.x(), p.y(), 0.0));
    const double a = compute_unit_vector_angle(x_axis, to, &z);
    return a < 0.0 ? 0.0 : a;
}

// The index of the lowest set flag, in steps of 90 degrees, or -1 when none is set. That flag
// names the seam, so only the later ones are splits.
int first_flag(const RoundSplitFlags& splits)
{
    for (int k = 0; k < 4; ++k)
        if (splits[static_cast<std::size_t>(k)])
            return k;
    return -1;
}

// Adds the splits after the seam. With the flags for 0 and 180 degrees set, the seam is at 0 and
// one split is made at 180. With no flag set the loop ends at once, since `first` is -1.
void split_branch(BODY* sheet, const BreechesBranch& b, double db, const RoundSplitFlags& splits,
                  const std::optional<CrotchPoints>& crotch, bool left)
{
    const int first = first_flag(splits);
    for (int k = first + 1; k < 4 && first >= 0; ++k) {
        if (!splits[static_cast<std::size_t>(k)])
            continue;
        if (k == 2) {
            // The line at 180 degrees does not start at the crotch, so both its ends are computed
            // directly from the two circles.
            split_last_face_along_line(sheet, SPAposition(-db / 2.0, 0, 0) * b.bottom_frame,
                                       SPAposition(-b.diameter / 2.0, 0, 0) * b.top_frame);
            continue;
        }
        if (!crotch)
            continue;
        // The right frame is turned half a turn against the left one. Each
        // cut ends the crotch curve at its own approximation of the crotch:
        // the split starts from this sheet's corner there.
        const bool at_first = (k == 1) == left;
        (void)split_face_along_ruling(sheet, snapped_to_vertex(sheet, at_first ? crotch->first : crotch->second, 0.1));
    }
}

}  // namespace

// Both sheets are replaced through their references. The right one is not reduced when the left
// one fails, so after false neither pointer should be used further; the builder gives up at that
// point.
bool cut_breeches_branches(BODY*& left, BODY*& right, const SPAposition& left_reference,
                           const SPAposition& right_reference)
{
    if (!api_imprint(left, right).ok())
        return false;
    return keep_reference_piece(left, left_reference) && keep_reference_piece(right, right_reference);
}

namespace {

void add_breeches_dimensions(const BreechesBranch& l, const BreechesBranch& r, double db, double yl, double yr,
                             double xl, double xr, double t, int measure)
{
    PipeDimensions dims(db);
    const double off = dims.offset();
    const SPAposition o(0, 0, 0);
    const SPAunit_vector x(1, 0, 0);
    const SPAunit_vector y(0, 1, 0);
    const SPAunit_vector z(0, 0, 1);
    const double ext = std::max({l.diameter / 2.0 + yl, db / 2.0, r.diameter / 2.0 - yr});
    if (xl != 0.0)
        dims.distance(o, l.top_centre, o - (std::abs(ext) + off) * y, 0, 0);
    if (xr != 0.0)
        dims.distance(o, r.top_centre, o - (std::abs(ext) + off) * y, 0, 0);
    // Gives -1 for a branch leaning towards negative x and 1 otherwise, so that the dimension line
    // stands on the branch's own side. A left branch along (-1, 0, 0) has the angle pi and gives
    // -1.
    auto side_sign = [&](const BreechesBranch& b) {
        const double a = angle_from(x, SPAposition(b.along.x(), b.along.y(), 0));
        return a > std::numbers::pi / 2.0 && a < 3.0 * std::numbers::pi / 2.0 ? -1.0 : 1.0;
    };
    if (yl != 0.0) {
        // The outermost x of the left branch or of the base, whichever reaches further. With a
        // centre at -100, a top diameter of 60 and a base of 100 that is -130, so the line stands
        // at 130 plus the offset.
        const double h = std::min(l.top_centre.x() - l.diameter / 2.0, -db / 2.0);
        dims.distance(o, l.top_centre, o + side_sign(l) * (std::abs(h) + off) * x, 1, 0);
    }
    if (yr != 0.0) {
        const double h = std::max(r.top_centre.x() + r.diameter / 2.0, db / 2.0);
        dims.distance(o, r.top_centre, o + side_sign(r) * (h + off) * x, 1, 0);
    }
    for (const BreechesBranch* b : {&l, &r}) {
        // Keeps the height's dimension line clear of both circles. With Db 200, a top diameter of
        // 80 and a reach of 100 the rim is 40 and the line stands at 140 plus the offset; with a
        // reach of 20 the base is wider, and it stands at 120 plus the offset.
        const double rim = b->diameter / 2.0 + b->reach >= db / 2.0 ? b->diameter / 2.0 : db / 2.0;
        dims.distance_in_plane(o, b->top_centre, o + (b->reach + rim + off) * b->along, 1, {o, o + b->along, o + z});
    }
    dims.distance(o - (db / 2.0) * x, o + (db / 2.0) * x, o - off * z, 0, 2);
    for (const BreechesBranch* b : {&l, &r}) {
        const SPAposition& c = b->top_centre;
        dims.distance_in_plane(c + (b->diameter / 2.0) * b->top_x, c - (b->diameter / 2.0) * b->top_x,
                               c + off * b->top_normal, 0, {c, c + b->top_x, c + b->top_normal});
    }
    for (const BreechesBranch* b : {&l, &r}) {
        if (b->tilt == 0.0)
            continue;
        const SPAposition& c = b->top_centre;
        DimensionLeg tilted{c, c + (b->diameter / 2.0) * b->top_x};
        DimensionLeg upright{c, c + (b->diameter / 2.0) * b->along};
        // The legs change places for a negative tilt so that the turn from the first leg to the
        // second keeps the same sense.
        if (b->tilt < 0.0)
            std::swap(tilted, upright);
        dims.angle_in_plane(tilted, upright, c + (b->diameter / 2.0 + off) * b->top_x,
                            {c, c + b->top_x, c + b->top_normal});
    }
    // Shows the wall where it really lies relative to Db. For Db 100 and a wall of 4 it runs from
    // 50 to 46 for measure 0, from 48 to 52 for measure 1 and from 50 to 54 for measure 2.
    SPAposition from(db / 2.0, 0, 0);
    SPAposition to(db / 2.0 - t, 0, 0);
    if (measure == 1) {
        from = SPAposition(db / 2.0 - t / 2.0, 0, 0);
        to = SPAposition((db + t) / 2.0, 0, 0);
    } else if (measure == 2) {
        to = SPAposition(db / 2.0 + t, 0, 0);
    }
    dims.distance(from, to, o - (off / 2.0) * z, 0, 2);
    dims.finish();
}

}  // namespace

bool CreatePipeObject01(double db, double dl, double al, double xl, double yl, double hl,
                        const RoundSplitFlags& splits_left, double dr, double ar, double xr, double yr, double hr,
                        const RoundSplitFlags& splits_right, double t, int measure)
{
    // The wall is checked against the smallest of the three circles: with 100, 60 and 80 and
    // measure 0 it must stay below 30. A wall of 0 is allowed and leaves sheets.
    if (!finite_values({al, xl, yl, hl, ar, xr, yr, hr, t}) || !sizes_at_least_smallest({db, dl, dr}) || t < 0.0 ||
        measure < 0 || measure > 2 || !usable_slope_degrees(al) || !usable_slope_degrees(ar) ||
        !wall_fits_inside(std::min({db, dl, dr}) / 2.0, t, measure))
        return false;
    // The left branch takes its x offset towards negative x and the right one its y offset towards
    // negative y. The last argument is the direction used when both offsets are 0.
    const BreechesBranch l = place_branch(SPAposition(-xl, yl, hl), dl, al, SPAunit_vector(-1, 0, 0));
    const BreechesBranch r = place_branch(SPAposition(xr, -yr, hr), dr, ar, SPAunit_vector(1, 0, 0));
    return run_pipe_build(
        [&](std::vector<pipe*>& pipes) {
            // The first skins carry the seams the flags ask for. If these have to move to the
            // crotch, this pair serves only to find it.
            BODY* left = skin_branch(l, db, seam_angle_of_splits(splits_left));
            BODY* right = skin_branch(r, db, seam_angle_of_splits(splits_right));
            if (!cut_breeches_branches(left, right, l.reference(), r.reference()))
                fail_pipe_build("the cut between the branches keeps no piece holding a reference point");
            const std::optional<CrotchPoints> crotch = crotch_points(left, right);
            // Seams at 90 or 270 degrees move to the crotch, where the
            // branches part.
            const int first = first_flag(splits_left);
            // Two distinct points are needed, as each branch gets its own. The left branch's first
            // flag decides for both branches.
            if (crotch && !is_equal(crotch->first, crotch->second) && (first == 1 || first == 3)) {
                // The left frame is turned half a turn against the right one when the branches
                // lean to opposite sides, so 90 degrees on one faces 270 on the other and they
                // take opposite points.
                const SPAposition& left_at = first == 1 ? crotch->first : crotch->second;
                const SPAposition& right_at = first == 1 ? crotch->second : crotch->first;
                (void)api_del_entity(left);
                (void)api_del_entity(right);
                // A seam is fixed when the sheet is skinned, so moving it means skinning again.
                // The cones themselves do not change, so the crotch found before still holds and
                // is used again for the splits.
                left = skin_branch(l, db, angle_from(l.along, left_at));
                right = skin_branch(r, db, angle_from(r.along, right_at));
                if (!cut_breeches_branches(left, right, l.reference(), r.reference()))
                    fail_pipe_build("the cut between the branches keeps no piece holding a reference point");
            }
            split_branch(left, l, db, splits_left, crotch, true);
            split_branch(right, r, db, splits_right, crotch, false);
            const SPAposition o(0, 0, 0);
            // The side is chosen from the face normal as it stands after cutting and splitting,
            // with the line from the base centre to the top centre as the axis.
            const int left_side = thicken_side_for_measure(left, measure, o, l.top_centre);
            const int right_side = thicken_side_for_measure(right, measure, o, r.top_centre);
            pipes.push_back(wrap_sheet_into_pipe(left, t, left_side, true));
            pipes.push_back(wrap_sheet_into_pipe(right, t, right_side, true));
        },
        [&](const std::vector<pipe*>&) { add_breeches_dimensions(l, r, db, yl, yr, xl, xr, t, measure); });
}

}  // namespace pipes
