#pragma once
// The profile of a relief as plain numbers: the sizes the user sets, the
// rules that fit them to the edge, and the ten profile points. The relief
// feature keeps the sizes and builds the outline from the points.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>
#include <optional>

namespace relief_profile {

enum Align : int { outside = 0, inside = 1, distance = 2, zero = 3 };
enum Mode : int { distance_and_width = 0, width_only = 1, width_and_distance = 2, two_distances = 3 };

// Parameter ids of the sizes.
inline constexpr int distance1_id = 39;
inline constexpr int distance2_id = 40;
inline constexpr int width_id = 41;
inline constexpr int gap_id = 42;
inline constexpr int depth_id = 43;
inline constexpr int extra_depth_id = 44;

struct Sizes {
    int shape = 1;  // 0: half-round slot ends; anything else straight
    int align = inside;
    int mode = distance_and_width;
    double distance1 = 10.0;
    double distance2 = 10.0;
    double width = 10.0;
    double gap = 2.0;
    double depth = 5.0;
    double extra_depth = 2.0;
    bool start_flush = false;
    bool end_flush = false;
};

// An align or mode outside its range (a file, a caller) is the default.
int checked_align(int align);
int checked_mode(int mode);

// Stores one size by parameter id with its lower bound; NaN or an unknown id
// changes nothing and answers false.
bool set_size(Sizes& sizes, int id, double value);
double get_size(const Sizes& sizes, int id);

// The bend that follows the relief, which the depth follows.
struct FollowingBend {
    double angle_radians = 0.0;
    double inner_radius = 0.0;
};

// The angle a flush side's edge makes with the relief edge, measured
// inside the plate at either end (0..2 pi, turning from the relief edge
// through the plate to the side edge; above pi at a concave corner), and
// that edge's length; none for a side edge that is not straight.
struct SideEdge {
    double angle = 0.0;
    double length = 0.0;
};

struct Profile {
    std::array<SPAposition, 10> q{};
    SPAvector along;   // u
    SPAvector across;  // n = u x z
};

// Fits the sizes to the edge P1 -> P2 (regeneration pass, or the creation
// pass that may set the flush flags) and computes the points Q0..Q9.
Profile compute(const SPAposition& p1, const SPAposition& p2, Sizes& sizes, bool creation_pass,
                const std::optional<FollowingBend>& bend, double thickness, const std::optional<SideEdge>& start_side,
                const std::optional<SideEdge>& end_side);

// The indices of the profile points along the closed loop from Q0: 8, 6 or
// 4 of them depending on the flush sides.
std::array<int, 8> loop_points(const Sizes& sizes, int& count);

// How much of a neighbouring edge the cut takes away: the length, from
// `corner` along the unit `direction`, that lies in the region the profile
// cuts out without a break (its outline counts, to within `tolerance`); 0
// where the line leaves the cut at once. At a corner of any angle this is
// how far a neighbouring flange's plate edge leaving the corner is cut
// back: the slanted side of a flush end takes depth / sin(angle), a slot
// that reaches the corner takes what of the edge runs through it (all of
// its depth beside a square corner, nothing beside an obtuse one whose
// edge leans away from it). The points and sizes as `compute` left them.
double taken_along(const std::array<SPAposition, 10>& q, const Sizes& sizes, const SPAposition& corner,
                   const SPAvector& direction, double tolerance);

// Whether the point lies in the region the profile cuts out (on its
// outline counts, to within `tolerance`); the points and sizes as
// `compute` left them.
bool cuts_out(const std::array<SPAposition, 10>& q, const Sizes& sizes, const SPAposition& point, double tolerance);

}  // namespace relief_profile
