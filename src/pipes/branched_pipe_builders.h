#pragma once

// The builders of the branched round pipes: two or three pipes that meet
// along their intersection curves, each wrapped into a pipe of its own so
// that each unfolds on its own. Like the single-sheet builders
// (round_pipe_builders.h) each takes its dialog's values (lengths in the
// document's units, angles in degrees), builds all its pipes in one kernel
// transaction and returns false, with the model unchanged and no message
// shown, when the active view does not show the 3D model, a value is
// unusable or the geometry cannot be made.

#include "pipes/builder_frame.h"

namespace pipes {

// No01, the breeches: two oblique cone branches rising from the common
// bottom circle Db to the top circles DL about (-XL, YL, HL) and DR about
// (XR, -YR, HR), each tilted by its angle about its frame's y axis; the
// branches are cut against each other along their intersection so that
// together they form a Y. Split_90 or Split_270 first moves both seams to
// the crotch points where the branches part. Makes the left branch, then
// the right one.
bool CreatePipeObject01(double db, double dl, double al, double xl, double yl, double hl,
                        const RoundSplitFlags& splits_left, double dr, double ar, double xr, double yr, double hr,
                        const RoundSplitFlags& splits_right, double t, int measure);

// Cuts two branch sheets against each other and keeps of each, when it was
// split, its first piece holding its reference point (model space); the
// other pieces are lost. False when the cut fails or a split branch has no
// piece holding its point: the branches would overlap uncut.
bool cut_breeches_branches(BODY*& left, BODY*& right, const SPAposition& left_reference,
                           const SPAposition& right_reference);

// No03 and No04, the tee: a main pipe standing on the base plane (a
// frustum from Db at the bottom to Dt at the height HM; No04 passes equal
// diameters and AS 0) with a branch whose top centre is (DS, DC, HS) and
// whose axis leans by AC from the main axis towards +x; AS is the branch
// cone's half angle. The branch is cut where it meets the main and the main
// gets the matching hole. Link form 0 joins both outer surfaces, 1 the
// main's outer surface to the branch's outer one with the branch through
// the main's wall, 2 the main's outer surface to the branch's inner one.
// An AC of 0 (or 180) degrees leaves the branch axis parallel to the main
// axis, with no point where they meet: refused. Makes the main pipe, then
// the branch.
bool CreatePipeObject03(double as, double ac, double dt, double db, double ds, double dc, double ds_distance, double hm,
                        double hs, double unused, double t, const RoundSplitFlags& splits_main,
                        const RoundSplitFlags& splits_branch, int measure, int kind, int link_form);

// No11, the Y-branch: a main cylinder of Db standing on the base plane and
// two branch cones leaving its top towards -x and +x, ending in the circles
// DL about (-XL, 0, HL) and DR about (XR, 0, HR). All three touch the sphere
// of the main's radius about J = (0, 0, Hc), so each pair meets in a plane
// and every seam is flat; the three planes share the triple line. Refused
// when an end centre lies inside that sphere, a branch's outer side never
// meets the main's, the traces of the seams do not meet or the triple line
// misses the main. Makes the left branch, the right branch, then the main.
bool CreatePipeObject11(double diameter_bottom, double height_centre, double diameter_left, double height_left,
                        double distance_left, double diameter_right, double height_right, double distance_right,
                        double t, const RoundSplitFlags& splits, int measure);

// The cone-cylinder combination: a cone standing on the base circle Db
// with a cylindrical branch of diameter Dt whose axis leans by A from the
// vertical towards +x and meets the cone axis at J = (0, 0, y0); the
// branch's top centre is J + (tx, 0, ty). The cone is chosen to touch the
// sphere of diameter Dt about J, so both meet in one plane, and each is cut
// there. Refused when the sphere reaches the cone's foot (Dt/2 at least the
// distance from (-Db/2, 0, 0) to J) or J is not above the base. Makes the
// cone, then the cylinder; while the part's dimensions are hidden, the new
// ones are hidden too.
bool CreatePipeObjectConeCylinder(double y0, double db, double dt, double t, double angle, double tx, double ty,
                                  const RoundSplitFlags& splits, int measure);

}  // namespace pipes
