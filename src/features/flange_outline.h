#pragma once
// The older three-body flange as plain numbers: its fourteen values, the
// rules its setters apply, the four-cornered outline of each of its bodies
// in that body's own frame, and the model-space outline (first flat, bend
// zone, second flat on both sheet faces) that places its handles and its
// preview. Nothing here knows the model, so the rules are tested alone.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>

namespace flange_outline {

// The parameter ids of the older flange.
enum Parameter : int {
    flat1_width = 1,
    flat1_start_extension = 2,
    flat1_end_extension = 3,
    inner_radius = 4,
    angle = 5,
    bend_start_extension = 6,
    bend_end_extension = 7,
    bend_start_side = 8,
    bend_end_side = 9,
    flat2_length = 10,
    flat2_start_extension = 11,
    flat2_end_extension = 12,
    flat2_start_side = 13,
    flat2_end_side = 14,
};

inline constexpr double radians_per_degree = 0.017453292519943295;
inline constexpr double degrees_per_radian = 57.29577951308232;
inline constexpr double min_angle = 1.0;
inline constexpr double max_angle = 270.0;
// A side angle of a right angle or more would put its corner at infinity
// (tan of a quarter turn): the outline takes no side angle beyond this.
inline constexpr double max_side_angle_degrees = 89.9999;
// The second flat's side mode in which its sides follow the bend's.
inline constexpr int flat2_follows_bend = 3;

struct Values {
    double flat1_start_extension = -5.0;
    double flat1_end_extension = -5.0;
    double flat1_width = -4.0;
    double inner_radius = -1.0;  // -1: the part's default radius
    double angle = 90.0;         // degrees
    double bend_start_extension = 0.0;
    double bend_end_extension = 0.0;
    double bend_start_side = 0.0;  // a distance, or radians in angle mode
    double bend_end_side = 0.0;
    int bend_side_mode = 0;  // 0 distances, otherwise angles
    double flat2_length = 20.0;
    double flat2_start_extension = 0.0;
    double flat2_end_extension = 0.0;
    double flat2_start_side = 0.0;
    double flat2_end_side = 0.0;
    int flat2_side_mode = 0;  // 0 distances, 3 the bend's sides, otherwise angles
    bool flat1 = false;
    bool bend = true;
    bool flat2 = false;
};

// Whether the bend's side values are angles.
bool bend_sides_are_angles(const Values& v);
// Whether the second flat's side values are angles. Following the bend
// (mode 3) they are copies of the bend's values, so they are read as the
// bend's side mode says, never as angles of distances.
bool flat2_sides_are_angles(const Values& v);

// The setters' rules. A width keeps the sign of the stored one and is a
// whole number of at least 1 in magnitude (half up while positive, half
// down while negative); a length keeps its own sign and is at least 1 in
// magnitude; so is a length, which keeps the sign of the stored one too;
// the angle lies in 1 ... 270 degrees.
double rule_flat1_width(double stored, double value);
double rule_flat2_length(double stored, double value);
double rule_angle(double value);
// What a value read from a file becomes: the setters' limits.
void limit_read_values(Values& v);

// How far a side moves its far corner along the edge: the distance
// itself, or tan(angle) times the width across, the angle held within
// +-max_side_angle_degrees.
double side_offset(double side, bool angle, double width);

// The four corners of one body in its own frame (x across the edge, y
// along it from the start): (0, -s), (w, -s - a'), (w, L + e + b'), (0, L + e).
std::array<SPAposition, 4> object_corners(double edge_length, double start_extension, double end_extension,
                                          double width, double start_side, double end_side, bool angles);
// The frame of a body whose edge runs from start to end in the plane z = 0:
// local x across the edge (edge x normal), local y along it.
SPAtransf edge_local_frame(const SPAposition& start, const SPAposition& end);

// The edge in model space and in the flat pattern. Face A holds points 0
// and 1, face B (the inner face of the bend) points 3 and 2.
struct EdgeFrame {
    std::array<SPAposition, 4> points{};  // A start, A end, B end, B start
    SPAvector edge{1.0, 0.0, 0.0};
    SPAvector thickness{0.0, 0.0, 1.0};
    SPAvector across{0.0, 1.0, 0.0};
    SPAposition origin;
    bool flipped = false;
    SPAposition start2d, end2d;
    SPAvector edge2d{1.0, 0.0, 0.0};
    SPAvector across2d{0.0, 1.0, 0.0};
};
// p0, p1: the edge's ends on the body's top face (z = 0 of its outline),
// t the thickness, to_model the body's transform; flipped when the bend
// turns the other way, so that the bottom face is the bend's inner face.
// False when the ends coincide.
bool edge_frame(const SPAposition& p0, const SPAposition& p1, double thickness, const SPAtransf& to_model,
                bool flipped, EdgeFrame& frame);

struct Line {
    SPAposition start, end;
};

// The model-space outline of the three bodies, and their corners in the
// flat pattern (near start, far start, far end, near end).
struct Outline {
    Line flat1_near_a, flat1_near_b, flat1_far_a, flat1_far_b;
    Line bend_start_a, bend_start_b;   // the bend's first line, both faces
    Line bend_end_outer, bend_end_inner;  // its last line: face A, face B
    SPAvector bend_axis_direction;     // about which the bend turns
    SPAvector bend_end_direction;      // h: from the axis to the last line
    Line flat2_near_a, flat2_near_b, flat2_far_a, flat2_far_b;
    SPAvector flat2_direction;  // away from the bend
    std::array<SPAposition, 4> flat1_2d{}, bend_2d{}, flat2_2d{};
};
// radius: the effective inner radius; allowance: the bend zone's width in
// the flat pattern.
Outline outline(const Values& v, const EdgeFrame& frame, double thickness, double radius, double allowance);

}  // namespace flange_outline
