#pragma once
// The boundary of a ruled spline face carried into its flat strip. Every
// curve of every loop is cut into straight pieces; each piece end is located
// on a cell of the ruling strip and the piece is developed into the flat
// strip. The developed pieces become the lines of one flat loop. On a face
// closed in one direction the boundary pieces lying on the seam are left out
// and the seam is rebuilt from the seam points met on the way.
//
// Located points are cached, so the end shared by two boundary curves lands
// on exactly the same flat point, and each search starts from the cell of
// the piece before, so a curve running along the strip costs a few cells per
// piece rather than a search over the whole strip.

#include <memory>
#include <string>
#include <vector>

#include "unfold/conical/conical_curve_walk.h"
#include "unfold/spline/boundary_development.h"

class GeBoundedCurve;
class GeSplineSurface;
struct SplineRulingStrip;

struct BoundaryMappingSettings {
    double location_tolerance = 0.4;           // how far a located end may lie from its point
    double largest_location_tolerance = 10.0;  // how far a point may lie off the strip
    CurvePointCounts counts;                   // chords per arc, circle, ellipse and spline
};

// What the boundary leaves for the closed-face completion and the bend lines.
struct MappedBoundary {
    std::unique_ptr<GeBoundedCurve> flat_loop;
    SeamPieces seam;
    std::vector<int> cell_pairs;  // start and end cell of every developed piece
};

// Develops every loop of the face into out.flat_loop; connections receive
// the flat images of the points met. False, with the message, when a piece
// end has no normal on the face, cannot be located on the strip or cannot be
// developed; out.flat_loop is then null.
bool map_face_boundary(GeSplineSurface& face, const SplineRulingStrip& strip, const BoundaryMappingSettings& settings,
                       ConnectionImages& connections, MappedBoundary& out, std::string& error);
