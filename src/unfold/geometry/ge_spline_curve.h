#pragma once

#include <memory>
// The free-form curve of the model. Made from a B-spline edge it keeps the
// B-spline data in model coordinates (control points with w = 1, weights,
// the knot vector without its two end values, degree) and evaluates itself;
// the kernel curve and transform stay as a fallback. Points sampled along
// the source edge move with the curve. Three states, fixed when made from
// an edge: ordinary; closed edge (a closed edge whose curve values at its
// two parameters are not both at its vertex: points come from the samples);
// model edge (the spline stands for the source edge itself). A point-list
// spline (kind 2) is just its control points.

#include <vector>

#include "platform/kernel/math/spa_transf.h"
#include "unfold/geometry/ge_entity.h"

class curve;
class intcurve;

class GeSplineCurve : public GeCurve {
public:
    enum Kind { polynomial = 0, rational = 1, point_list = 2 };

    GeSplineCurve() = default;
    // sample_count: the samples kept along the edge (scaled by the edge's
    // size against its body's when scale_by_size is set). Anything but a
    // B-spline edge gives an empty spline.
    GeSplineCurve(EDGE* edge, int sample_count, bool scale_by_size);
    // A point-list spline through the points as they stand.
    static std::unique_ptr<GeSplineCurve> FromPoints(const GePointArray& points);

    const char* GetClassName() const override { return "GeSplineCurve"; }
    std::unique_ptr<GeCurve> CloneCurve() const override;
    // A clone holding no edge of this curve: a model edge is copied, so that
    // moving the clone (which moves its model edge) leaves the model alone.
    std::unique_ptr<GeSplineCurve> CloneDetached() const;
    int WriteDxf(std::string& file, int reserved, int& handle) const override;
    void Translate(const GeVector3& offset) override;
    bool Transform(const GeMatrix4& m, bool flatten_z) override;
    // False for a spline without points.
    bool GetStartPoint(GePoint4& p) const override;
    bool GetEndPoint(GePoint4& p) const override;
    bool IsStraight(double tol) const override;
    int IntersectLine(const GePoint4& origin, const GeVector3& direction, GePointArray& out) const override;
    // An arc when the samples lie on one, else the B-spline, else a curve
    // interpolated through its points. Only edges the spline made itself are
    // ever deleted again; a model edge it stands for is only let go.
    bool MakeAcisEdge(bool only_active, double minimum_length) override;
    EDGE* GetAcisEdge() const override { return edge_; }
    // Lets go of the edge it made without deleting it: the caller has
    // handed it to a body or deletes it, so the next MakeAcisEdge must not
    // delete it again. A model edge it stands for is kept.
    void ForgetOwnEdge()
    {
        if (owns_edge_) {
            edge_ = nullptr;
            owns_edge_ = false;
        }
    }

    // False, p untouched, when the spline has no data to evaluate.
    bool EvaluateAt(double t, GePoint4& p) const;
    // Empty when the spline cannot give points.
    GePointArray GetPointsByCount(int count) const;
    double GetLength() const;
    bool FindSpan(double t, int& span) const;
    // The degree + 1 non-zero basis functions at t in the span.
    std::vector<double> BasisFunctions(int span, double t) const;
    void SetSourcePoints(const GePoint4& start, const GePoint4& end);
    bool GetSourcePoints(GePoint4& start, GePoint4& end) const;
    void SampleSourcePoints(EDGE* edge, int count, bool scale_by_size);
    void GetSampledPoints(GePointArray& out) const;
    void FlattenZ();

    int GetKind() const { return kind_; }
    int GetDegree() const { return degree_; }
    const GePointArray& GetControlPoints() const { return control_points_; }
    const std::vector<double>& GetKnots() const { return knots_; }
    const std::vector<double>& GetWeights() const { return weights_; }
    double GetParameterStart() const { return t0_; }
    double GetParameterEnd() const { return t1_; }
    bool IsClosedEdge() const { return closed_edge_; }
    bool IsModelEdge() const { return model_edge_; }

protected:
    GePointArray BoundingPoints() const override { return GetPointsByCount(24); }

private:
    void ComputeBasis(int span, double t, double* n, double* left, double* right) const;
    void ReleaseOwnEdge();
    bool AcceptEdgeEnds(EDGE* edge) const;
    bool MakeArcEdge(const GePointArray& samples, double arc_tolerance);
    bool MakeBsplineEdge(bool check_sweep);
    bool MakeInterpolatedEdge(const GePointArray& samples);

    const intcurve* acis_curve_ = nullptr;  // the model's; never deleted
    SPAtransf transform_;
    EDGE* edge_ = nullptr;
    bool owns_edge_ = false;  // made by MakeAcisEdge and not handed to a clone
    bool closed_ = false;
    bool periodic_ = false;
    GePointArray sampled_points_;
    // The length along the model's curve between the edge's ends, measured
    // when first asked for: measuring it to the last digit is the costliest
    // step of making the spline, and most runs never ask. The curve is a
    // copy, as the edge may be gone by then.
    mutable double length_ = 0.0;
    mutable bool length_measured_ = true;
    std::shared_ptr<const curve> length_curve_;
    double length_from_ = 0.0;
    double length_to_ = 0.0;
    double MeasuredLength() const;
    GePointArray control_points_;
    std::vector<double> knots_;
    std::vector<double> weights_;
    int degree_ = 0;
    int last_index_ = -1;
    int kind_ = polynomial;
    double t0_ = 0.0;
    double t1_ = 0.0;
    GePoint4 source_start_;
    GePoint4 source_end_;
    bool has_source_points_ = false;
    bool closed_edge_ = false;
    bool model_edge_ = false;
};
