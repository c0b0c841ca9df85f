#pragma once
// The bend lines and radius lines a DXF drawing shows, gathered from the
// exported parts into tables, and the steps that fit the bend lines to the
// pattern's bounding box: merging lines that lie on one axis, finding the
// box and extending the lines to its sides.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>
#include <string>
#include <vector>

class smpart;

namespace export_dxf {

// "None" for the common numbers.
inline constexpr double no_common_value = -1000000.0;

struct BendLineEntry {
    SPAposition start, end;  // model space
    bool up = true;
    double angle = 0;  // degrees
    double radius = 0;
    double k_factor = 0;
    double deduction = 0;
    double length = 0;
    int number = 0;  // 1-based
    std::string die, punch, tool3;
};

struct BendLineTable {
    std::vector<BendLineEntry> lines;
    double m_dblCommonBendAngle = no_common_value;
    double m_dblCommonRadius = no_common_value;
    double m_dblCommonKFactor = no_common_value;
    double m_dblCommonDeduction = no_common_value;
    double m_dblCommonLength = no_common_value;
    std::string m_strCommonDie, m_strCommonPunch, m_strCommonTool3;
};

// One bend line as the model gives it.
struct BendLineSource {
    SPAposition p1, p2;
    bool up = true;
    double angle_radians = 0;
    double radius = 0;
    double k_factor = 0;
    std::string die, punch, tool3;
    // The thickness of the line's own part; 0 takes the table's thickness.
    double thickness = 0;
    // The designer's tools of its flange bend name the pattern's tools.
    bool designer_tools = false;
    // A bend line of a copy made by a pattern or duplicate feature: its
    // bend zone has no 2D body to give radius lines.
    bool copy = false;
};

// Whether the line p1-p2 is already an entry: both its ends are the two ends
// of one entry (either way round), within 1e-7. Lines that only share
// corners with others (the four bends of a tray) are distinct.
bool has_bend_line(const BendLineTable& table, const SPAposition& p1, const SPAposition& p2);

// Builds the table from the sources in their order (the bend number is the
// source's position + 1); an empty table without include. Each deduction
// takes its source's own thickness, `thickness` only for a source without one. The common values
// are the first entry's; with internal_angle the common angle is 180 minus it.
BendLineTable CollectBendLineTable(bool include, const std::vector<BendLineSource>& sources, double thickness,
                                   bool internal_angle);

// The bend lines of the parts' flat and bend objects, then those of their
// reference features, each with its tooling (get_bend_tooling: the stored
// tool texts of its bend and their wanted radius, else the designer's), each
// with its part's thickness, and the last part's thickness (the drawing's <T>). False, with why naming the part, when a
// reference feature cannot give its bend lines: the drawing is refused
// rather than made without them.
bool collect_bend_line_sources(const std::vector<smpart*>& parts, double& thickness,
                               std::vector<BendLineSource>& sources, std::string& why);

// The registry values "ExtendBendLinesToBoundingBoxAngleTolerance" (degrees,
// default 0.5) and "...CoaxialTolerance" (length, default 0.0001) of section
// "Export DXF", read as text with atof; 1e-6 at least. The angle in radians.
struct BendLineTolerances {
    double angle = 0.5 * 0.017453292519943295;
    double coaxial = 0.0001;
    static BendLineTolerances from_registry();
};

bool are_parallel(const SPAvector& a, const SPAvector& b, double angle_tolerance);
bool are_perpendicular(const SPAvector& a, const SPAvector& b, double angle_tolerance);

// Judges the orientations against the box axis x_axis and, when extending a
// single body's lines, merges parallel lines on one axis with equal values
// and up flag (the later one is dropped). Returns the orientation flag: set
// only for a single body with extend, when every line runs along the box
// axes and any two lines are parallel or perpendicular, and lines are left.
bool MergeCoaxialBendLines(BendLineTable& table, const SPAvector& x_axis, bool extend, bool single_body,
                           const BendLineTolerances& tolerances);

// The four corners c0..c3 of a box with low and high corners given in the
// frame (origin, x_axis, y_axis): c0 low, c1 from c0 along x_axis, c2 high,
// c3 from c0 along y_axis.
std::array<SPAposition, 4> box_corners(const SPAposition& low, const SPAposition& high, const SPAposition& origin,
                                       const SPAvector& x_axis, const SPAvector& y_axis);

// Lengthens every line to the box sides and, with the orientation flag,
// orders the lines (those along y_axis by their distance from side c0-c3,
// then those along x_axis by their distance from side c0-c1) and renumbers.
void ExtendBendLinesToBoundingBox(BendLineTable& table, const std::array<SPAposition, 4>& corners,
                                  const SPAvector& x_axis, bool orientation_ok, const BendLineTolerances& tolerances);

}  // namespace export_dxf
