#pragma once
// The plane geometry every punch feature kind shares: the limits its
// setters apply, the nine insertion points of the stretched kinds, the four
// corners and true centre of a turned shape, the vertices of a regular
// polygon and the size of a shape along turned axes. Points are built in a
// frame given by a centre and two unit axes x and y (the sketch plane's
// axes); turns are counter-clockwise about x × y, in degrees.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>
#include <vector>

namespace punch {

inline constexpr double smallest_punch_length = 0.0001;
inline constexpr int fewest_polygon_edges = 3;
inline constexpr int most_polygon_edges = 24;
inline constexpr int centre_insertion_point = 4;

// Below 0.0001 (0 and negatives too) the length becomes 0.0001.
double clamp_punch_length(double value);
// Below 0 becomes 0, above 360 becomes 360, and 360 (within the kernel's
// absolute tolerance) becomes 0.
double clamp_punch_rotation_degrees(double value);
// Truncated toward zero, then held to 3..24 (NaN reads 3).
int clamp_polygon_edges(double value);
// Any integer wraps into 0..8 (−1 is 8, 13 is 4), so a negative value can
// never index the corner table.
int wrap_insertion_point(int value);
// A code read from a model file: 0..8 as written, anything else the centre.
int restored_insertion_point(int value);

// The offset from the insertion point to the shape's centre, in the
// unturned shape's frame: ((1 − column)·X/2, (row − 1)·Y/2).
struct PlaneOffset {
    double u = 0.0;
    double v = 0.0;
};
PlaneOffset insertion_offset(int code, double size_x, double size_y);

// A point given in the turned shape's frame (u along the shape's length,
// v across it), placed at centre + R(u·x + v·y).
SPAposition place_turned(const SPAposition& centre, const SPAvector& x, const SPAvector& y, double degrees, double u,
                         double v);

// The four corners (−X/2,−Y/2), (X/2,−Y/2), (X/2,Y/2), (−X/2,Y/2) of the
// shape whose insertion point lies at the position, moved by the insertion
// offset and turned about the position.
std::array<SPAposition, 4> stretched_corners(const SPAposition& position, const SPAvector& x, const SPAvector& y,
                                             double size_x, double size_y, double degrees, int insertion_point);
// The true centre of that shape: position + R(offset).
SPAposition stretched_centre(const SPAposition& position, const SPAvector& x, const SPAvector& y, double size_x,
                             double size_y, double degrees, int insertion_point);

// The size of a length × width shape turned by the angle, measured along
// the frame's axes: (|cos a|·L + |sin a|·W, |sin a|·L + |cos a|·W). The
// absolute values keep both sizes positive at every angle, so a pattern's
// spacing never comes out negative.
struct PlaneSize {
    double x = 0.0;
    double y = 0.0;
};
PlaneSize size_at_angle(double length, double width, double degrees);

// The radius of a regular polygon's vertex circle: Diameter/2 inside, else
// (Diameter/2)/cos(π/n) so that its edges touch the circle.
double polygon_vertex_radius(double diameter, int edges, bool inside_diameter);
// Vertex i at centre + R(rotation + i·360/n)(r·x), counter-clockwise.
std::vector<SPAposition> polygon_vertices(const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                                          double diameter, int edges, bool inside_diameter, double degrees);

}  // namespace punch
