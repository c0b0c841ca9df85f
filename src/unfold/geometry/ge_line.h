#pragma once
// The straight segment of the model, with the segment and line predicates
// the unfolders rely on: overlap of collinear segments, crossing of lines,
// point-on-line and point-on-segment tests and projection. Lines shorter
// than 1e-8 are valid objects; the predicates refuse them where they would
// otherwise divide by their length.

#include <memory>

#include "unfold/geometry/ge_entity.h"

class GeLine : public GeCurve {
public:
    GeLine() = default;
    GeLine(const GePoint4& start, const GePoint4& end) : start_(start), end_(end) {}
    GeLine(const GeVector3& start, const GeVector3& end) : start_(start.ToPoint()), end_(end.ToPoint()) {}
    // From the edge's start and end positions in model coordinates (owner
    // transform applied), also kept as the source points; null: default line.
    explicit GeLine(EDGE* edge);

    const char* GetClassName() const override { return "GeLine"; }
    std::unique_ptr<GeCurve> CloneCurve() const override;
    int WriteDxf(std::string& file, int reserved, int& handle) const override;
    void GetBoundingBox(GePoint4& minimum, GePoint4& maximum) const override;
    void Translate(const GeVector3& offset) override;
    bool Transform(const GeMatrix4& m, bool flatten_z) override;
    bool GetStartPoint(GePoint4& p) const override;
    bool GetEndPoint(GePoint4& p) const override;
    bool IsStraight(double) const override { return true; }
    int IntersectLine(const GePoint4& origin, const GeVector3& direction, GePointArray& out) const override;
    bool MakeAcisEdge(bool only_active, double minimum_size) override;
    EDGE* GetAcisEdge() const override { return edge_; }

    GePoint4 GetStart() const { return start_; }
    GePoint4 GetEnd() const { return end_; }
    void SetStart(const GePoint4& p) { start_ = p; }
    void SetEnd(const GePoint4& p) { end_ = p; }
    GePoint4 GetMidPoint() const;
    GeVector3 GetDirection() const;
    double GetLength() const;
    void SetSourcePoints(const GePoint4& start, const GePoint4& end);
    bool GetSourcePoints(GePoint4& start, GePoint4& end) const;

    bool HasSameEndPoints(const GeLine* other, double tol) const;
    bool IsOverlapping(const GeLine* other, double tol) const;
    bool IsOverlappingAny(const GePointArray& starts, const GePointArray& ends, double tol) const;
    // The common part, on this line (type 1) or on the other (type 2).
    bool GetOverlap(const GeLine* other, std::unique_ptr<GeLine>& overlap, double tol, int type) const;
    // The crossing of the two infinite lines; false for parallel lines, for
    // zero-length lines and for skew lines that do not meet.
    bool GetIntersection(const GeLine& other, GePoint4& point) const;
    bool GetSegmentIntersection(const GeLine& other, GePoint4& point) const;
    bool IsPointOnSegment(const GePoint4& p, double tol) const;
    bool IsPointOnLine(const GePoint4& p, double tol) const;
    // Distance from p to its foot on the infinite line (foot's w kept);
    // -1, foot untouched, for a line shorter than 1e-8.
    double ProjectPoint(const GePoint4& p, GePoint4& foot) const;

private:
    GePoint4 start_;
    GePoint4 end_;
    GePoint4 source_start_;
    GePoint4 source_end_;
    bool has_source_points_ = false;
    EDGE* edge_ = nullptr;  // made by MakeAcisEdge; not owned
};
