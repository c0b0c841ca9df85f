// The reference dimension tool's work with planes and straight edges: the
// dimension plane defined on a face (location Pick>>), the offset read off a
// model point (offset Pick>>), angles between straight edges and between
// planar faces, and the mark where two planar faces meet.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/geometry/attachment_points.h"
#include "dimensions/geometry/dimension_placement.h"
#include "dimensions/geometry/face_planes.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/topology/face.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view_interface.h"
#include "tools/edge_point_pick.h"
#include "tools/reference_dimension_tool.h"
#include "tools/reference_dimension_tool_seams.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace {

using namespace dimensions;

// Turns cursor positions into picked entities, plane frames and angle sectors. The move methods
// refresh hover_ and the candidates from what lies under the cursor, and the location and offset
// clicks act on the hover_ the last move left, so a click needs a move before it. Picking a
// location or a pair of faces writes the shared frame of plane_origin_, plane_x_, plane_y_ and
// plane_normal_, against which offsets and angles are measured. For angles, first_ and second_
// keep the picks while the candidates hold them ordered and reversed for the sector the cursor is
// in.
constexpr double two_pi = 2.0 * std::numbers::pi;
// Slack in radians for the rounding of atan2 and acos, so that a cursor on a sector boundary or
// two equal angles do not flip the result.
constexpr double sector_tolerance = 1e-8;

// The angle from a to b about the axis, in [0, 2 pi).
double angle_about(const SPAunit_vector& a, const SPAunit_vector& b, const SPAunit_vector& axis)
{
    // For kernel vectors * is the cross product and % the dot product. The cross product's part
    // along the axis carries the sign of the turn, so a quarter turn clockwise leaves atan2 as
    // -pi/2 and is returned as 3 pi/2.
    const double angle = std::atan2((SPAvector(a) * SPAvector(b)) % SPAvector(axis), SPAvector(a) % SPAvector(b));
    return angle < 0.0 ? angle + two_pi : angle;
}

double plain_angle(const SPAunit_vector& a, const SPAunit_vector& b)
{
    // Rounding can push the dot product of two parallel unit vectors just past 1, where acos gives
    // NaN, hence the clamp. The result lies in [0, pi] and does not tell which way the turn goes.
    return std::acos(std::clamp(SPAvector(a) % SPAvector(b), -1.0, 1.0));
}

SPAposition onto_plane(const SPAposition& p, const SPAposition& origin, const SPAunit_vector& normal)
{
    // Takes away the part of p along the normal: with origin (0,0,2) and normal (0,0,1), the point
    // (3,4,7) is 5 above the plane and becomes (3,4,2).
    return p - ((p - origin) % SPAvector(normal)) * SPAvector(normal);
}

// The cursor's point on the plane through origin with the normal; false
// for a ray along the plane.
bool cursor_on(IVMView* view, ToolPoint point, const SPAposition& origin, const SPAunit_vector& normal,
               SPAposition& at)
{
    if (view == nullptr)
        return false;
    const vm_ray ray = view->GetPickRay(point.x, point.y);
    const SPAvector direction(ray.direction.x, ray.direction.y, ray.direction.z);
    const double along = direction % SPAvector(normal);
    // Guards the division below. On a false return the caller's point is left as it was.
    if (std::fabs(along) < 1e-12)
        return false;
    const SPAposition start(ray.origin.x, ray.origin.y, ray.origin.z);
    // Distance along the ray is the height to cover divided by the height gained per unit: from z
    // = 10 down (0,0,-1) to a plane at z = 2 it is -8 / -1 = 8.
    at = start + (((origin - start) % SPAvector(normal)) / along) * direction;
    return true;
}

// A line pick run the other way: its two positions exchanged.
ReferenceDimensionPick reversed_line(ReferenceDimensionPick line)
{
    // Works on a copy, so the caller's pick keeps its direction. Positions and direction have to
    // turn together, because the angle code reads the direction from position to second.
    std::swap(line.position, line.second);
    line.direction = normalise(-SPAvector(line.direction));
    return line;
}

ReferenceDimensionPick reversed_face(ReferenceDimensionPick face)
{
    // Flips the flag and leaves the points and into_face alone; the preview negates into_face when
    // the flag is set.
    face.reverse = !face.reverse;
    return face;
}

}  // namespace

double vm_qvl_reference_dimension_tool::offset_of(const SPAposition& p) const
{
    // Signed distance from plane_origin_ along the normal, the same measure by which offset_ later
    // shifts the plane. It reads the frame as it stands, so the offset pick calls compute_plane
    // first.
    return (p - plane_origin_) % SPAvector(plane_normal_);
}

// ---- location Pick>>: a plane defined on a face -----------------------------------------

void vm_qvl_reference_dimension_tool::move_location_pick(ToolPoint point)
{
    if (single_pick_ == nullptr || defined_axis_ != nullptr)
        return;
    // Cleared before the search, so that a move over nothing leaves the next click nothing to
    // take.
    hover_ = first_candidate_ = ReferenceDimensionPick{};
    if (defined_face_ == nullptr) {
        ReferenceDimensionPick face;
        if (pick_planar_face(*single_pick_, view(), point, face))
            hover_ = first_candidate_ = face;
        return;
    }
    ReferenceDimensionPick edge;
    if (!pick_straight_edge(*single_pick_, point, edge))
        return;
    // The face's own edge, or one lying on its line (the edge of a face
    // beside it), gives the axis; the face's edge carries it.
    for (const FaceStraightEdge& own : face_edges_) {
        const SPAvector along = own.end - own.start;
        const SPAvector to_start = own.start - edge.position;
        // A zero vector has no direction to compare, so coinciding points are tested apart. For an
        // own edge starting at (0,0,0) and a picked edge at (6,0,0) running (1,0,0), to_start is
        // (-6,0,0), which is antiparallel and so on the line.
        const bool on_line = is_zero(to_start) || parallel(to_start, SPAvector(edge.direction)) ||
                             antiparallel(to_start, SPAvector(edge.direction));
        if (own.edge == edge.entity || (biparallel(along, SPAvector(edge.direction)) && on_line)) {
            hover_.entity = own.edge;
            hover_.position = own.start;
            hover_.second = own.end;
            hover_.third = own.start + 0.5 * along;
            hover_.direction = normalise(along);
            // The click takes the face's own edge from hover_, while the highlight goes to the
            // edge that is really under the cursor.
            first_candidate_ = edge;
            return;
        }
    }
}

void vm_qvl_reference_dimension_tool::click_location_pick()
{
    // Points 0 to 1 give X and points 2 to 3 a rough Y that need not be square to it. The normal
    // comes from both, and Y is then rebuilt: X (1,0,0) and a rough Y along (1,1,0) give the
    // normal (0,0,1) and Y (0,1,0).
    const auto set_frame = [this] {
        plane_x_ = normalise(defined_points_[1] - defined_points_[0]);
        plane_y_ = normalise(defined_points_[3] - defined_points_[2]);
        plane_normal_ = normalise(plane_x_ * plane_y_);
        plane_y_ = normalise(plane_normal_ * plane_x_);
    };
    if (defined_face_ == nullptr) {
        if (!hover_.taken())
            return;
        // Set before update_PlanePreview runs, because during a plane pick that method keeps the
        // rectangle hidden as long as no face is defined.
        defined_face_ = hover_.entity;
        last_defined_ = nullptr;
        plane_origin_ = hover_.position;
        defined_points_ = {hover_.position, hover_.second, hover_.position, hover_.third};
        set_frame();
        update_PlanePreview();
        show_Candidates(false);
        // Kept for the second stage: the moves match the picked edge against this list, and the
        // second click searches it for the Y axis.
        face_edges_ = straight_edges_of(static_cast<FACE*>(defined_face_));
        hover_ = first_candidate_ = second_candidate_ = ReferenceDimensionPick{};
        return;
    }
    if (defined_axis_ != nullptr || !hover_.taken())
        return;
    const SPAposition origin = hover_.position;
    const SPAposition x_end = hover_.second;
    const SPAunit_vector x = normalise(x_end - origin);
    // The Y axis runs to the first face corner off the X axis.
    const SPAposition* y_end = nullptr;
    // With the origin at (0,0,0) and X along (1,0,0), the corner (4,0,0) is passed over and
    // (4,3,0) is taken; set_frame squares it to (0,1,0).
    for (const FaceStraightEdge& own : face_edges_) {
        for (const SPAposition* end : {&own.start, &own.end}) {
            const SPAvector d = *end - origin;
            if (!is_zero(d) && !is_equal(SPAvector(normalise(d)), SPAvector(x))) {
                y_end = end;
                break;
            }
        }
        if (y_end != nullptr)
            break;
    }
    // Without a usable Y direction the click changes nothing, and the user can pick another edge.
    if (y_end == nullptr || biparallel(*y_end - origin, SPAvector(x)))
        return;
    // Exchanging the two ends reverses the rough Y and with it the normal. If the face's normal is
    // (0,0,1), X is (1,0,0) and the corner lies at (0,-3,0), the cross product points to (0,0,-1),
    // so Y is run from the corner back to the origin.
    SPAposition y_start = origin;
    SPAposition y_stop = *y_end;
    // The face's side stays the plane's side.
    if (!is_equal(SPAvector(normalise(SPAvector(x) * (y_stop - y_start))), SPAvector(plane_normal_)))
        std::swap(y_start, y_stop);
    // A set axis marks the plane as complete: further moves and clicks of this pick return early.
    defined_axis_ = hover_.entity;
    plane_origin_ = origin;
    defined_points_ = {origin, x_end, y_start, y_stop};
    set_frame();
    update_PlanePreview();
    reset_Picks(false);
    // update_DimensionPreview returns at once while the plane pick is on, so ending the mode lets
    // the dimension preview follow the cursor again.
    dialog_->set_pick_plane(false);
    focus_view();
    if (shown_in_ != nullptr)
        shown_in_->Redraw();
}

// ---- offset Pick>>: the offset read off a model point -------------------------------------

void vm_qvl_reference_dimension_tool::move_offset_pick(ToolPoint point)
{
    // Tests the hover_ of the previous move, so this has to stay ahead of the reset below. While
    // the cursor goes from one hit to the next, the frame already computed is used again.
    if (!hover_.taken())
        compute_plane();
    hover_ = ReferenceDimensionPick{};
    IVMView* v = view();
    if (v == nullptr)
        return;
    const InterfacePtr<IVMInputPosition> event =
        vm_make_input_event(v, point.x, point.y, vm_button_none, 0, false, false);
    const int display_type = single_pick_ != nullptr ? single_pick_->get_DisplayType() : display_model;
    SPAposition at;
    ENTITY* found = pick_edge_point(event.get(), at, display_type);
    if (found == nullptr)
        return;
    hover_.entity = found;
    hover_.position = at;
    const double offset = offset_of(at);
    // An exact comparison is enough here: it just spares the dialog a rewrite of the same text.
    if (offset == offset_)
        return;
    offset_ = offset;
    dialog_->set_offset_text(offset_);
}

void vm_qvl_reference_dimension_tool::click_offset_pick(ToolPoint)
{
    if (!hover_.taken())
        return;
    // The click reads the position the last move found and not its own point, and measures it
    // against a freshly computed frame.
    compute_plane();
    offset_ = offset_of(hover_.position);
    dialog_->set_offset_text(offset_);
    dialog_->set_pick_offset(false);
    update_PlanePreview();
    hover_ = ReferenceDimensionPick{};
    focus_view();
    if (shown_in_ != nullptr)
        shown_in_->Redraw();
}

// ---- the angle between two straight edges ---------------------------------------------------

void vm_qvl_reference_dimension_tool::move_line_angle(ToolPoint point)
{
    compute_plane();
    if (!(first_.taken() && second_.taken())) {
        hover_ = ReferenceDimensionPick{};
        ReferenceDimensionPick line;
        // The line already held as first is refused as the second, since a line makes no angle
        // with itself.
        if (single_pick_ != nullptr && pick_straight_edge(*single_pick_, point, line) &&
            (!first_.taken() || line.entity != first_.entity))
            hover_ = line;
        if (!first_.taken()) {
            first_candidate_ = hover_;
        } else {
            first_candidate_ = first_;
            second_candidate_ = hover_;
        }
        return;
    }
    // The sectors are judged in the plane shifted by offset_, so the cursor and both lines are all
    // brought onto that plane before they are compared.
    const SPAposition origin = plane_origin_ + offset_ * SPAvector(plane_normal_);
    if (!cursor_on(view(), point, origin, plane_normal_, location_))
        return;
    // The lines as the plane shows them.
    ReferenceDimensionPick one = first_, two = second_;
    // Direction of the line as projected on the plane. A line square to the plane shrinks to a
    // point and gives a zero direction, which is tested below.
    const auto flat_direction = [&](const ReferenceDimensionPick& line) {
        return normalise(onto_plane(line.second, origin, plane_normal_) - onto_plane(line.position, origin, plane_normal_));
    };
    SPAunit_vector d1 = flat_direction(one), d2 = flat_direction(two);
    // Parallel lines make no sectors, so the picks are shown in the order they were taken.
    if (is_zero(d1) || is_zero(d2) || biparallel(d1, d2)) {
        first_candidate_ = first_;
        second_candidate_ = second_;
        return;
    }
    // The two angles differ when the counter-clockwise turn from d1 to d2 is more than pi: 270
    // degrees against a plain 90. Exchanging the lines makes the turn 90, so that w below stays
    // under pi.
    if (std::fabs(angle_about(d1, d2, plane_normal_) - plain_angle(d1, d2)) > sector_tolerance) {
        std::swap(one, two);
        std::swap(d1, d2);
    }
    SPAposition apex;
    if (!intersect_lines(onto_plane(one.position, origin, plane_normal_), d1,
                         onto_plane(two.position, origin, plane_normal_), d2, apex))
        return;
    // The four sectors the lines make, counter-clockwise about the normal:
    // d1 to d2, d2 to -d1, -d1 to -d2, -d2 to d1.
    const double w = angle_about(d1, d2, plane_normal_);
    const SPAvector to_location = onto_plane(location_, origin, plane_normal_) - apex;
    // A cursor on the apex points into no sector; the candidates of the last move stay.
    if (is_zero(to_location))
        return;
    // With w at 60 degrees the sectors end at 60, 180, 240 and 360. A cursor at 100 falls in the
    // second and gives the second line with the reversed first, an angle of 120; one at 200 gives
    // both lines reversed.
    const double u = angle_about(d1, normalise(to_location), plane_normal_);
    if (u < w + sector_tolerance) {
        first_candidate_ = one;
        second_candidate_ = two;
    } else if (u < std::numbers::pi + sector_tolerance) {
        first_candidate_ = two;
        second_candidate_ = reversed_line(one);
    } else if (u < std::numbers::pi + w + sector_tolerance) {
        first_candidate_ = reversed_line(one);
        second_candidate_ = reversed_line(two);
    } else {
        first_candidate_ = reversed_line(two);
        second_candidate_ = one;
    }
}

// ---- planar faces: their angle and where they meet ------------------------------------------

void vm_qvl_reference_dimension_tool::move_faces(ToolPoint point)
{
    hover_ = ReferenceDimensionPick{};
    ReferenceDimensionPick face;
    if (single_pick_ != nullptr && pick_planar_face(*single_pick_, view(), point, face) &&
        (!first_.taken() || face.entity != first_.entity))
        hover_ = face;
    // The hovered face goes into the candidate slot of the pick still missing, and a first face
    // already taken stays shown beside it.
    if (!first_.taken()) {
        first_candidate_ = hover_;
    } else {
        first_candidate_ = first_;
        second_candidate_ = hover_;
    }
}

void vm_qvl_reference_dimension_tool::move_face_angle(ToolPoint point)
{
    compute_plane();
    if (!(first_.taken() && second_.taken())) {
        move_faces(point);
        return;
    }
    // Unlike the line angle, this plane goes through plane_origin_ itself, with offset_ left out.
    if (!cursor_on(view(), point, plane_origin_, plane_normal_, location_))
        return;
    const SPAunit_vector d1 = first_.into_face;
    const SPAunit_vector d2 = second_.into_face;
    const SPAvector to_location = location_ - plane_origin_;
    if (is_zero(to_location))
        return;
    const double w = angle_about(d1, d2, plane_normal_);
    double u = angle_about(d1, normalise(to_location), plane_normal_);
    // Puts an angle within SPAresabs of a boundary exactly on it, so that the <= tests below give
    // it to the sector that ends there whatever the rounding.
    for (const double edge : {0.0, w, std::numbers::pi, w + std::numbers::pi, two_pi})
        if (std::fabs(u - edge) <= SPAresabs)
            u = edge;
    if (u <= w) {
        first_candidate_ = first_;
        second_candidate_ = second_;
    } else if (u <= std::numbers::pi) {
        first_candidate_ = second_;
        second_candidate_ = reversed_face(first_);
    } else if (u <= w + std::numbers::pi) {
        first_candidate_ = reversed_face(first_);
        second_candidate_ = reversed_face(second_);
    } else {
        first_candidate_ = reversed_face(second_);
        second_candidate_ = first_;
    }
}

bool vm_qvl_reference_dimension_tool::take_face_pick()
{
    // A face whose three points span no plane gives no normal: not taken.
    if (is_zero(three_point_normal(hover_.position, hover_.second, hover_.third)))
        return false;
    // Fills the first free slot. With both slots full the hovered face is dropped, yet the answer
    // is true, because false stands for a face without a normal.
    if (!first_.taken())
        first_ = hover_;
    else if (!second_.taken())
        second_ = hover_;
    return true;
}

bool vm_qvl_reference_dimension_tool::set_plane_across_faces()
{
    SPAposition on_line;
    SPAunit_vector along;
    const SPAunit_vector n1 = three_point_normal(first_.position, first_.second, first_.third);
    const SPAunit_vector n2 = three_point_normal(second_.position, second_.second, second_.third);
    if (!intersect_planes(first_.position, n1, second_.position, n2, on_line, along)) {
        // Parallel faces never meet: both picks go, the user starts again.
        first_ = second_ = first_candidate_ = second_candidate_ = ReferenceDimensionPick{};
        return false;
    }
    // For a face pick, direction holds the face's normal from here on.
    first_.direction = n1;
    second_.direction = n2;
    // Into each face: from the line to the face's point farthest from it.
    const auto into = [&](const ReferenceDimensionPick& face, const SPAunit_vector& normal, bool negate) {
        // Starting below zero lets the first point count even at distance 0. A later point has to
        // be farther by more than SPAresabs, so the earlier one wins a tie.
        double farthest = -1.0;
        SPAunit_vector d;
        for (const SPAposition& p : {face.position, face.second, face.third}) {
            // Foot of the perpendicular on the meeting line: for a line along z through (0,0,0),
            // the point (3,4,5) has its foot at (0,0,5), distance 5 and direction (0.6,0.8,0).
            const SPAposition foot = on_line + ((p - on_line) % SPAvector(along)) * SPAvector(along);
            const double distance = (p - foot).len();
            if (distance > farthest + SPAresabs) {
                farthest = distance;
                d = normalise(p - foot);
            }
        }
        // With the chosen point on the line itself, the direction is built square to the line
        // within the face, with opposite signs for the two faces.
        if (is_zero(d))
            d = normalise(negate ? -(SPAvector(along) * SPAvector(normal)) : SPAvector(along) * SPAvector(normal));
        return d;
    };
    first_.into_face = into(first_, n1, false);
    second_.into_face = into(second_, n2, true);
    // Puts the faces in the order in which the turn from the first to the second about this axis
    // is no more than pi.
    const SPAunit_vector axis = normalise(SPAvector(first_.into_face) * SPAvector(first_.direction));
    if (std::fabs(angle_about(first_.into_face, second_.into_face, axis) -
                  plain_angle(first_.into_face, second_.into_face)) > sector_tolerance)
        std::swap(first_, second_);
    plane_origin_ = on_line;
    plane_x_ = first_.into_face;
    // into_face and the face normal are both square to the meeting line, so this normal runs along
    // that line and the plane cuts across both faces. With X (1,0,0) and face normal (0,0,1) it is
    // (0,-1,0), and Y comes out as the face normal.
    plane_normal_ = normalise(SPAvector(plane_x_) * SPAvector(first_.direction));
    plane_y_ = normalise(SPAvector(plane_normal_) * SPAvector(plane_x_));
    return true;
}

bool vm_qvl_reference_dimension_tool::place_intersection_mark()
{
    SPAposition on_line;
    SPAunit_vector along;
    const SPAunit_vector n1 = three_point_normal(first_.position, first_.second, first_.third);
    const SPAunit_vector n2 = three_point_normal(second_.position, second_.second, second_.third);
    if (!intersect_planes(first_.position, n1, second_.position, n2, on_line, along)) {
        first_ = second_ = first_candidate_ = second_candidate_ = ReferenceDimensionPick{};
        return false;
    }
    // Each face attaches at its points next to the line where they meet,
    // the second face's taken against the line's direction: the drawn
    // stretch is read from the first face's points 1 and 2 running one way
    // and the second's the other (two faces on one edge give the whole edge).
    for (ReferenceDimensionPick* face : {&first_, &second_}) {
        std::vector<SPAposition> positions;
        std::vector<std::string> kinds;
        collect_attachment_points(face->entity, positions, kinds);
        const SPAunit_vector direction = face == &first_ ? along : normalise(-SPAvector(along));
        SPAposition low, high, third;
        // Points that span no plane are not taken over: the face then keeps its picked points,
        // since the mark needs a normal for each face.
        if (choose_attachment_points(positions, kinds, on_line, direction, low, high, third) &&
            !is_zero(three_point_normal(low, high, third))) {
            face->position = low;
            face->second = high;
            face->third = third;
        }
    }
    return create_from_picks();
}
