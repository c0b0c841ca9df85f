#pragma once

// What the transition builders between rectangles and rounds share: the
// rounded corners of a rectangular outline, the inclination allowance of
// the measure choice, their pieces (split in two where a flag asks), sewn
// and thickened into the body of one pipe. The piece operations raise on
// failure, so the builder's one transaction takes the whole build back.

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>
#include <functional>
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

// Where the split line of side k (0 +x, 1 +y, 2 -x, 3 -y) of a rounded
// length x width outline in the base plane comes down from `top_point`:
// straight below it while that foot lies on the straight part of the side,
// else at `bottom_middle`, the middle of that straight part.
SPAposition side_split_foot(int k, const SPAposition& top_point, const SPAposition& bottom_middle, double length,
                            double width, double radius);

// The horizontal share of the thickness t of a wall that rises h over the
// horizontal run `run`: t times the cosine of its inclination.
double wall_thickness_across(double t, double h, double run);

// An arc of a transition's end outline: about its centre, from its start,
// turning `sweep` radians counter-clockwise about +z.
struct OutlineArc {
    SPAposition centre;
    SPAposition start;
    double sweep = 0.0;
    // The point `fraction` of the way along the arc.
    SPAposition at(double fraction) const;
};

// The corner of a rounded outline as an arc.
OutlineArc arc_of_corner(const RoundedCorner& corner);

// The pieces of one transition: their sheets, sewn into one at the end and
// thickened as one, so that neighbouring pieces share their edges and the
// metal runs on through the joints.
class TransitionPieces {
public:
    TransitionPieces(double thickness, int side) : thickness_(thickness), side_(side) {}

    // Raises when the sheet was not made.
    void add(BODY* sheet);

    // The band ruled between the bottom and the top arc, its normal turned
    // outward (away from the bottom arc's centre); in two halves, split
    // at the arcs' middles, when `split` is set. Raises when a band cannot
    // be made.
    void add_arc_band(const OutlineArc& bottom, const OutlineArc& top, bool split);

    // The flat side b0-b1-t1-t0 (right-handed normal; a triangle when an
    // edge has no length, nothing when both have none); when `split` is
    // set, two halves meeting along the line from `top_split` down to
    // `bottom_split`.
    void add_side(const SPAposition& b0, const SPAposition& b1, const SPAposition& t1, const SPAposition& t0,
                  bool split, const SPAposition& top_split, const SPAposition& bottom_split);

    // The pieces added from now on stand apart from those before, across
    // a slit; the last run and the first meet again round the outline.
    void start_new_run();

    // Sews the pieces of each run into one sheet; raises with the kernel's
    // reason when that fails or there is no piece.
    void sew();
    // The sewn sheets, one a run (none before sew).
    const std::vector<BODY*>& sheets() const { return sheets_; }
    // Thickens the sewn sheets (sewing them first when that was not done)
    // and unites them into one body; raises with the kernel's reason when
    // it cannot. No thickness (below 1e-8) leaves the sheets as they are.
    BODY* thicken();

private:
    BODY* arc_band(const OutlineArc& bottom, const OutlineArc& top, double from, double to) const;
    double thickness_;
    int side_;
    std::vector<std::vector<BODY*>> runs_{1};
    std::vector<BODY*> sheets_;
};

// Raises the kernel's failure as it came, so that the build's outcome
// carries the kernel's own number and text.
[[noreturn]] void pass_on_kernel_failure(const outcome& failed);

// Wraps the assembled body into a new pipe that holds it as its own body
// (no segments), with side, thickness and the flag set. Raises on failure.
pipe* wrap_transition_body(BODY* body, double thickness, int side);

// One transition build, as run_pipe_build but answering with the outcome:
// the kernel's reason when the geometry failed, a refusal (KERN_BAD_ARGUMENT)
// when the active view does not show the 3D model. On failure nothing of
// the build is left.
outcome run_transition_build(const std::function<pipe*()>& geometry, const std::function<void()>& dimensions);

// A failure of the kernel during a build, shown in a box titled "ACIS
// Error" with its text (its number when it has none). Refusals of the
// values (KERN_BAD_ARGUMENT) and successes show nothing: the dialog
// reports those.
void show_kernel_failure(const outcome& failed);

}  // namespace pipes
