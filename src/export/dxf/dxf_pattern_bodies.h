#pragma once
// The drawing of united flat-pattern bodies: the contours of their planar
// faces, and a pattern source over a list of such bodies.

#include "export/dxf/dxf_export_driver.h"
#include "export/dxf/dxf_radius_lines.h"

#include <vector>

class BODY;

namespace export_dxf {

// The contours of every planar face of the body: the longest loop on the
// outer-contour layer, every other loop on the inner-contour layer (with its
// box for the dimensions when the box can be found). Curves go through the
// contour conversion with the curve settings; arcs are written
// counter-clockwise about +Z. With the drawing's punch records, holes of a
// punch shape (round, rectangle, slot, regular polygon) are handed to them
// instead of being drawn (the punch drawing draws them); without, they are
// drawn as inner contours. Nothing for "Bounding box only" or a missing
// body.
std::string WriteFlatPatternGeometry(DxfFlatPatternDrawing& drawing, BODY* body);

// Pattern bodies the caller owns (one per exported part) with the parts'
// bend lines and radius-line candidates: the box (oriented along a single
// body's transform), the bend line table merged and extended as the settings
// ask, the radius lines, and the contours.
class BodiesPatternSource : public DxfPatternSource {
public:
    BodiesPatternSource(std::vector<BODY*> bodies, std::vector<BendLineSource> bend_lines, double thickness,
                        std::vector<StraightEdge> radius_line_candidates = {})
        : bodies_(std::move(bodies)), bend_lines_(std::move(bend_lines)), thickness_(thickness),
          radius_line_candidates_(std::move(radius_line_candidates))
    {}
    bool Collect(const ExportDxfSettings& settings, DxfPatternCollection& collection, std::string& why) override;
    std::string WriteFlatPatternGeometry(DxfFlatPatternDrawing& drawing) override;

private:
    std::vector<BODY*> bodies_;
    std::vector<BendLineSource> bend_lines_;
    double thickness_;
    std::vector<StraightEdge> radius_line_candidates_;
};

// The Unfolder options' connection tolerance (its default without options).
double connection_tolerance();

}  // namespace export_dxf
