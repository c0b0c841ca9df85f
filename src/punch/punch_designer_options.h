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

// The punch kind last used ("m_ePunchType").
void save_punch_type(int kind);

// Each coordinate rounded to the general length precision.
SPAposition round_to_length_precision(const SPAposition& p);

// "Name (value)" for a display object set up with the parameter.
std::string parameter_text(int id, double value);

}  // namespace punch
