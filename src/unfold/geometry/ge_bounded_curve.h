#pragma once
// One closed boundary loop of a surface: an owned, unsorted list of curves
// chained head to tail within a tolerance. Every walk along the loop starts
// at a curve, then repeatedly scans the list from the front for the first
// curve (other than the one just taken) that touches the current point with
// either end. Walks are bounded (twice the curve count), so a list holding a
// second closed chain cannot keep a walk going for ever; the walks say how
// they ended.

#include <memory>
#include <vector>

#include "unfold/geometry/ge_entity.h"

class ENTITY_LIST;

class GeBoundedCurve : public GeEntity {
public:
    // How a walk along the chain ended.
    enum class ChainEnd { closed, open, step_limit };

    GeBoundedCurve();
    ~GeBoundedCurve() override;

    const char* GetClassName() const override { return "GeBoundedCurve"; }
    // The curves cloned; surface type and tolerance copied, nothing else.
    std::unique_ptr<GeEntity> Clone() const override;
    std::unique_ptr<GeBoundedCurve> CloneLoop() const;
    int WriteDxf(std::string& file, int reserved, int& handle) const override;
    void GetBoundingBox(GePoint4& minimum, GePoint4& maximum) const override;

    void AddCurve(std::unique_ptr<GeCurve> curve);
    // Puts new_curve in old_curve's place and hands old_curve back; null (and
    // new_curve left with the caller) when old_curve is not in the loop.
    std::unique_ptr<GeCurve> ReplaceCurve(const GeCurve* old_curve, std::unique_ptr<GeCurve>& new_curve);
    GeCurve* GetCurve(int index) const;
    int GetCurveCount() const { return static_cast<int>(curves_.size()); }
    int GetSurfaceType() const { return surface_type_; }
    void SetSurfaceType(int type) { surface_type_ = type; }
    double GetTolerance() const { return tolerance_; }
    void SetTolerance(double tol) { tolerance_ = tol; }
    // Recorded by the orienting walk: lines were turned round, the chain
    // starts at the first line.
    void SetLinesReversed(int first_line_index);
    bool AreLinesReversed() const { return lines_reversed_; }

    void Transform(const GeMatrix4& m, bool flatten_z);
    // Inside the polygon of the loop, seen in the XY plane.
    bool IsPointInside(const GePoint4& p) const;
    // The loop's polygon in chain order: a line gives its entry vertex, a
    // curved piece all its points. Splines are sampled every spacing.
    GePointArray GetVertexPoints(double spacing) const;
    ChainEnd GetVertexPoints(double spacing, GePointArray& points) const;
    // The enclosed area in the plane with this unit normal. Lines, arcs and
    // ellipses count exactly; splines by their sampled polygon.
    double GetArea(const GeVector3& normal) const;
    int ReverseLines();
    // Turns the lines so that the chain runs counter-clockwise (seen from
    // +z) from the first line, the inside on the left; other curves keep
    // their direction and the list order stays. True without lines; false
    // (with a message) when the chain does not close.
    bool ReOrder();
    // The kernel edges of the curves in chain order; false with an empty
    // list when an edge cannot be made or the chain does not close.
    bool CollectAcisEdges(ENTITY_LIST& edges) const;
    bool OverlapsStraightEdge(const ENTITY_LIST& edges, double straightness_tol, double overlap_tol) const;

private:
    struct ChainStep {
        const GeCurve* curve;
        bool forward;  // entered at its start
    };
    double WorkingTolerance() const;
    // The walk from curve start_index; closure is tested with close_tol.
    // require_ends: only curves with both end points are candidates.
    ChainEnd WalkChain(int start_index, double close_tol, bool require_ends, std::vector<ChainStep>& steps) const;

    std::vector<std::unique_ptr<GeCurve>> curves_;
    int surface_type_ = -1;
    bool lines_reversed_ = false;
    int first_line_index_ = 0;
    double tolerance_;
};
