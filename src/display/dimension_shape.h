#pragma once

// The geometry of a dimension as the editable and the reference dimension
// objects draw and pick it: projected measured points, extension lines,
// dimension line or arc, arrows, text. The builds work in model units; a
// draw scales the arrows with the camera so that they keep their size on
// the screen.

#include <array>
#include <string>

#include "platform/vm/draw/text_extent.h"
#include "platform/vm/math/vec3.h"

struct IVMDraw3D;
struct IVMDrawContext;
struct IVMInputPosition;
struct IVMView;
struct IVMMaterialProps;

enum DimensionKind : int {
    dimension_linear = 0,
    dimension_angular = 1,
    dimension_vector = 2,
    dimension_radius = 3,
    dimension_diameter = 4
};

inline constexpr int dimension_arc_points = 24;

struct DimensionShape {
    int kind = dimension_linear;
    vm_vec3 normal{0, 0, 1};
    vm_vec3 offset_direction{0, 1, 0};  // o: the stored (negated) offset direction
    vm_vec3 line_direction{1, 0, 0};    // L
    vm_vec3 g, l;                       // projected measured points
    vm_vec3 extension_end[2];
    vm_vec3 t, u;  // dimension line ends
    std::array<vm_vec3, dimension_arc_points> arc{};
    vm_vec3 arrow_axis[2];      // outward at t and at u
    vm_vec3 barb_direction[4];  // at t (two), at u (two)
    double barb_length = 0;
    double outside[2] = {0, 0};  // line drawn beyond t and u beside flipped arrows
    vm_vec3 text_position;
    // Where the last draw put the text's anchor and the size the text took
    // there; a text never drawn has no extent and is picked at its position.
    vm_vec3 text_anchor;
    vm_text_extent text_extent;
    double measured = 0;
    std::string text;
    std::string overlay;
};

// Arrow length c and half-width h for a text size c_size (c = c_size, h = tan 15° · c).
double arrow_half_width(double arrow_length);

// The linear build: A and B projected onto the plane, the line at offset
// against o, both ends aligned through the end lying farther against o.
void build_linear(DimensionShape& s, const vm_vec3& a, const vm_vec3& b, const vm_vec3& plane_point, double offset,
                  double extend, double text_offset, double arrow_length, const vm_vec3& drag_direction);
// Barbs of a straight line's arrows at t (and u when both): axis from u to
// t, or fallback when the two coincide.
void set_straight_arrows(DimensionShape& s, double arrow_length, const vm_vec3& fallback_axis);
// The arc of an angular dimension: 24 points about centre from angle start
// (measured from L about the normal) over sweep, with its arrows, extension
// ends from g and l and the text beside point 12.
void build_arc(DimensionShape& s, const vm_vec3& centre, double radius, double start, double sweep, double extend,
               double text_offset, double arrow_length);

// Arrow flipping for a draw with arrow size s (model units): both ends
// (kinds 0, 1) flip when 0.4·|u − t| < s; one end flips when 0.8·|u − t| < s.
// Writes the outside extensions (0 when not flipped) and answers the flip.
bool flip_both_arrows(DimensionShape& s, double size);
bool flip_single_arrow(DimensionShape& s, double size);

// Draws the arrow at t (end 0) or u (end 1) with size s: two filled
// triangles just off the plane on either side and the outline.
void draw_arrow(IVMDraw3D* d, const DimensionShape& s, int end, double size, bool flipped);
// The dimension line (or arc) with its continuations beyond flipped arrows.
void draw_dimension_line(IVMDraw3D* d, const DimensionShape& s);
// The text, and the overlay over it when there is one, its base line
// starting at anchor, in the context's current material and font. Keeps
// where the text went and the size it takes in font: the text is part of
// the dimension, so that a pick over it takes the dimension (its menu, a
// double click, a drag) and not what lies behind.
void draw_dimension_text(IVMDraw3D* d, DimensionShape& s, const vm_vec3& anchor, const vm_font& font);

// The pointer's pixel distance to the text's anchor, or to the dimension
// line (with its outside extensions) when nearer and within tolerance; a
// huge value when the position has no view.
double dimension_hit_distance(const DimensionShape& s, IVMInputPosition* position, double tolerance);
// Whether the pointer lies within tolerance pixels of the text as last
// drawn (never before a draw). See EntityDisplayObject::HitTestText.
bool is_over_drawn_text(const DimensionShape& s, IVMInputPosition* position, double tolerance);
