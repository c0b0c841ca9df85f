#pragma once
// The base of the surfaces of an unfold run (plane, cone, spline): a face
// with its boundary loops, which it owns, and the surface virtual interface
// with the base behaviour of each operation. The kinds themselves add their
// own data and overrides.

#include <memory>
#include <vector>

class ENTITY;
class FACE;

#include "platform/kernel/math/spa_transf.h"
#include "unfold/geometry/ge_bounded_curve.h"

// A point the flat-pattern producer attaches to a surface, with five values
// that the geometry model carries unchanged.
class GeSurfacePoint {
public:
    int values[5] = {0, 0, 0, 0, 0};
    GePoint4 point;

    std::unique_ptr<GeSurfacePoint> Clone() const { return std::make_unique<GeSurfacePoint>(*this); }
    // The point times the matrix (weight 0), z set to 0 with flatten_z.
    void Transform(const GeMatrix4& m, bool flatten_z);
};

class GeSurface : public GeEntity {
public:
    GeSurface();
    ~GeSurface() override;

    const char* GetClassName() const override { return "GeSurface"; }
    // A new, empty surface; the kinds copy what they need.
    std::unique_ptr<GeEntity> Clone() const override;
    int WriteDxf(std::string& file, int reserved, int& handle) const override;
    void GetBoundingBox(GePoint4& minimum, GePoint4& maximum) const override;
    // The number of loops boxed; outputs untouched without loops.
    int GetLoopsBoundingBox(GePoint4& minimum, GePoint4& maximum) const;

    virtual bool IsSameSurface(const GeSurface&) const { return false; }
    virtual bool IsParallel(const GeSurface&) const { return false; }
    virtual bool DistanceTo(const GeSurface&, double&) const { return false; }
    virtual bool IsOppositeFace(const GeSurface&, double /*thickness*/) const { return false; }
    virtual bool GetRuling(bool /*side*/, GePoint4&, GePoint4&) const { return false; }
    virtual bool GetRulingThroughPoint(const GePoint4&, GePoint4&, GePoint4&) const { return false; }
    virtual bool ResolveSeam() { return true; }

    // The surface normal of the face at p (model coordinates), turned with
    // the face's sense when use_face_sense is set. False, normal untouched,
    // without a face or when the face has no geometry.
    bool GetNormalAt(const GePoint4& p, GeVector3& normal, bool use_face_sense) const;
    // The unit direction across the segment a-b, which runs along one of the
    // face's parameter lines (a ruling, or any line of a plane): in the
    // face's tangent plane, at right angles to the segment, pointing out of
    // the face. Once a ruling was asked for (m_ruling_requested) the side is
    // judged from the surface alone. False, direction untouched, without a
    // face, for a segment along no parameter line or when no side is found.
    bool GetCrossDirection(const GePoint4& a, const GePoint4& b, GeVector3& direction) const;
    // The face's reference point and normal, cached after the first success.
    // Planes answer from the face's area centroid, splines from the middle
    // of their parameter box.
    bool GetCentreAndNormal(GePoint4& centre, GeVector3& normal);
    // The straight line of a singly curved face (cone, or spline closed in
    // exactly one direction) through p, kept as the surface's ruling.
    bool ComputeRulingThroughPoint(const GePoint4& p);
    bool GetComputedRuling(GePoint4& start, GePoint4& end) const;
    bool m_ruling_requested = false;  // set by the closed and manual unfold

    // Each loop, the surface points and (for a plane) its bend data moved.
    virtual void Transform(const GeMatrix4& m, bool flatten_z);

    // Takes the loop, marking it with this surface's kind; a surface of no
    // known kind says "Wrong Surface Type!" and keeps the loop all the same.
    void AddLoop(std::unique_ptr<GeBoundedCurve> loop);
    int GetLoopCount() const { return static_cast<int>(loops_.size()); }
    GeBoundedCurve* GetLoop(int index) const;
    // Takes the loop out and hands it back; null when it is not ours.
    std::unique_ptr<GeBoundedCurve> RemoveLoop(const GeBoundedCurve* loop);
    int DeleteLoops();
    // Replaces the loops by loops chained anew from their curves: tagged
    // stubs shorter than 1e-5 are dropped, touching ends snapped together,
    // collinear untagged lines merged (merge_collinear_lines) and runs of
    // tagged curves made one curve (merge_tagged_curves): the arc or circle
    // they lie on within the curve tolerance, else a spline through their
    // points. The merged curves are untagged, so a second rebuild keeps
    // them as they are. Every curve ends up
    // in a loop; false, with error naming the face, when a chain cannot be
    // closed.
    bool RebuildLoops(bool merge_collinear_lines, bool merge_tagged_curves, std::string* error = nullptr);

    // The face the surface was made from (not owned); a face also sets the
    // transforms to its body's (a null face keeps them). The surface forgets
    // a face that ends for good (the model may change while an unfold sheet
    // keeps its surfaces), so GetFace never returns a dead face.
    void SetFace(FACE* face);
    FACE* GetFace() const { return face_; }
    SPAtransf GetTransform() const { return transform_; }
    SPAtransf GetInverseTransform() const { return inverse_transform_; }

    // Bend lines exist as a whole or not at all: all five arrays of one
    // non-zero length, else none. The marks are kept apart.
    void SetBendLines(const GePointArray& starts, const GePointArray& ends, const std::vector<double>& angles,
                      const std::vector<unsigned char>& first_flags, const std::vector<unsigned char>& second_flags);
    bool GetBendLines(GePointArray& starts, GePointArray& ends, std::vector<double>& angles,
                      std::vector<unsigned char>& first_flags) const;
    // Appends the second flags to flags (not cleared first).
    bool GetBendLineFlags(std::vector<unsigned char>& flags) const;
    // An empty array keeps the marks as they are.
    void SetBendLineMarks(const std::vector<unsigned char>& marks);
    bool GetBendLineMarks(std::vector<unsigned char>& marks) const;
    bool HasBendLines() const { return has_bend_lines_; }

    bool IsFlipped() const { return flipped_; }
    void SetFlipped(bool flipped) { flipped_ = flipped; }
    bool IsLooseMatch() const { return loose_match_; }
    void SetLooseMatch(bool loose) { loose_match_ = loose; }
    double GetShortestCurveLength() const { return shortest_curve_length_; }
    // The widest end gap the face converter closed in the loops.
    double GetLargestEndGap() const { return m_largest_end_gap; }
    void SetLargestEndGap(double gap) { m_largest_end_gap = gap; }
    void SetShortestCurveLength(double length) { shortest_curve_length_ = length; }

    // Both ends of every curve with ends (all_curves) or of the straight ones
    // only, near duplicates removed at 1e-7.
    GePointArray GetCurveEndPoints(bool all_curves, double straightness_tol) const;
    void GetStraightCurveEnds(GePointArray& starts, GePointArray& ends, double tol) const;
    // The first curve start, or the centre of a circle met before one.
    bool GetFirstPoint(GePoint4& p) const;
    GePoint4 GetNearestEndPoint(const GePoint4& reference) const;
    // The first curve whose ends are a and b (in either order, or both the same end).
    GeCurve* FindCurveByEnds(const GePoint4& a, const GePoint4& b) const;
    // Every curve (not owned by the array); the loop count.
    int CollectCurves(std::vector<GeCurve*>& curves) const;
    // The point-matching tolerance: get_fuzz, or a tenth of the shortest curve when smaller.
    double MatchTolerance() const;

    // The surface points, the latest added first.
    void AddSurfacePoint(std::unique_ptr<GeSurfacePoint> point);
    int GetSurfacePointCount() const { return static_cast<int>(surface_points_.size()); }
    GeSurfacePoint* GetSurfacePoint(int index) const;

    int m_state = 0;  // which producer made the surface (2 converted, 8 plane unfold ...)

protected:
    // The loops' surface type: 0 plane, 1 conical, 2 spline; -1 for none.
    virtual int LoopSurfaceType() const { return -1; }

    double m_largest_end_gap = 0.0;  // widest gap the face converter closed

protected:
    // Copies what every surface kind's clone carries over.
    void CopySurfaceState(const GeSurface& from);
    // Appends a loop as it stands (its surface type untouched).
    void AppendLoopAsIs(std::unique_ptr<GeBoundedCurve> loop);
    // Called whenever the loops are added, removed or moved, so that the
    // kinds can drop what they cached from them.
    virtual void LoopsChanged() {}

private:
    // Told by the kernel when an entity ends; the surfaces of a lost face
    // let go of it.
    static void OnEntityLost(ENTITY* entity);
    void WatchFace(FACE* face);

    std::vector<std::unique_ptr<GeBoundedCurve>> loops_;
    std::vector<std::unique_ptr<GeSurfacePoint>> surface_points_;
    FACE* face_ = nullptr;
    SPAtransf transform_;
    SPAtransf inverse_transform_;
    bool has_bend_lines_ = false;
    GePointArray bend_starts_;
    GePointArray bend_ends_;
    std::vector<double> bend_angles_;
    std::vector<unsigned char> bend_first_flags_;
    std::vector<unsigned char> bend_second_flags_;
    std::vector<unsigned char> bend_marks_;
    double shortest_curve_length_ = 1e16;
    bool has_ruling_ = false;
    GePoint4 ruling_start_;
    GePoint4 ruling_end_;
    bool centre_cached_ = false;
    GePoint4 cached_centre_;
    GeVector3 cached_normal_;
    bool flipped_ = false;
    bool loose_match_ = false;
};
