#pragma once
// What the punch features read from and write to the Designer options: the
// start values of each kind (the last values any punch of the kind was
// given), the snap settings and the dimension display switch. Without an
// options sheet (a program that started no options) the built-in values
// answer and nothing is written.

#include "platform/kernel/math/spa_position.h"

#include <string>

namespace punch {

bool designer_dimension_display();

struct DesignerSnap {
    bool snap = true;
    bool grid = false;
    double spacing = 1.0;
};
DesignerSnap designer_snap();
int designer_snap_filter();
double designer_widget_length();
// The text size of dimensions (m_intTextSize), 14 without options.
int designer_text_size();
// The size of dimension arrows (m_dblArrowSize), 3.5 without options.
double designer_arrow_size();

struct RoundPunchDefaults {
    double diameter = 5.0;
};
RoundPunchDefaults load_round_punch_defaults();
void save_round_punch_defaults(const RoundPunchDefaults& values);

struct StretchedPunchDefaults {
    double size_x = 10.0;
    double size_y = 5.0;
    double rotation_degrees = 0.0;
    int insertion_point = 4;
};
StretchedPunchDefaults load_stretched_punch_defaults();
void save_stretched_punch_defaults(const StretchedPunchDefaults& values);

struct PolygonPunchDefaults {
    double diameter = 5.0;
    int edges = 6;
    bool inside_diameter = true;
    double rotation_degrees = 0.0;
};
PolygonPunchDefaults load_polygon_punch_defaults();
void save_polygon_punch_defaults(const PolygonPunchDefaults& values);

// The formed kinds' start values, in the order their options are written.
struct DimpleCircularDefaults {
    double diameter = 5.0;
    double depth = 2.0;
    bool pop_down = true;
    double angle_degrees = 45.0;
    double hole_diameter = 0.0;
};
DimpleCircularDefaults load_dimple_circular_defaults();
void save_dimple_circular_defaults(const DimpleCircularDefaults& values);

struct CountersinkDefaults {
    double diameter_top = 5.0;
    double diameter_bottom = 2.5;
    double angle_degrees = 90.0;
    bool pop_down = true;
};
CountersinkDefaults load_countersink_defaults();
void save_countersink_defaults(const CountersinkDefaults& values);

struct AnchorageDefaults {
    double diameter = 5.0;
    bool pop_down = true;
};
AnchorageDefaults load_anchorage_defaults();
void save_anchorage_defaults(const AnchorageDefaults& values);

struct BallImprintDefaults {
    double diameter = 5.0;
    double depth = 2.0;
    bool pop_down = true;
};
BallImprintDefaults load_ball_imprint_defaults();
void save_ball_imprint_defaults(const BallImprintDefaults& values);

// The stretched formed kinds: their own size, rotation and insertion point
// besides their members (angle only for the open-end louver, ends only for
// the obround dimple).
struct StretchedFormedDefaults {
    double size_x = 20.0;
    double size_y = 5.0;
    double rotation_degrees = 0.0;
    int insertion_point = 4;
    double depth = 2.0;
    bool pop_down = true;
    double angle_degrees = 6.0;
    bool create_ends = true;
};
StretchedFormedDefaults load_dimple_obround_defaults();
void save_dimple_obround_defaults(const StretchedFormedDefaults& values);
StretchedFormedDefaults load_louver_1_defaults();
void save_louver_1_defaults(const StretchedFormedDefaults& values);
StretchedFormedDefaults load_louver_2_defaults();
void save_louver_2_defaults(const StretchedFormedDefaults& values);

// The punch kind last used ("m_ePunchType").
void save_punch_type(int kind);

// Each coordinate rounded to the general length precision.
SPAposition round_to_length_precision(const SPAposition& p);

// "Name (value)" for a display object set up with the parameter.
std::string parameter_text(int id, double value);

}  // namespace punch
