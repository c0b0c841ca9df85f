#pragma once

#include "platform/kernel/geometry/bs3_curve.h"
#include "platform/kernel/geometry/bs3_surface.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/topology/revbit.h"

#include <memory>
#include <string>
#include <vector>

class surface;
class straight;
class ellipse;
class plane;
class cone;
class sphere;
class torus;

// Record fields shared by the topology and geometry classes, with their
// gates on the save version (see the layout notes in each class's source).

// Boxes are never stored: "F" from 800, and "F" for the uv box from 1000.
// Reading accepts stored boxes and drops them (they are recomputed).
void write_no_box();
void read_skip_box();
void write_no_uv_box();
void read_skip_uv_box();

void write_revbit(REVBIT sense);
REVBIT read_revbit();
// The v direction of planes, spheres and tori: forward_v / reverse_v.
void write_reverse_v(bool reverse_v);
bool read_reverse_v();

// The fields of each analytic equation as records and subtype slots write
// them, without the trailing subset ranges.
void write_straight_fields(const straight& s);
straight read_straight_fields();
void write_ellipse_fields(const ellipse& e);
ellipse read_ellipse_fields();
void write_plane_fields(const plane& p);
plane read_plane_fields();
void write_cone_fields(const cone& c);
cone read_cone_fields();
void write_sphere_fields(const sphere& s);
sphere read_sphere_fields();
void write_torus_fields(const torus& t);
torus read_torus_fields();

// The brace group of an intcurve: "{ exactcur ... }" with the B-spline, or
// "{ ref n }". Procedural subtypes are read through the B-spline they carry
// (with a warning); without one the answer is null (also warned).
void write_int_cur_group(bs3_curve bs);
bs3_curve read_int_cur_group();

// The same for spline surfaces ("{ exactsur ... }").
void write_spl_sur_group(bs3_surface bs);
bs3_surface read_spl_sur_group();

// A 2D B-spline in a surface's parameter space, kept as stored.
struct bs2_curve_data {
    int degree = 1;
    bool rational = false;
    bs3_closure form = bs3_open;
    std::vector<double> knot_values;  // distinct values, end multiplicity = degree
    std::vector<int> knot_mults;
    std::vector<SPApar_pos> ctrlpts;
    std::vector<double> weights;  // rational only
};

// The definition of a parameter-space curve: the bs2 curve, its fit
// tolerance and the surface it lives on (null when unknown).
struct pcurve_definition {
    bs2_curve_data bs2;
    double fit_tol = 0.0;
    std::shared_ptr<const surface> surf;
};

// "{ exppc ... }" or "{ ref n }"; null (with a warning) for what cannot be read.
void write_pcurve_group(const pcurve_definition& def);
std::shared_ptr<const pcurve_definition> read_pcurve_group();

// A surface slot inside a subtype group: "null_surface", "plane ...",
// "spline forward { ... } I I I I". Null for null_surface or unreadable data.
void write_surface_slot(const surface* s);
std::unique_ptr<surface> read_surface_slot();
