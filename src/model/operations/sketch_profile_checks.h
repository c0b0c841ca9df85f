#pragma once
// Geometric checks a sketch runs before it accepts a profile drawn on a
// flange bend: the first segment lies on the bend line and the profile must
// stay a simple closed outline on the flange's side of that line. The
// contact classifiers and the self-intersection test are pure functions of
// positions; the sketch itself is read through SketchProfileSource, which
// the sketch feature implements. No check reports anything to the user: a
// false answer becomes the sketch's own refusal.

#include <optional>
#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class feature;
class flat_object;

// What the checks read of a sketch. Segment i runs from vertex i to vertex
// i + 1; the last one closes back to vertex 0.
class SketchProfileSource {
public:
    virtual ~SketchProfileSource() = default;
    // The flat object whose origin and axis-direction references place the
    // sketch; null without one.
    virtual flat_object* get_FlatObject() const = 0;
    virtual int get_VertexCount() const = 0;
    virtual SPAposition get_VertexPosition(int vertex) const = 0;
    // 0 for a straight segment.
    virtual double get_Radius(int segment) const = 0;
    virtual SPAposition get_ArcCenter(int segment) const = 0;
    virtual SPAposition get_MidPoint(int segment) const = 0;
    // Where the vertex's dimensions drive it; none when it has none or they
    // yield no position.
    virtual std::optional<SPAposition> get_DimensionedPosition(int vertex) const = 0;
    virtual bool has_SnapPoint(int vertex) const = 0;
};

// A profile as positions: P the vertices; per segment C the arc centre, M a
// point in the middle of the arc (both the chord midpoint for a straight
// segment) and R the radius (0 straight). All four have one entry per vertex.
struct SketchProfile {
    std::vector<SPAposition> P;
    std::vector<SPAposition> C;
    std::vector<SPAposition> M;
    std::vector<double> R;

    int count() const { return static_cast<int>(P.size()); }
    // All four arrays present with one entry per vertex.
    bool is_complete() const;
};

// The frame of a bend line: origin, x along the line, y into the flange.
struct BendLineFrame {
    SPAposition origin;
    SPAunit_vector x;
    SPAunit_vector y;
};

// Contact codes of two segments, always seen from the first segment A.
enum SegmentContact : int {
    contact_none = 0,
    contact_at_start = 1,  // also when they meet at both of A's ends
    contact_at_end = 2,
    contact_inside = 4,   // at a point of A that is not one of its ends
    contact_overlap = 8,  // along a stretch: collinear lines, arcs of one circle
};

// True when the flat object's origin and axis-direction references are set
// and both name one feature that is a flange bend; false for a null sketch.
bool is_sketch_on_flange_bend(const SketchProfileSource* sketch);
// The same; the flange bend is written on success, out cleared first.
bool find_sketch_flange_bend(const SketchProfileSource* sketch, feature*& flange_bend);
// The bend-line frame of the sketch's flat object (its reference transform).
std::optional<BendLineFrame> sketch_bend_line_frame(const SketchProfileSource* sketch);

// The bend-line segment must be straight, the profile must have three
// vertices, and a dimensioned end vertex of an arc leaving the bend line must
// sit on it. True for a sketch that is not on a flange bend.
bool check_sketch_bend_line_vertices(const SketchProfileSource* sketch);

// Where a profile's vertices are taken: where their dimensions put them
// from the origin as it stands now, or where they are stored.
enum class ProfilePositions { dimensioned, stored };

// The profile with dimension-driven vertices in place (on a flange bend the
// first two moved onto the bend line) and arcs refitted through moved ends;
// with stored positions, the profile as it stands. Empty for a null sketch.
SketchProfile build_sketch_profile(const SketchProfileSource* sketch,
                                   ProfilePositions positions = ProfilePositions::dimensioned);

// The arc of the given radius through start and a new end, on the side the
// normal turns the chord to: its centre and middle point. None when the
// chord is longer than the diameter or the radius or normal is zero.
struct RefittedArc {
    SPAposition end;  // the new end projected into the arc's plane
    SPAposition centre;
    SPAposition middle;
};
std::optional<RefittedArc> refit_arc_through_chord(const SPAposition& start, const SPAposition& end, double radius,
                                                   const SPAvector& normal);

// The arc from old_start through old_middle to old_end, of the given radius,
// carried to new ends: it keeps its radius, the way it turns and whether it
// runs the short or the long way round its circle, so that carrying it back
// to its old ends gives the same arc again. The ends lie in the sketch's
// plane (z is the plane's normal). None when the new chord has no length or
// is longer than the diameter, or the old arc turns neither way.
std::optional<RefittedArc> follow_arc_ends(const SPAposition& old_start, const SPAposition& old_middle,
                                           const SPAposition& old_end, double radius, const SPAposition& new_start,
                                           const SPAposition& new_end);

// +1 where the arc of the side turns counterclockwise about z from its
// start through its middle to its end, -1 where it turns clockwise.
double arc_turning(const SketchProfile& profile, int side);
// Twice the area the profile encloses, positive when it runs
// counterclockwise about z: its polygon, and the circular segment each arc
// adds or takes away beyond its chord (an arc the long way round more than
// half its circle). An arc can turn a profile the other way round from its
// corners: a disc with a notch, walked round the plate, has its corners
// running the other way.
double signed_double_area(const SketchProfile& profile);

SegmentContact classify_line_line(const SPAposition& A1, const SPAposition& A2, const SPAposition& B1,
                                  const SPAposition& B2);
// A line against an arc from S to E about centre K and normal N, seen from
// the line.
SegmentContact classify_line_arc(const SPAposition& L1, const SPAposition& L2, const SPAposition& S,
                                 const SPAposition& E, const SPAposition& K, const SPAvector& N);
// The same seen from the arc.
SegmentContact classify_arc_line(const SPAposition& S, const SPAposition& E, const SPAposition& K, const SPAvector& N,
                                 const SPAposition& L1, const SPAposition& L2);
SegmentContact classify_arc_arc(const SPAposition& S1, const SPAposition& E1, const SPAposition& K1,
                                const SPAvector& N1, const SPAposition& S2, const SPAposition& E2,
                                const SPAposition& K2, const SPAvector& N2);

// The first contact of two segments that a simple closed profile does not
// have: segment i touching segment j anywhere but at the vertex they share.
struct ProfileContact {
    int segment = 0;
    int other = 0;
    SegmentContact code = contact_none;
};
std::optional<ProfileContact> find_profile_self_intersection(const SketchProfile& profile);
// False for two vertices or fewer and for an incomplete profile.
bool profile_self_intersects(const SketchProfile& profile);
// Whether an edit that moves points of a profile from `before` to `after`
// leaves it one plate, the right side out: judge_outline_edit
// (outline_judgement.h) finds nothing wrong. False for an incomplete
// `after` or one of another count.
bool edit_keeps_profile_one_plate(const SketchProfile& before, const SketchProfile& after);

// Vertices 2 and 3 (only 2 with three vertices) must not lie behind the bend
// line, on the side away from the flange. False for fewer than three
// vertices or an incomplete profile.
bool is_profile_on_flange_side(const BendLineFrame& frame, const SketchProfile& profile);
