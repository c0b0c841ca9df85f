#pragma once
// A face on a B-spline surface. It wraps the kernel surface of the face
// (borrowed, never freed) and answers in part coordinates: positions,
// derivatives and normals at parameters, the parameters of a point, the
// frame at a point found on the face, rulings, offset points, and the
// iso-parameter lines through a point for as long as they stay straight or
// flat.

#include <memory>
#include <optional>
#include <string>

#include "unfold/geometry/ge_surface.h"

class spline;
struct SplineDevelopment;
struct SplineDevelopmentRequest;

class GeSplineSurface : public GeSurface {
public:
    // The parameter box: start, end and length in u and v.
    struct ParameterBox {
        double u_start = 0.0, u_end = 0.0, u_length = 0.0;
        double v_start = 0.0, v_end = 0.0, v_length = 0.0;
    };
    // How an iso-line trace walks and judges: parameter tolerance (also the
    // angle snapping), angle tolerance (radians), fine steps before the grid
    // is followed, and the divisor refining the last interval.
    struct TraceTolerances {
        double parameter = 1e-8;
        double angle = 0.0;
        double fine_steps = 5.0;
        double refinement = 5.0;
    };
    // One running direction of a trace: current value, range and grid step.
    struct Walk {
        double t = 0.0, start = 0.0, end = 0.0, step = 0.0;
    };
    // A point and a direction kept with the face by its development.
    struct PointDirection {
        GePoint4 point;
        GeVector3 direction;
    };

    const char* GetClassName() const override { return "GeSplineSurface"; }
    std::unique_ptr<GeEntity> Clone() const override;

    // The face's surface, borrowed from the face; reversed is only kept.
    void SetSpline(const spline* surface, bool reversed);
    // A surface the spline surface (and its clones) keep alive themselves,
    // for surfaces that must outlive the face they were made from.
    void SetOwnedSpline(std::shared_ptr<const spline> surface, bool reversed);
    const spline* GetSpline() const { return spline_; }
    bool GetSplineFlag() const { return reversed_; }
    void SetErrorText(const std::string& text) { error_text_ = text; }
    std::string GetErrorText() const { return error_text_; }
    // The parameter box the face itself covers (its reach round a closed
    // direction), once measured on the face.
    void SetSavedParameters(const ParameterBox& box);
    bool GetSavedParameters(ParameterBox& box) const;
    // Record 1: the axis (a point on it, its direction) of a face developed
    // as a cylinder; record 2: the point and normal of a face developed as a
    // plane. Copied by Clone; false, output untouched, when not stored.
    void SetPointDirection1(const GePoint4& point, const GeVector3& direction);
    void SetPointDirection2(const GePoint4& point, const GeVector3& direction);
    bool GetPointDirection1(PointDirection& record) const;
    bool GetPointDirection2(PointDirection& record) const;

    bool IsClosedU() const;
    bool IsClosedV() const;
    bool IsPeriodicU() const;
    bool IsPeriodicV() const;
    int GetControlPointCountU() const;
    int GetControlPointCountV() const;
    // False (box untouched) without a spline; both parameter tolerances are 1e-5.
    bool GetParameterRange(ParameterBox& box) const;
    GePoint4 EvaluatePosition(double u, double v) const;
    // The position at (u, v) into position (the origin without a spline); always true.
    bool GetPointAtParameter(double u, double v, GePoint4& position) const;
    // Mode 1 appends the unit first derivatives (u, v), mode 2 the unit
    // second ones (uu, uv, vv); the normal is the surface's own.
    GePoint4 EvaluateAt(double u, double v, int mode, GePointArray& derivatives, GeVector3& normal) const;
    bool GetFrameAtParameter(double u, double v, GePoint4& position, GeVector3& normal, GeVector3& du,
                             GeVector3& dv) const;
    // The position at the middle of the spline's parameter box and the unit
    // normal there (the surface's own, not turned with the face's sense).
    // False, outputs untouched, without a spline.
    bool GetMidPoint(GePoint4& middle, GeVector3& normal) const;
    bool GetParameterAt(const GePoint4& p, double& u, double& v) const;
    bool TestPoint(const GePoint4& p, double tol) const;
    // The point found on the surface with a tolerance rising up to
    // max_tolerance (never beyond it), and the frame there. False, outputs
    // untouched and the error text set, when it is not on the surface or the
    // surface has no normal there.
    bool GetFrameAtPoint(const GePoint4& p, double& u, double& v, GeVector3& normal, GeVector3& du, GeVector3& dv,
                         double max_tolerance);
    bool GetNormalAtPoint(const GePoint4& p, GeVector3& normal, double max_tolerance);
    // Each point moved by distance along the surface normal there;
    // separator points (kSeparator) pass unchanged. False at the first point
    // not found on the surface (output then holds the points before it).
    static constexpr double kSeparator = 9.9e40;
    bool OffsetPoints(const GePointArray& points, double distance, GePointArray& out, double max_tolerance);
    // The ends of the iso-parameter line, running in the face's less curved
    // direction, that passes nearest to p (golden-section search). False
    // without a spline.
    bool FindNearestIsoLine(const GePoint4& p, GePoint4& first, GePoint4& second) const;
    // A straight parameter line, sampled at 25 points, within tol.
    bool IsStraightInU(double tol) const;
    bool IsStraightInV(double tol) const;

    // Lays the face flat into the XY plane: a recognised cylinder through
    // the cylinder developer, a flat face through the plane developer, a
    // ruled face through the strip of its rulings. Defined with the spline
    // developer (library unfold_curved_spline), so its callers link that.
    // False, with the error text set, when the face cannot be developed.
    bool Unfold(const SplineDevelopmentRequest& request, SplineDevelopment& result);

    bool IsParallel(const GeSurface& other) const override;
    bool GetRuling(bool side, GePoint4& start, GePoint4& end) const override;
    bool GetRulingThroughPoint(const GePoint4& point, GePoint4& start, GePoint4& end) const override;
    // Cuts a face closed in u or v open along its seam (see ge_seam_cut).
    bool ResolveSeam() override;

    // Iso-line tracing: positions in increasing parameter order.
    void CollectIsoPointsForward(const GeVector3& a, const GeVector3& b, bool u_held, bool v_held, double held,
                                 double t0, double t1, double step, double parameter_tol, double angle_tol,
                                 GePointArray& out) const;
    void CollectIsoPointsBackward(const GeVector3& a, const GeVector3& b, bool u_held, bool v_held, double held,
                                  double t0, double t1, double step, double parameter_tol, double angle_tol,
                                  GePointArray& out) const;
    bool TraceIsoLineForward(const GeVector3& a, const GeVector3& b, bool u_held, bool v_held, const Walk& u_walk,
                             const Walk& v_walk, const TraceTolerances& tol, GePointArray& out) const;
    bool TraceIsoLineBackward(const GeVector3& a, const GeVector3& b, bool u_held, bool v_held, const Walk& u_walk,
                              const Walk& v_walk, const TraceTolerances& tol, GePointArray& out) const;
    bool GetIsoLineThroughPoint(const GePoint4& p, bool along_u, bool along_v, double angle_tol, GePointArray& out,
                                double max_tolerance);
    // reached: v line forward/backward, u line forward/backward reached the range end.
    bool GetIsoLinesThroughPoint(const GePoint4& p, double u_density, double v_density, const TraceTolerances& tol,
                                 GePointArray& u_line, GePointArray& v_line, bool reached[4], double max_tolerance);

protected:
    int LoopSurfaceType() const override { return 2; }

private:
    // Finds p on the surface with the tolerance ladder; the error text when not.
    bool FindPoint(const GePoint4& p, double max_tolerance);
    void Fail(const std::string& why);
    // The walks in direction dir (1 forward, -1 backward) over the mirrored
    // parameter x = dir * t.
    void CollectIsoPoints(int dir, const GeVector3& a, const GeVector3& b, bool u_held, double held, double x0,
                          double x1, double step, double parameter_tol, double angle_tol, GePointArray& out) const;
    bool TraceIsoLine(int dir, const GeVector3& a, const GeVector3& b, bool u_held, const Walk& u_walk,
                      const Walk& v_walk, const TraceTolerances& tol, GePointArray& out) const;
    // Whether the sample at running parameter t passes the angle test.
    bool AcceptSample(const GeVector3& a, const GeVector3& b, bool u_held, double held, double t, double parameter_tol,
                      double angle_tol, GePoint4& position) const;

    const spline* spline_ = nullptr;
    std::shared_ptr<const spline> owned_spline_;  // set when spline_ is our own copy
    bool reversed_ = false;
    std::string error_text_;
    bool has_saved_parameters_ = false;
    ParameterBox saved_parameters_;
    std::optional<PointDirection> point_direction_1_;
    std::optional<PointDirection> point_direction_2_;
};
