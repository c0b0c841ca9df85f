#pragma once
// The record of one hole or punch hit of a flat pattern as a standard shape:
// round, rectangle, slot, regular polygon, or one of the formed punch kinds.
// The recogniser fills it from the edges of an inner loop; the GEO and DXF
// exports also fill it straight from punch features, collect records in
// pointer arrays, order them (punch_record_order.h) and write them out.
// A plain value class; the arrays' owners delete the records.

#include <string>
#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

class ENTITY_LIST;

// Shape codes of the `shape` field (also the punch kind codes).
enum GeShapeCode : int {
    ge_shape_none = -1,
    ge_shape_round = 0,
    ge_shape_rectangle = 1,
    ge_shape_slot = 2,
    ge_shape_polygon = 3,
    ge_shape_emboss_round = 4,
    ge_shape_emboss_oval = 5,
    ge_shape_louver_closed = 6,
    ge_shape_louver_open = 7,
    ge_shape_weld_boss = 8,
    ge_shape_extrusion = 9,
    ge_shape_countersink = 10,
};

// Two sizes of holes and punches count as one when they differ by less than
// this; the square test of rectangles uses it everywhere, so a record filed
// as square is ordered as square too.
inline constexpr double ge_size_tolerance = 1e-6;

class GeLoopShape {
public:
    // Sizes from the Designer options, the spline tolerance from the
    // Unfolder options (their defaults when no options are loaded).
    GeLoopShape();

    // Length tolerance for the closed-spline circle test; at least 1e-8.
    void SetTolerance(double tolerance);
    // Stores the angle (degrees) snapped to the nearest multiple of 45 within 1e-8.
    void SetAngle(double angle);
    // A rectangle only: swaps length and width and turns the angle by 90.
    void TurnQuarter();
    // Carries the centre through the transform; nothing else changes (the
    // exports use it for punch records, whose angle is already placed).
    void Transform(const SPAtransf& transform);

    // Decides whether the edges of one loop (loop order, body coordinates)
    // form a round hole, rectangle, slot or regular polygon and fills the
    // record. Centre, angle and local position are in the model frame (the
    // owning body's transform applied).
    bool Classify(ENTITY_LIST& edges, SPAposition refPoint, SPAunit_vector refDirection);
    // The same, with every result carried on through `placing` (the
    // export's transform after the body's), so centre, angle and local
    // position all lie in the export frame.
    bool Classify(ENTITY_LIST& edges, SPAposition refPoint, SPAunit_vector refDirection, const SPAtransf& placing);

    int GetShape() const { return shape; }
    double GetDiameter() const { return diameter; }
    double GetLength() const { return length; }
    double GetWidth() const { return width; }
    double GetAngle() const { return angle; }
    SPAposition GetCentre() const { return centre; }
    double GetInnerDiameter() const { return innerDiameter; }
    double GetExtra1() const { return extra1; }
    double GetExtra2() const { return extra2; }
    bool GetExtraFlag() const { return extraFlag; }
    int GetSideCount() const { return sideCount; }
    bool IsAcrossCorners() const { return acrossCorners; }
    void SetCentre(const SPAposition& position) { centre = position; }
    const std::string& GetName() const { return name; }
    void SetName(const std::string& text) { name = text; }

    // Whether length and width are one size (ge_size_tolerance).
    bool IsSquare() const;

    // The exports read and write the fields directly.
    int kind = 0;  // 0 round, 1 rectangle, 2 slot; the exports store the punch kind
    double diameter = 0.0;
    double length = 0.0;
    double width = 0.0;
    double angle = 0.0;  // degrees
    int tag = 4;
    double localX = 0.0;
    double localY = 0.0;
    SPAposition centre;
    bool recognised = false;
    int shape = ge_shape_none;
    double innerDiameter = 0.0;
    double extra1 = 0.0;
    double extra2 = 0.0;
    bool extraFlag = false;
    int sideCount = 6;
    bool acrossCorners = true;
    double extra3 = 0.0;
    bool extraFlag2 = false;
    int extraValue = 0;
    std::string name;
    bool frameSet = false;
    SPAposition refPoint;
    SPAunit_vector refDirection{1.0, 0.0, 0.0};
    double tolerance = 0.0;
};

// Records are handed around as plain pointers; an array's owner deletes them.
using GeLoopShapeArray = std::vector<GeLoopShape*>;

// Snaps an angle (degrees) to 0, 45, ..., 315 when within `tolerance` of one
// of them (360 becomes 0); other angles, negative or above 360 included,
// stay as they are.
double snap_shape_angle(double angle, double tolerance);
