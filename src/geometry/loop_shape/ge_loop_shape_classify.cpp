// Recognition of standard hole shapes among the inner loops of a flat face.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "geometry/loop_shape/ge_loop_shape.h"
#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "geometry/circles/circular_edges.h"

namespace {

constexpr double size_tolerance = 1e-6;   // lengths and radius ratios
constexpr double slot_tolerance = 1e-8;   // the slot's radius, chord and normal tests
constexpr double angle_tolerance = 1e-5;  // radians for right and turning angles, degrees for folding and snapping
constexpr double radians_to_degrees = 57.29577951308232;

const SPAunit_vector z_axis(0.0, 0.0, 1.0);

// The counter-clockwise angle about +Z from `from` to `to`, in [0, 2 pi);
// 0 for a vector with nothing in the XY plane.
double signed_angle(const SPAunit_vector& from, const SPAvector& to)
{
    // Only x and y are measured, so a vector straight along z is caught as well; it has no
    // direction to measure about z_axis, and the later steps need a definite number.
    if (std::hypot(to.x(), to.y()) < 1e-12)
        return 0.0;
    return compute_unit_vector_angle(from, normalise(to), &z_axis);
}

double unsigned_angle(const SPAvector& a, const SPAvector& b) { return compute_vector_angle(a, b); }

// The ratio test is wider than the one in circular_edges.cpp, 1e-6 against 1e-8. The edge itself
// must not be null.
const ELLIPSE* circular_ellipse(const EDGE* edge)
{
    if (edge->geometry() == nullptr || !is_ELLIPSE(edge->geometry()))
        return nullptr;
    const auto* ellipse = static_cast<const ELLIPSE*>(edge->geometry());
    return std::fabs(ellipse->radius_ratio() - 1.0) < size_tolerance ? ellipse : nullptr;
}

bool is_straight(const EDGE* edge) { return edge->geometry() != nullptr && is_STRAIGHT(edge->geometry()); }

// What a recognition found, committed to the record only on success.
struct Found {
    std::optional<int> kind;  // a polygon leaves the record's kind as it was
    int shape = ge_shape_none;
    double diameter = 0.0;
    double innerDiameter = 0.0;
    double length = 0.0;
    double width = 0.0;
    double angle = 0.0;
    int sideCount = 0;
    SPAposition centre;
};

Found round_hole(const SPAposition& centre, double diameter)
{
    Found f;
    f.kind = ge_shape_round;
    f.shape = ge_shape_round;
    f.centre = centre;
    f.diameter = diameter;
    return f;
}

// A loop of one edge can only be a round hole, so the edge must close on itself. A circle curve
// gives its data directly, a true ellipse is refused, and a spline has to pass the sampled fit
// within the record's tolerance.
std::optional<Found> classify_single(const EDGE* edge, const SPAtransf& F, double tolerance)
{
    if (!is_equal(edge->start_pos(), edge->end_pos()))
        return std::nullopt;
    if (edge->geometry() != nullptr && is_ELLIPSE(edge->geometry())) {
        const ELLIPSE* ellipse = circular_ellipse(edge);
        if (ellipse == nullptr)
            return std::nullopt;
        // The radius is measured after the axis vector has gone through F, so a scale in F reaches
        // the diameter: radius 5 under a scale of 2 gives 20.
        return round_hole(ellipse->centre() * F, 2.0 * (ellipse->major_axis() * F).len());
    }
    if (edge->geometry() != nullptr && is_INTCURVE(edge->geometry())) {
        SPAposition centre;
        SPAunit_vector normal;
        double radius = 0.0;
        if (!fit_circle_to_closed_edge(const_cast<EDGE*>(edge), tolerance, centre, normal, radius))
            return std::nullopt;
        // The fit returns a bare number, so it is laid along x to pass through F; under a uniform
        // scale the choice of direction makes no difference.
        return round_hole(centre * F, 2.0 * (SPAvector(radius, 0.0, 0.0) * F).len());
    }
    return std::nullopt;
}

// Accepts a circle split into two arcs: centres and radii must agree within 1e-6, compared before
// F is applied. Only the first arc then supplies the result.
std::optional<Found> classify_two_arcs(const EDGE* first, const EDGE* second, const SPAtransf& F)
{
    const ELLIPSE* a = circular_ellipse(first);
    const ELLIPSE* b = circular_ellipse(second);
    if (a == nullptr || b == nullptr)
        return std::nullopt;
    if (distance_to_point(a->centre(), b->centre()) >= size_tolerance ||
        std::fabs(a->major_axis().len() - b->major_axis().len()) >= size_tolerance)
        return std::nullopt;
    return round_hole(a->centre() * F, 2.0 * (a->major_axis() * F).len());
}

// One edge reduced to its chord, in body coordinates. For an arc, length and middle are those of
// the chord, not of the curve, which lets is_box treat a slot as a rectangle.
struct Side {
    const EDGE* edge;
    bool arc;
    SPAposition start;
    SPAposition end;
    SPAvector vector;
    double length;
    SPAposition middle;
};

Side side_of(const EDGE* edge, bool arc)
{
    Side s{edge, arc, edge->start_pos(), edge->end_pos(), {}, 0.0, {}};
    s.vector = s.end - s.start;
    s.length = s.vector.len();
    s.middle = s.start + s.vector / 2.0;
    return s;
}

// The right-angle and opposite-length tests shared by rectangles and slots.
bool is_box(const std::vector<Side>& s)
{
    // Index (k + 3) % 4 is the side before k, so the corner between the last side and the first is
    // tested too. A right angle stays right when one edge runs the other way, so mixed edge
    // directions do no harm.
    for (int k = 0; k < 4; ++k)
        if (std::fabs(unsigned_angle(s[(k + 3) % 4].vector, s[k].vector) - std::numbers::pi / 2.0) > angle_tolerance)
            return false;
    return std::fabs(s[0].length - s[2].length) < size_tolerance &&
           std::fabs(s[1].length - s[3].length) < size_tolerance;
}

std::optional<Found> classify_four(const std::vector<const EDGE*>& edges, const SPAtransf& F,
                                   const SPAunit_vector& refDirection)
{
    std::vector<Side> sides;
    int arcs = 0;
    for (const EDGE* edge : edges) {
        const bool line = is_straight(edge);
        // A full circle among four edges has no chord to build a side from, so it is refused.
        const bool arc = !line && circular_ellipse(edge) != nullptr && !is_equal(edge->start_pos(), edge->end_pos());
        if (!line && !arc)
            return std::nullopt;
        arcs += arc ? 1 : 0;
        sides.push_back(side_of(edge, arc));
    }
    Found f;
    if (arcs == 0) {
        // Only the first two sides are measured against zero; is_box ties the opposite two to
        // their lengths.
        if (sides[0].length <= size_tolerance || sides[1].length <= size_tolerance || !is_box(sides))
            return std::nullopt;
        f.kind = ge_shape_rectangle;
        f.shape = ge_shape_rectangle;
    } else if (arcs == 2) {
        // Straight, arc, straight, arc; a loop listed from an arc is taken
        // from its second edge on.
        if (sides[0].arc)
            std::rotate(sides.begin(), sides.begin() + 1, sides.end());
        // Arc, line, arc, line has become line, arc, line, arc by now. Two arcs in a row fail in
        // either listing, since one step of rotation cannot make them alternate.
        if (sides[0].arc || !sides[1].arc || sides[2].arc || !sides[3].arc)
            return std::nullopt;
        const ELLIPSE* a1 = circular_ellipse(sides[1].edge);
        const ELLIPSE* a3 = circular_ellipse(sides[3].edge);
        const double r1 = a1->major_axis().len();
        const double r3 = a3->major_axis().len();
        // The two arc curves may be directed alike or oppositely, so an angle near 0 or near pi
        // between their normals is accepted.
        const double normals = unsigned_angle(a1->normal(), a3->normal());
        if (std::fabs(r1 - r3) >= slot_tolerance ||
            (normals >= slot_tolerance && std::fabs(normals - std::numbers::pi) >= slot_tolerance))
            return std::nullopt;
        // A chord equal to the diameter means a half circle: with radius 3 the chord must be 6,
        // while a quarter arc has about 4.24 and is refused.
        if (sides[0].length <= size_tolerance || sides[1].length <= size_tolerance ||
            std::fabs(sides[1].length - 2.0 * r1) >= slot_tolerance || !is_box(sides))
            return std::nullopt;
        f.kind = ge_shape_slot;
        f.shape = ge_shape_slot;
    } else {
        return std::nullopt;
    }
    f.centre = (sides[0].middle + (sides[2].middle - sides[0].middle) * 0.5) * F;
    // The length is that of the first straight side. A slot 20 long overall with end radius 3
    // therefore gets length 14 and width 6. For a rectangle the loop order decides which side
    // counts as length, so it may be the shorter one.
    f.length = (sides[0].vector * F).len();
    f.width = (sides[1].vector * F).len();
    // The first side's direction against the reference, folded into
    // [0, 180): a side along the reference or against it gives 0.
    double a = signed_angle(refDirection, -(sides[0].vector * F)) * radians_to_degrees;
    // An angle of 225 folds to 45. One of 179.999999 is caught by the second condition, turns into
    // -0.000001 and is snapped to 0 below.
    if (a > 180.0 || std::fabs(a - 180.0) < angle_tolerance)
        a -= 180.0;
    f.angle = snap_shape_angle(a, angle_tolerance);
    return f;
}

std::optional<Found> classify_polygon(const std::vector<const EDGE*>& edges, const SPAtransf& F,
                                      const SPAunit_vector& refDirection)
{
    const std::size_t n = edges.size();
    std::vector<Side> sides;
    for (const EDGE* edge : edges) {
        if (!is_straight(edge))
            return std::nullopt;
        sides.push_back(side_of(edge, false));
    }
    if (sides[0].length <= size_tolerance)
        return std::nullopt;
    for (std::size_t k = 1; k < n; ++k)
        if (std::fabs(sides[k].length - sides[0].length) >= size_tolerance)
            return std::nullopt;
    // The first corner sets the turn that the later ones must match, for example pi / 3 for a
    // hexagon. The corner between the last side and the first is not measured.
    const double turn = unsigned_angle(sides[0].vector, sides[1].vector);
    for (std::size_t k = 1; k + 1 < n; ++k)
        if (std::fabs(unsigned_angle(sides[k].vector, sides[k + 1].vector) - turn) > angle_tolerance)
            return std::nullopt;

    const SPAvector d0 = normalise(sides[0].vector);
    const SPAvector d1 = normalise(sides[1].vector);
    const SPAvector normal = d0 * d1;
    // Parallel first sides span no plane, and their bisectors would not meet.
    if (normal.len() < 1e-12)
        return std::nullopt;
    const SPAvector n_unit = normalise(normal);
    // Perpendicular bisectors of the first two sides meet at the centre.
    const SPAvector p0 = n_unit * d0;
    // The normal follows the turn from d0 to d1, so both bisector directions point to the side the
    // outline turns towards, whichever way round it is listed.
    const SPAvector p1 = n_unit * d1;
    double t = 0.0, s = 0.0;
    if (solve_line_line_parameters(sides[0].middle, p0, sides[1].middle, p1, t, s) == 0)
        return std::nullopt;
    Found f;
    f.shape = ge_shape_polygon;
    f.centre = (sides[0].middle + t * p0) * F;
    const SPAposition first_corner = sides[0].end * F;
    // A regular hexagon of side 10 gives 20 here, across corners, and about 17.32 for
    // innerDiameter, across flats.
    f.diameter = 2.0 * distance_to_point(first_corner, f.centre);
    f.innerDiameter = 2.0 * distance_to_point(sides[0].middle * F, f.centre);
    f.sideCount = static_cast<int>(n);
    // Measured from the centre to the end of the first side and not folded, so it depends on which
    // edge the loop starts with. A corner at (5, -8.66) from the centre gives 300 against a
    // reference along +x.
    f.angle =
        snap_shape_angle(signed_angle(refDirection, first_corner - f.centre) * radians_to_degrees, angle_tolerance);
    return f;
}

std::optional<Found> classify_edges(const std::vector<const EDGE*>& edges, const SPAtransf& F,
                                    const SPAunit_vector& refDirection, double tolerance)
{
    // The number of edges alone picks the test, with no second try: a square is a rectangle, and
    // four equal sides without right angles are refused. Polygons thus have three sides, or five
    // and more.
    switch (edges.size()) {
    case 0:
        return std::nullopt;
    case 1:
        return classify_single(edges[0], F, tolerance);
    case 2:
        return classify_two_arcs(edges[0], edges[1], F);
    case 4:
        return classify_four(edges, F, refDirection);
    default:
        return classify_polygon(edges, F, refDirection);
    }
}

}  // namespace

bool GeLoopShape::Classify(ENTITY_LIST& edges, SPAposition refPoint, SPAunit_vector refDirection)
{
    // A default SPAtransf is the identity, so the results stay where the body's own transform puts
    // them.
    return Classify(edges, refPoint, refDirection, SPAtransf());
}

// refPoint and refDirection are used as given, without going through F, so the caller must supply
// them in the frame that placing leads to.
bool GeLoopShape::Classify(ENTITY_LIST& edges, SPAposition refPoint, SPAunit_vector refDirection,
                           const SPAtransf& placing)
{
    std::vector<const EDGE*> loop;
    const ENTITY* owner = nullptr;
    for (ENTITY* entity : edges) {
        if (!is_EDGE(entity)) {
            recognised = false;
            return false;
        }
        loop.push_back(static_cast<const EDGE*>(entity));
        // Keeps the first edge; its body's transform is applied to the whole loop, so the edges
        // must share one body.
        owner = owner != nullptr ? owner : entity;
    }
    // Centre, sizes and angle all in one frame: the owning body's, carried
    // on into the caller's.
    const SPAtransf F = get_owner_body_transf(owner) * placing;
    const std::optional<Found> found = classify_edges(loop, F, refDirection, tolerance);
    // A failed recognition changes only this flag; shape, sizes and centre keep their earlier
    // values, so callers have to look at the result first.
    recognised = found.has_value();
    if (!found)
        return false;

    if (found->kind)
        kind = *found->kind;
    shape = found->shape;
    centre = found->centre;
    // Only the fields that belong to the shape are written. A round hole keeps the length and
    // width it had before, such as the punch sizes from the constructor, so read shape before any
    // size.
    switch (shape) {
    case ge_shape_round:
        diameter = found->diameter;
        angle = 0.0;
        break;
    case ge_shape_rectangle:
    case ge_shape_slot:
        length = found->length;
        width = found->width;
        angle = found->angle;
        break;
    default:
        diameter = found->diameter;
        innerDiameter = found->innerDiameter;
        sideCount = found->sideCount;
        acrossCorners = true;
        angle = found->angle;
        break;
    }
    tag = 4;
    const SPAvector offset = centre - refPoint;
    const double d = offset.len();
    // Turns the offset into coordinates along refDirection and a quarter turn from it. With the
    // reference along +y and an offset of (3, 4), d is 5, the angle about 323.13 degrees, and the
    // local position (4, -3). A centre on refPoint gives (0, 0). The distance includes z, so both
    // points should lie at one height.
    const double b = d > 0.0 ? signed_angle(refDirection, offset) : 0.0;
    localX = d * std::cos(b);
    localY = d * std::sin(b);
    frameSet = true;
    this->refPoint = refPoint;
    this->refDirection = refDirection;
    return true;
}
