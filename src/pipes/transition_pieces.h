#pragma once

// What the transition builders between rectangles and rounds share: the
// rounded corners of a rectangular outline, the inclination allowance of
// the measure choice, the orientation of their pieces, thickening each
// piece (split in two when its flag asks) and uniting the pieces into one
// pipe. The piece operations raise on failure, so the builder's one
// transaction takes the whole build back.

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class BODY;

namespace pipes {

class pipe;

// Split flags of a transition: flag 2k belongs to corner k and 2k + 1 to
// side (wall) k, counter-clockwise seen from above from the bottom-right
// corner.
using TransitionSplitFlags = std::array<bool, 8>;

// One corner of a rectangular outline rounded with a radius: the sharp
// corner, where the arc leaves the incoming side and meets the outgoing
// one, and the arc's centre. The arc turns counter-clockwise about +z.
struct RoundedCorner {
    SPAposition sharp;
    SPAposition start;
    SPAposition end;
    SPAposition centre;
};

// The sharp corners of the length x width rectangle centred at `centre`
// parallel to the x-y plane: bottom-right, top-right, top-left, bottom-left
// seen from above.
std::array<SPAposition, 4> rectangle_corner_points(double length, double width, const SPAposition& centre);

// The same corners rounded with `radius`. False for a radius below 1e-8
// (no arc to build) or above half a side it rounds.
bool round_rectangle_corners(double length, double width, double radius, const SPAposition& centre,
                             std::array<RoundedCorner, 4>& corners);

// The point of the corner's arc `angle` radians on from its start.
SPAposition corner_arc_point(const RoundedCorner& corner, double angle);

// The horizontal share of the thickness t of a wall that rises h over the
// horizontal run `run`: t times the cosine of its inclination.
double wall_thickness_across(double t, double h, double run);

// Turns the sheet's face so that its normal points away from the centre
// of its first arc (the arc strip's own report says where it points).
void turn_arc_strip_outward(BODY* sheet, bool normal_points_at_centre);

// The quadrilateral side piece b0-b1-t1-t0 (right-handed normal), a
// triangle when either straight edge has no length; none when both have
// none. Raises when the sheet cannot be made.
BODY* make_side_piece(const SPAposition& b0, const SPAposition& b1, const SPAposition& t1, const SPAposition& t0);

// The thickened pieces of one transition, united into one body at the end.
class TransitionPieces {
public:
    TransitionPieces(double thickness, int side) : thickness_(thickness), side_(side) {}

    // Thickens the sheet whole; raises when it will not thicken.
    void add(BODY* sheet);
    // Splits the sheet's first face along the line between the two points,
    // then thickens each face on its own. Raises when the split or a
    // thickening fails.
    void add_split(BODY* sheet, const SPAposition& from, const SPAposition& to);
    // Adds the sheet whole, or split between the points when `split` is set.
    void add(BODY* sheet, bool split, const SPAposition& from, const SPAposition& to);
    // Every piece united into the first; raises with the kernel's reason
    // when the union fails or there is no piece.
    BODY* unite();

private:
    void thicken_and_keep(BODY* piece);
    double thickness_;
    int side_;
    std::vector<BODY*> pieces_;
};

// Wraps the assembled body into a new pipe that holds it as its own body
// (no segments), with side, thickness and the flag set. Raises on failure.
pipe* wrap_transition_body(BODY* body, double thickness, int side);

// One transition build, as run_pipe_build but answering with the outcome:
// the kernel's reason when the geometry failed, a refusal when the active
// view does not show the 3D model. On failure nothing of the build is left.
outcome run_transition_build(const std::function<pipe*()>& geometry, const std::function<void()>& dimensions);

}  // namespace pipes
