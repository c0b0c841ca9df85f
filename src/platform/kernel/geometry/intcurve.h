#pragma once

#include "platform/kernel/geometry/bs3_curve.h"
#include "platform/kernel/geometry/curve.h"

// A curve given exactly by B-spline data.
class intcurve : public curve {
public:
    // Takes ownership of bs (which may be null: a curve with no shape).
    explicit intcurve(bs3_curve bs = nullptr);
    intcurve(const intcurve& other);
    intcurve& operator=(const intcurve& other);
    ~intcurve() override;

    int type() const override { return intcurve_type; }
    const char* type_name() const override { return "intcurve"; }
    curve* make_copy() const override { return new intcurve(*this); }

    // The B-spline itself, still owned by this curve. The tolerance argument
    // is accepted for callers that pass one; the data is exact.
    bs3_curve cur(double tol = -1.0) const;

    void eval(double t, SPAposition& pos, SPAvector* first = nullptr, SPAvector* second = nullptr) const override;
    void point_perp(const SPAposition& p, SPAposition& foot, double& t) const override;
    SPAinterval param_range() const override { return bs3_curve_range(bs_); }
    bool closed() const override { return bs3_curve_closed(bs_); }
    bool periodic() const override { return bs3_curve_periodic(bs_); }
    double length(double t0, double t1) const override { return bs3_curve_length(bs_, t0, t1); }

    void negate() override { bs3_curve_reverse(bs_); }
    intcurve& operator*=(const SPAtransf& t) override;
    bool operator==(const curve& other) const override;

private:
    bs3_curve bs_ = nullptr;
};
