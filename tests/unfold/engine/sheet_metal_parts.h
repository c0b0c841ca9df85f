#pragma once
// Sheet-metal parts made with the kernel for the unfold tests and the
// benchmark: a profile of straight legs joined by round bends, swept across
// the width, with holes (round, slots, rectangles) punched through the legs. Every leg is
// straight over its given length on both skins, so the flat length is the
// sum of the legs plus each bend developed on the radius r + K·t/2.

#include <vector>

#include "platform/kernel/math/spa_position.h"

class BODY;
class FACE;

struct SheetHole {
    int leg = 0;
    double along = 0.0;   // from the leg's start
    double across = 0.0;  // across the width, from y = 0
    double radius = 1.0;
    // A slot across the width when positive: two half circles of the radius
    // whose centres lie this far apart, at across ± slot_length / 2.
    double slot_length = 0.0;
    // A rectangle when both are positive: its sides along the leg and
    // across the width, centred where the hole is.
    double rectangle_along = 0.0;
    double rectangle_across = 0.0;
};

struct SheetPartShape {
    double thickness = 2.0;
    double inner_radius = 3.0;
    double width = 40.0;
    std::vector<double> legs;         // straight lengths
    std::vector<double> bend_angles;  // one per joint, radians; positive turns left
    std::vector<double> bend_radii;   // inner radius per joint; empty: inner_radius for every bend
    std::vector<SheetHole> holes;
};

// Points on the part's faces, one per skin piece in order along the sheet
// (leg 0, bend 0, leg 1 ...), on the left skin and on the right skin.
struct SheetPart {
    BODY* body = nullptr;
    std::vector<SPAposition> left_skin_probes;
    std::vector<SPAposition> right_skin_probes;
    // Where the left skin's first leg starts: the reference edge across the width.
    SPAposition reference_start;
    SPAposition reference_end;
};

// Null body when the kernel refuses a step.
SheetPart make_sheet_part(const SheetPartShape& shape);

// Legs 50 and 30 joined by a 90 degree bend, width 40, two holes in the
// first leg and one in the second.
SheetPartShape bent_plate_shape();

// n bends of 90 degrees turning left and right in turn, legs 20, width 30,
// one hole in the middle of each leg.
SheetPartShape staircase_shape(int bends);

// The face of the body that holds the point; null when none.
FACE* face_at(BODY* body, const SPAposition& p);
// face_at for many points, each face's box tested first.
std::vector<FACE*> faces_at(BODY* body, const std::vector<SPAposition>& points);

// An open tray: a base of length by width with a wall of the given height on
// each side, every wall bent up by 90 degrees with the inner radius. The
// walls do not meet: a square relief of side corner_relief is cut at each
// corner of the base through the bends and walls (corner_relief > r + t),
// so the flat pattern is a cross of the base and four arms of
// (wall + developed bend) length, each arm narrower than its base side by
// the two reliefs.
struct TrayShape {
    double thickness = 2.0;
    double inner_radius = 3.0;
    double length = 80.0;
    double width = 50.0;
    double height = 20.0;
    double corner_relief = 6.0;
    // A round relief instead: a cylinder of radius corner_relief about the
    // base's normal through each corner of the base. The walls part only
    // when it reaches past the outer corner of the two bends
    // (corner_relief > sqrt(2) (r + t)); else they meet there.
    bool round_reliefs = false;
    // A box: each wall turns inward at its top into a flange of this length
    // (0: none) and the flange down into a lip (0: none), both by 90
    // degrees. The reliefs then must reach past the flanges' bends too
    // (corner_relief > flange + r + t).
    double flange = 0.0;
    double lip = 0.0;
};

// The tray's body and, in left_skin_probes / right_skin_probes, one point on
// the base's inner and one on its outer skin; null body when the kernel
// refuses a step.
SheetPart make_open_tray(const TrayShape& shape);
