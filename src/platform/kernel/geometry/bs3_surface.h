#pragma once

#include <vector>

#include "platform/kernel/geometry/bs3_curve.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"

// Which parameter edges of a B-spline surface collapse to a point, as the
// SAT block names it (none, low, high, both).
enum bs3_singularity { bs3_sing_none, bs3_sing_low, bs3_sing_high, bs3_sing_both };

// An exact B-spline surface, handled through an opaque pointer like
// bs3_curve, with the same knot conventions in each direction. Control
// points are ordered with the u index varying fastest: point (i, j) is at
// i + j * ncu. A null bs3_surface is "no surface"; every query accepts it.
struct bs3_surface_def;
using bs3_surface = bs3_surface_def*;

struct bs3_surface_data {
    int degree_u = 0;
    int degree_v = 0;
    bool rational_u = false;
    bool rational_v = false;
    bs3_closure form_u = bs3_open;
    bs3_closure form_v = bs3_open;
    bs3_singularity singular_u = bs3_sing_none;
    bs3_singularity singular_v = bs3_sing_none;
    int num_u = 0;  // control points in u
    int num_v = 0;
    std::vector<SPAposition> ctrlpts;  // num_u * num_v, u fastest
    std::vector<double> weights;       // same count when rational, else empty
    std::vector<double> knots_u;       // full or short form, as bs3_curve_from_ctrlpts
    std::vector<double> knots_v;
};

// Null, building nothing, when the data is not a valid B-spline surface.
bs3_surface bs3_surface_from_ctrlpts(const bs3_surface_data& data, double knot_tol = SPAresnor);
// The data back, with full knot vectors.
bs3_surface_data bs3_surface_get_data(bs3_surface bs);

bs3_surface bs3_surface_copy(bs3_surface bs);
void bs3_surface_delete(bs3_surface& bs);

int bs3_surface_ncu(bs3_surface bs);
int bs3_surface_ncv(bs3_surface bs);
int bs3_surface_degree_u(bs3_surface bs);
int bs3_surface_degree_v(bs3_surface bs);
bool bs3_surface_rational_u(bs3_surface bs);
bool bs3_surface_rational_v(bs3_surface bs);
std::vector<SPAposition> bs3_surface_control_points(bs3_surface bs);
std::vector<double> bs3_surface_weights(bs3_surface bs);
std::vector<double> bs3_surface_knots_u(bs3_surface bs);
std::vector<double> bs3_surface_knots_v(bs3_surface bs);
// Distinct knot values with their multiplicities in the full vectors.
void bs3_surface_knot_multiplicities_u(bs3_surface bs, std::vector<double>& values, std::vector<int>& mults);
void bs3_surface_knot_multiplicities_v(bs3_surface bs, std::vector<double>& values, std::vector<int>& mults);
bs3_closure bs3_surface_form_u(bs3_surface bs);
bs3_closure bs3_surface_form_v(bs3_surface bs);
bs3_singularity bs3_surface_singular_u(bs3_surface bs);
bs3_singularity bs3_surface_singular_v(bs3_surface bs);
// Closed when the stored word says so or the opposite edges meet within SPAresabs.
bool bs3_surface_closed_u(bs3_surface bs);
bool bs3_surface_closed_v(bs3_surface bs);
bool bs3_surface_periodic_u(bs3_surface bs);
bool bs3_surface_periodic_v(bs3_surface bs);
SPAinterval bs3_surface_range_u(bs3_surface bs);
SPAinterval bs3_surface_range_v(bs3_surface bs);

// first[0..1] = Su, Sv; second[0..2] = Suu, Suv, Svv. Parameters outside the
// range wrap (periodic) or clamp.
void bs3_surface_eval(const SPApar_pos& uv, bs3_surface bs, SPAposition& pos, SPAvector* first = nullptr,
                      SPAvector* second = nullptr);
// The parameters of the nearest surface point, edges included; the point into
// *foot when given. Safe to call from several threads on the same surface
// (but not while it is being transformed).
SPApar_pos bs3_surface_invert(const SPAposition& p, bs3_surface bs, SPAposition* foot = nullptr);

void bs3_surface_trans(bs3_surface bs, const SPAtransf& t);
bool bs3_surface_same(bs3_surface a, bs3_surface b, double tol = SPAresabs);
