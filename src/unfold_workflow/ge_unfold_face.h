#pragma once
// The record of one face the user works on in a closed or manual unfold:
// its kind and workflow, the owner transform, the snap settings and the snap
// points they give, and the face's bend lines with their angles and flags.
// A plain value: copying keeps every field; the face, the surface and the
// previous record are only referred to, never owned.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/math/spa_transf.h"
#include "unfold/geometry/ge_point4.h"
#include "unfold/geometry/ge_point_array.h"
#include "unfold/geometry/ge_vector3.h"

class FACE;
class GeLine;
class GeSurface;

namespace unfold_workflow {

// The kinds of snap point offered on an unfold face; the same values are the
// bits of a face's snap-type setting.
enum SnapKind : int {
    snap_end = 1,
    snap_mid = 2,
    snap_quadrant = 4,
    snap_on_curve = 8,
    snap_on_face = 16,
};
constexpr int snap_all_kinds = 31;

// The six values of a spline face's covered parameter range.
struct ParameterRange {
    double u_start = 0.0;
    double u_end = 0.0;
    double u_length = 0.0;
    double v_start = 0.0;
    double v_end = 0.0;
    double v_length = 0.0;
};

class GeUnfoldFace {
public:
    GeUnfoldFace();

    // Faces and surfaces. A null face is ignored; SetFace unlinks a linked
    // surface and forgets the results computed on it.
    void SetFace(FACE* face, bool update);
    void SetSurface(GeSurface* surface, int snap_types, int quadrant_divisions, int curve_point_count,
                    int bend_line_count);
    void SetFaceAndSettings(FACE* face, int snap_types, int quadrant_divisions, int curve_point_count,
                            int bend_line_count);

    // Settings; each answers whether the value was accepted (and then, with
    // update, recomputes the snap points).
    bool SetSnapTypes(int mask, bool update);
    bool SetQuadrantDivisions(int n, bool update);
    bool SetCurvePointCount(int n, bool update);
    bool SetBendLineCount(int n, bool update);
    bool SetTolerance(double value, bool update);
    bool SetSide(int side, bool update);
    void SetShowBendLines(bool show) { show_bend_lines_ = show; }
    void SetPrevious(GeUnfoldFace* previous) { previous_ = previous; }
    void SetOwner(unsigned int owner) { owner_ = owner; }
    void SetMode(const std::string& mode) { mode_ = mode; }
    void SetSign(double sign) { sign_ = sign; }
    void SetReversed(bool reversed) { reversed_ = reversed; }
    void SetConnectionPoint(const GePoint4& point);
    void SetConnectionLine(const GePoint4& start, const GePoint4& end);
    void SetAxisLimits(const GePoint4& a, const GePoint4& b, bool has_apex, const GePoint4& apex);
    void SetParameterRange(const ParameterRange& range);
    bool GetParameterRange(ParameterRange& range) const;
    void SetChainPoints(const std::array<GePoint4, 4>& points) { chain_points_ = points; }

    // Bend line edits that a later face of the chain makes on this one; each
    // does nothing unless the bend lines are valid and not empty.
    void SetFirstBendLine(double angle, bool flip, const GeVector3& direction);
    void SetLastBendLine(double angle, bool flip);
    void SetFirstBendLineReal(bool real);
    void SetLastBendLineReal(bool real);

    // Computations.
    void UpdateSnapPoints();
    // The face's kind and bend lines: a cone or cylinder of the closed
    // workflow gets one bend line per ruling of count divisions round its
    // base, a flat face the bend to the face before it. Answers whether the
    // record now holds bend lines. A spline face ruled one way gets one bend
    // line per sampled ruling (and one per diagonal of a twisted facet).
    bool AnalyseUnfoldFace(int count, double tolerance);
    // The extent of a cone face along its axis and the apex of a true cone.
    void ComputeAxisLimits();
    // The ruling of a cone face through the point, clipped to the axis
    // limits, or the straight parameter line of a spline face ruled one way
    // through it, over the face's range; false for other faces or without
    // cone limits.
    bool GetRulingThroughPoint(const GePoint4& point, GePoint4& start, GePoint4& end) const;
    bool Reanalyse() { return AnalyseUnfoldFace(bend_line_count_, tolerance_); }

    // Results.
    GePointArray GetSnapPoints(std::vector<int>& kinds) const;
    void GetBendLines(GePointArray& starts, GePointArray& ends, std::vector<double>& angles,
                      std::vector<unsigned char>& flips) const;
    std::unique_ptr<GeLine> GetFirstBendLine() const;
    std::unique_ptr<GeLine> GetLastBendLine() const;
    GePointArray GetBendLineDirections() const { return bend_directions_; }
    bool GetBendLineRealFlags(std::vector<unsigned char>& flags) const;
    bool GetBendLineMarks(std::vector<unsigned char>& marks);
    bool HasBendLines() const { return bend_lines_valid_; }

    // Plain accessors.
    unsigned int GetOwner() const { return owner_; }
    GeUnfoldFace* GetPrevious() const { return previous_; }
    std::string GetKind() const { return kind_; }
    std::string GetMode() const { return mode_; }
    int GetSide() const { return side_; }
    double GetSign() const { return sign_; }
    bool IsReversed() const { return reversed_; }
    FACE* GetFace() const { return face_; }
    GeSurface* GetSurface() const { return surface_; }
    SPAtransf GetTransform() const { return transform_; }
    SPAtransf GetInverseTransform() const { return inverse_transform_; }
    GeVector3 GetReferenceDirection() const { return reference_direction_; }
    int GetSnapTypes() const { return snap_types_; }
    int GetQuadrantDivisions() const { return quadrant_divisions_; }
    int GetCurvePointCount() const { return curve_point_count_; }
    int GetBendLineCount() const { return bend_line_count_; }
    double GetTolerance() const { return tolerance_; }
    bool GetShowBendLines() const { return show_bend_lines_; }
    bool HasAxisLimits() const { return axis_limits_set_; }
    bool HasApex() const { return apex_set_; }
    GePoint4 GetAxisLimitA() const { return axis_limit_a_; }
    GePoint4 GetAxisLimitB() const { return axis_limit_b_; }
    GePoint4 GetApex() const { return apex_; }
    bool HasConnectionPoint() const { return connection_point_set_; }
    GePoint4 GetConnectionPoint() const { return connection_point_; }
    bool HasConnectionLine() const { return connection_line_set_; }
    GePoint4 GetConnectionStart() const { return connection_start_; }
    GePoint4 GetConnectionEnd() const { return connection_end_; }
    const std::array<GePoint4, 4>& GetChainPoints() const { return chain_points_; }

private:
    void TakeTransforms();
    bool StoreSurfaceSettings(int snap_types, int quadrant_divisions, int curve_point_count, int bend_line_count);
    void ClearBendLines();
    FACE* AnalysedFace() const;
    void ResetAnalysis(const std::string& kind);
    void AppendBendLine(const GePoint4& start, const GePoint4& end, double angle, bool flip, bool mark, bool real,
                        const GeVector3& direction);
    void AnalyseConeRulings(int count);
    void AnalyseFlatFace(const std::string& kind);
    void AnalyseSplineFace(int count, double tolerance);
    bool BendLinesUsable() const;

    unsigned int owner_ = 0;
    GeUnfoldFace* previous_ = nullptr;
    std::string kind_;
    std::string mode_ = "CLOSED";
    bool axis_limits_set_ = false;
    bool apex_set_ = false;
    GePoint4 axis_limit_a_;
    GePoint4 axis_limit_b_;
    GePoint4 apex_;
    GePointArray snap_points_;
    std::vector<int> snap_kinds_;
    bool show_bend_lines_ = true;
    bool bend_lines_valid_ = false;
    GePointArray bend_starts_;
    GePointArray bend_ends_;
    std::vector<double> bend_angles_;
    std::vector<unsigned char> bend_flips_;
    std::vector<unsigned char> bend_marks_;
    std::vector<unsigned char> bend_real_;
    double sign_ = 1.0;
    GePointArray bend_directions_;
    bool connection_point_set_ = false;
    GePoint4 connection_point_;
    bool reversed_ = false;
    int side_ = 1;
    bool connection_line_set_ = false;
    GePoint4 connection_start_;
    GePoint4 connection_end_;
    GeVector3 reference_direction_;
    GeSurface* surface_ = nullptr;
    FACE* face_ = nullptr;
    int snap_types_ = snap_end;
    int quadrant_divisions_ = 4;
    int curve_point_count_ = 2;
    int bend_line_count_ = 24;
    double tolerance_ = 0.01;
    SPAtransf transform_;
    SPAtransf inverse_transform_;
    bool param_range_set_ = false;
    ParameterRange param_range_;
    std::array<GePoint4, 4> chain_points_{};
};

}  // namespace unfold_workflow
