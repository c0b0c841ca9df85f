#include "pipes/mitred_pipe_pieces.h"

#include "pipes/pipe_entities.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pipes {

double mitred_sheet_radius(double d, double t, int measure)
{
    if (measure == 1)
        return (d + t) / 2.0;
    if (measure == 2)
        return d / 2.0 + t;
    return d / 2.0;
}

namespace {

// The unit directions of the centre line's segments; none when a segment
// has no length.
std::vector<SPAunit_vector> segment_directions(const std::vector<SPAposition>& polyline)
{
    std::vector<SPAunit_vector> directions;
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        const SPAvector step = polyline[i + 1] - polyline[i];
        if (!(step.len() > SPAresabs))
            return {};
        directions.push_back(normalise(step));
    }
    return directions;
}

// The normal of the plane that halves the turn from `in` to `out`; the zero
// vector when the line doubles back.
SPAvector halving_normal(const SPAunit_vector& in, const SPAunit_vector& out)
{
    const SPAvector sum = SPAvector(in) + SPAvector(out);
    if (sum.len() < 1e-9)
        return SPAvector(0, 0, 0);
    return SPAvector(normalise(sum));
}

// Any unit vector square to `w`.
SPAunit_vector square_to(const SPAunit_vector& w)
{
    const SPAvector trial = std::abs(w.x()) < 0.9 ? SPAvector(1, 0, 0) : SPAvector(0, 1, 0);
    return normalise(trial - (trial % SPAvector(w)) * SPAvector(w));
}

}  // namespace

std::vector<JointEllipse> mitre_joints_of_centre_line(const std::vector<SPAposition>& polyline, double sheet_radius)
{
    const std::vector<SPAunit_vector> w = segment_directions(polyline);
    if (polyline.size() < 3 || w.size() + 1 != polyline.size())
        fail_pipe_build("the centre line has a segment of no length");
    std::vector<JointEllipse> joints;
    for (std::size_t j = 1; j + 1 < polyline.size(); ++j) {
        const SPAvector n = halving_normal(w[j - 1], w[j]);
        const double cos_half = n % SPAvector(w[j - 1]);
        if (!(cos_half > 1e-9))
            fail_pipe_build("the centre line doubles back on itself");
        JointEllipse joint;
        joint.centre = polyline[j];
        joint.normal = normalise(n);
        // The major axis lies in the plane of the turn, square to the
        // normal; a straight run has no turn and its section is a circle.
        const SPAvector across = SPAvector(w[j]) - SPAvector(w[j - 1]);
        const SPAunit_vector major_direction = across.len() > 1e-12 ? normalise(across) : square_to(joint.normal);
        joint.major = (sheet_radius / cos_half) * SPAvector(major_direction);
        joint.ratio = cos_half;
        joint.minor = sheet_radius * SPAvector(normalise(SPAvector(joint.normal) * SPAvector(major_direction)));
        joints.push_back(joint);
    }
    return joints;
}

bool mitre_pieces_fit(const std::vector<SPAposition>& polyline, double sheet_radius)
{
    const std::vector<SPAunit_vector> w = segment_directions(polyline);
    if (polyline.size() < 3 || w.size() + 1 != polyline.size())
        return false;
    // The end planes of segment i: a free end is square to the segment, a
    // joint halves the turn.
    auto end_normal = [&](std::size_t vertex, std::size_t segment) -> SPAvector {
        if (vertex == 0 || vertex + 1 == polyline.size())
            return SPAvector(w[segment]);
        return halving_normal(w[vertex - 1], w[vertex]);
    };
    for (std::size_t i = 0; i < w.size(); ++i) {
        const SPAvector axis(w[i]);
        const SPAvector n0 = end_normal(i, i);
        const SPAvector n1 = end_normal(i + 1, i);
        const double c0 = n0 % axis;
        const double c1 = n1 % axis;
        if (!(c0 > 1e-9) || !(c1 > 1e-9))
            return false;
        // Along a generator at rim direction d (square to the axis) an end
        // plane lies -r (d . n) / (axis . n) from its axis point; the ends
        // stay apart all round when the segment is longer than the largest
        // difference of those shifts.
        const SPAvector shift = n1 / c1 - n0 / c0;
        const SPAvector across = shift - (shift % axis) * axis;
        const double length = (polyline[i + 1] - polyline[i]).len();
        if (!(length > sheet_radius * across.len() + SPAresabs))
            return false;
    }
    return true;
}

namespace {

// How far the joint's rim reaches along `axis` from `origin`, at most and
// at least (signed distances).
std::pair<double, double> reach_along(const JointEllipse& joint, const SPAposition& origin, const SPAunit_vector& axis)
{
    const SPAvector w(axis);
    const double centre = (joint.centre - origin) % w;
    const double swing = std::hypot(joint.major % w, joint.minor % w);
    return {centre - swing, centre + swing};
}

bool holds_on_boundary(BODY* sheet, const SPAposition& point)
{
    point_containment where = point_unknown;
    return api_point_in_body(point, sheet, where).ok() && (where == point_boundary || where == point_inside);
}

// The joint plane with its normal turned away from `kept`, a point on the
// side of the piece that stays.
TubeCutPlane plane_away_from(const JointEllipse& joint, const SPAposition& kept)
{
    SPAunit_vector beyond = joint.normal;
    if ((kept - joint.centre) % SPAvector(beyond) > 0.0)
        beyond = normalise(-SPAvector(beyond));
    return {joint.centre, beyond};
}

// The straight tube of the piece from `from` to `to` along its axis
// (distances from frame.origin), seam at the first set flag, split lines at
// the others, cut at the planes; the part between them is kept. The split
// lines run the raw tube's length before the cuts: a cut face no longer
// reaches from rim to rim.
BODY* cut_tube_between(const PieceFrame& frame, double sheet_radius, const RoundSplitFlags& splits, double from,
                       double to, std::initializer_list<TubeCutPlane> planes)
{
    const SPAunit_vector y = normalise(SPAvector(frame.axis) * SPAvector(frame.x));
    const SPAtransf low_frame = coordinate_transf(frame.origin + from * SPAvector(frame.axis), frame.x, y);
    const SPAtransf high_frame = coordinate_transf(frame.origin + to * SPAvector(frame.axis), frame.x, y);
    const double d = 2.0 * sheet_radius;
    BODY* tube = skin_between_circles(low_frame, high_frame, d, d, seam_angle_of_splits(splits), false);
    if (tube == nullptr)
        fail_pipe_build("the piece's tube could not be skinned");
    add_round_split_lines(tube, low_frame, high_frame, d, d, splits);
    for (const TubeCutPlane& plane : planes)
        imprint_plane_cut(tube, plane.point, plane.outward);
    return keep_pieces_between_planes(tube, planes);
}

}  // namespace

BODY* make_mitred_end_piece(const PieceFrame& frame, double sheet_radius, const RoundSplitFlags& splits,
                            const JointEllipse& joint, const SPAposition& end_rim_point)
{
    // The tube runs from the free end towards the joint, whichever way
    // along the axis that is, and a sheet radius past the joint's far rim,
    // so that it crosses the joint plane whatever the angle there.
    const auto [nearest, farthest] = reach_along(joint, frame.origin, frame.axis);
    const bool upwards = (joint.centre - frame.origin) % SPAvector(frame.axis) >= 0.0;
    const double from = upwards ? 0.0 : nearest - sheet_radius;
    const double to = upwards ? farthest + sheet_radius : 0.0;
    BODY* piece = cut_tube_between(frame, sheet_radius, splits, from, to, {plane_away_from(joint, end_rim_point)});
    if (!holds_on_boundary(piece, end_rim_point))
        fail_pipe_build("the cut end piece does not reach its free end");
    return piece;
}

BODY* make_mitred_inner_piece(const PieceFrame& frame, double sheet_radius, const RoundSplitFlags& splits,
                              const JointEllipse& first, const JointEllipse& second)
{
    // A tube of the piece's axis cut by both joint planes: its faces stay
    // cylinders, whole or split, where a skin between the joint ellipses
    // would be a spline whose split quarters do not thicken into a sound
    // body of several lumps.
    const double from = reach_along(first, frame.origin, frame.axis).first - sheet_radius;
    const double to = reach_along(second, frame.origin, frame.axis).second + sheet_radius;
    return cut_tube_between(frame, sheet_radius, splits, from, to,
                            {plane_away_from(first, second.centre), plane_away_from(second, first.centre)});
}

int mitred_piece_thicken_side(BODY* piece, const SPAposition& axis_a, const SPAposition& axis_b)
{
    ENTITY_LIST faces;
    if (piece == nullptr || !api_get_faces(piece, faces).ok() || faces.count() == 0)
        return thicken_sides::both_sides;
    return first_face_normal_points_outward(piece, axis_a, axis_b) ? thicken_sides::against_normal
                                                                   : thicken_sides::along_normal;
}

}  // namespace pipes
