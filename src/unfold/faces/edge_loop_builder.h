#pragma once
// Turns the edge list of one face loop into one loop of Ge curves in world
// coordinates: lines, circles, arcs, ellipses and splines, each following
// its edge's curve, with consecutive curves moved to meet exactly and the
// loop closed at the end. Arcs that do not fit the face cleanly become
// splines through their samples. The plane unfolder, the curved developers
// and the attaching compare curve ends tightly; this joining is what makes
// their chains close.

#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/math/spa_transf.h"
#include "unfold/geometry/ge_vector3.h"

class ENTITY;
class GeBoundedCurve;
class GeSurface;

// The running values of one face conversion, shared by all its loops.
struct FaceConversionState {
    SPAtransf transform;          // the face's owner transform
    SPAtransf inverse_transform;  // and its inverse
    bool plane_result = false;    // the face becomes a plane surface
    GeVector3 plane_normal;       // orients circles, arcs and ellipses then
    double spline_curve_tol = 0.05;
    int spline_points = 24;              // samples per spline edge
    double shortest_edge_length = 1e16;  // smallest vertex gap above 1e-8
    double largest_gap = 0.0;            // widest end gap closed
    std::string failure;                 // why the last loop failed
};

// The loop of the edges, in list order (null and non-edge entries
// skipped). A closed curve met after the first curve goes alone into a loop
// of its own, added to the surface at once. Null, with state.failure set,
// when an edge has no curve or a curve of no supported kind.
std::unique_ptr<GeBoundedCurve> build_loop_from_edges(const std::vector<ENTITY*>& edges, GeSurface& surface,
                                                      FaceConversionState& state);
