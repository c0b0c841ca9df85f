#pragma once
// Where two flanges meet at a corner, as plain numbers: the relief that
// ends a flange bend's zone a gap short of the other flange, which ends of
// two bends face each other, and the join line of two sketched flats with
// the places their end vertices are held at. The join corner feature feeds
// these from the model; they know nothing of it, so the rules are tested on
// their own.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>
#include <functional>
#include <optional>

namespace join_corner {

// The corner methods: which face of the first and of the second flat meets
// the other ("Inside Inside", "Inside Outside", "Outside Inside").
enum CornerMethod : int { inside_inside = 0, inside_outside = 1, outside_inside = 2 };
// How the joint's angle is chosen.
enum AngleMethod : int { automatic = 0, middle = 1, user_defined = 2 };

// A method read from a file or handed to a setter outside its list is its
// default (the Designer options' start value, 0 for both).
int checked_corner_method(int method);
int checked_angle_method(int method);

inline constexpr double smallest_angle = 0.0001;
inline constexpr double largest_angle = 179.9999;

// The far-side relief that makes a flange bend of inner radius r and bend
// angle beta (radians) end `gap` short of the other flange's inner face,
// when the two bends' edges meet at phi (radians, the angle between their
// directions): gap - r sin(beta) tan(phi / 2).
double flange_relief(double gap, double inner_radius, double bend_angle, double angle_between_edges);

// Of the four pairs of ends of two bends (start and end of each), the
// nearest; true in a field when that bend is joined at its start.
struct FacingEnds {
    bool first_at_start = false;
    bool second_at_start = false;
};
FacingEnds nearest_ends(const SPAposition& first_start, const SPAposition& first_end, const SPAposition& second_start,
                        const SPAposition& second_end);

// One sketched flat as the join line needs it, in model space.
struct FlatInput {
    SPAtransf model;            // the flat's model transform
    SPAposition centre;         // centre of its 2D body's face
    bool plane_side = true;     // side flag of the entity the flat lies on
    SPAvector thickness_offset; // that entity's thickness offset, flat coordinates
};

struct JoinInput {
    std::array<FlatInput, 2> flats;
    int corner_method = inside_inside;
    int angle_method = automatic;
    double angle = 45.0;  // degrees, for the user-defined method
    // The model positions of the four join snap points' vertices, when all
    // four exist.
    std::optional<std::array<SPAposition, 4>> snap_positions;
    // Rounds an angle in degrees as it is shown; none keeps it.
    std::function<double(double)> round_angle;
};

struct JoinLine {
    SPAposition point{0.0, 0.0, 0.0};
    SPAunit_vector direction{0.0, 0.0, 1.0};
    SPAunit_vector first_side;
    SPAunit_vector second_side;
    double angle = 0.0;  // degrees
    int corner_method = inside_inside;
    bool second_case = false;
};

// The join line of two flats: where their planes (moved to the faces the
// corner method names) meet, or, when they are parallel or meet along a
// flat's x axis, a line through the closest point of the two x axes turned
// by the angle method. None when neither gives a line.
std::optional<JoinLine> compute_join_line(const JoinInput& input);

// The place of a vertex at `position` (model space) held on the join line:
// the line through it along the flat's x axis meets the join line, and the
// point is set back from there by the gap along the flat's side direction.
SPAposition join_position(const JoinLine& line, const SPAvector& flat_x_axis, const SPAunit_vector& side,
                          double gap, const SPAposition& position);

}  // namespace join_corner
