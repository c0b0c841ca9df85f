#pragma once
// A planar face, and the kind of every flat face of a flat pattern: its
// normal and area, the bending information of the bend it stands for, the
// values the flat-pattern producer and part builder attach, and its outer
// loop. It answers the plane tests (parallel, distance, opposite face) and
// the flat geometry the loop code needs (point in face, ray crossings, the
// inward direction at a boundary curve). Unfold lays a plane face flat.

#include <memory>
#include <string>
#include <vector>

#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_surface.h"

class ENTITY_LIST;

class GePlaneSurface : public GeSurface {
public:
    const char* GetClassName() const override { return "GePlaneSurface"; }
    // Loops, normal, area, bending information, source mark, measure side,
    // outer loop and the base state; not the reference direction, bend lines
    // or surface points.
    std::unique_ptr<GeEntity> Clone() const override;
    std::unique_ptr<GePlaneSurface> ClonePlane() const;

    bool IsParallel(const GeSurface& other) const override;
    bool DistanceTo(const GeSurface& other, double& distance) const override;
    bool IsOppositeFace(const GeSurface& other, double thickness) const override;
    // A plane on the same side of the sheet lying in this one: the other
    // part of a face that a split line divides.
    bool ContinuesPlane(const GeSurface& other) const;
    void Transform(const GeMatrix4& m, bool flatten_z) override;

    // DistanceTo, DistanceToPoint and ProjectPoint for a caller that compares
    // many planes with one another: each plane's first point (GetFirstPoint,
    // which walks the loops; null when it has none) is read once and handed
    // in. The answers are the very numbers of the calls above.
    bool DistanceToPlane(const GePoint4* first, const GePlaneSurface& other, const GePoint4* other_first,
                         double& distance) const;
    double DistanceToPoint(const GePoint4* first, const GePoint4& p) const;
    GePoint4 ProjectPoint(const GePoint4* first, const GePoint4& p) const;
    // DistanceToPlane for a caller that already knows the planes parallel
    // within NormalTolerance: the same number, without testing it again.
    bool DistanceToParallelPlane(const GePoint4* first, const GePoint4* other_first, double& distance) const;
    // DistanceToParallelPlane's number read as the projection along the
    // normal, without the angle's arc cosine and cosine: `estimate` differs
    // from that number by at most `error`. For a survey of many plane pairs
    // that needs the exact number only where an estimate lies near a limit.
    bool EstimateDistanceToParallelPlane(const GePoint4* first, const GePoint4* other_first, double& estimate,
                                         double& error) const;
    // Within this the normals of parallel planes agree (an Unfolder option),
    // component by component, either way round.
    static double NormalTolerance();

    GeVector3 GetNormal() const { return normal_; }
    void SetNormal(const GeVector3& n) { normal_ = n; }
    double GetFaceArea() const { return face_area_; }
    void SetFaceArea(double area) { face_area_ = area; }
    bool HasBendingInformation() const { return bending_ != nullptr; }
    GeBendingInformation* GetBendingInformation() const { return bending_.get(); }
    void SetBendingInformation(std::unique_ptr<GeBendingInformation> info) { bending_ = std::move(info); }
    void SetSourceMark(int mark)
    {
        source_mark_ = mark;
        has_source_mark_ = true;
    }
    bool GetSourceMark(int& mark) const
    {
        mark = source_mark_;
        return has_source_mark_;
    }
    // The skin of the sheet a developed face was measured on (1 outer, 2
    // inner, 3 middle), for the part built from the flat pattern.
    void SetMeasureSide(int side)
    {
        measure_side_ = side;
        has_measure_side_ = true;
    }
    bool GetMeasureSide(int& side) const
    {
        side = measure_side_;
        return has_measure_side_;
    }
    void SetReferenceDirection(const GePoint4& point, const GeVector3& direction);
    bool GetReferenceDirection(GePoint4& point, GeVector3& direction) const;
    // The outer loop chosen by ReOrderLoops; -1 when none was chosen.
    int GetOuterLoopIndex() const { return has_outer_loop_ ? outer_loop_ : -1; }

    // Distance from the plane through the first point; 0 without one.
    double DistanceToPoint(const GePoint4& p) const;
    GePoint4 ProjectPoint(const GePoint4& p) const;
    // The loop with the largest area; -1 without loops.
    int FindLargestLoop() const;
    // One kernel edge list per loop of a flat result, the outer loop first.
    // False (with the message) when any loop's edges cannot be made: an
    // incomplete outline must not pass for a whole one. The lists made so
    // far stay in edge_lists for the caller to clean up.
    bool MakeAcisLoops(std::vector<ENTITY_LIST>& edge_lists) const;
    bool HasOverlappingStraightEdge(const ENTITY_LIST& edges, double straightness_tol, double overlap_tol) const;
    // Inside an odd number of loops (XY only).
    bool IsPointInFace(const GePoint4& p) const;
    int CountRayCrossings(const GePoint4& p, const GeVector3& d, GePointArray& points) const;
    // The unit direction in XY, across the curve's chord, into the face.
    bool GetInwardDirection(const GeCurve* curve, GeVector3& q) const;

    // The face laid into the XY plane (first curve's reference point at the
    // origin). Extra points are mapped alike. Null, with error naming what
    // was lost, when a loop curve cannot be laid flat.
    std::unique_ptr<GePlaneSurface> Unfold(const GePointArray& extra_points, GePointArray& mapped_points,
                                           double thickness, std::string* error = nullptr) const;
    // Orients every loop (outer counter-clockwise, holes clockwise) and
    // chooses the outer loop.
    bool ReOrderLoops();

protected:
    int LoopSurfaceType() const override { return 0; }

private:
    // The distance of the planes through the two points along this normal.
    double DistanceBetweenPoints(const GePoint4& first, const GePoint4& other_first) const;

    GeVector3 normal_;
    double face_area_ = 0.0;
    std::unique_ptr<GeBendingInformation> bending_;
    bool has_source_mark_ = false;
    int source_mark_ = 0;
    bool has_measure_side_ = false;
    int measure_side_ = 0;
    bool has_reference_direction_ = false;
    GePoint4 reference_point_;
    GeVector3 reference_direction_;
    bool has_outer_loop_ = false;
    int outer_loop_ = 0;
};
