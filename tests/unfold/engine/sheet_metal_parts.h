#pragma once
// Sheet-metal parts made with the kernel for the unfold tests and the
// benchmark: a profile of straight legs joined by round bends, swept across
// the width, with round holes punched through the legs. Every leg is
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
};

struct SheetPartShape {
    double thickness = 2.0;
    double inner_radius = 3.0;
    double width = 40.0;
    std::vector<double> legs;         // straight lengths
    std::vector<double> bend_angles;  // one per joint, radians; positive turns left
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
