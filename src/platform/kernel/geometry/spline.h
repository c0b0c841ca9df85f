#pragma once

#include "platform/kernel/geometry/bs3_surface.h"
#include "platform/kernel/geometry/surface.h"

// A surface given exactly by B-spline data. A reversed spline keeps the
// parameterisation of its data and turns its normal round.
class spline : public surface {
public:
    // Takes ownership of bs (which may be null).
    explicit spline(bs3_surface bs = nullptr, bool reversed = false);
    spline(const spline& other);
    spline& operator=(const spline& other);
    ~spline() override;

    int type() const override { return spline_type; }
    const char* type_name() const override { return "spline"; }
    surface* make_copy() const override { return new spline(*this); }

    // The B-spline itself, still owned by this surface.
    bs3_surface sur(double tol = -1.0) const;
    bool reversed() const { return reversed_; }

    void eval(const SPApar_pos& uv, SPAposition& pos, SPAvector* first = nullptr,
              SPAvector* second = nullptr) const override;
    SPAunit_vector eval_normal(const SPApar_pos& uv) const override;
    void point_perp(const SPAposition& p, SPAposition& foot, SPApar_pos& uv) const override;

    SPAinterval param_range_u() const override { return bs3_surface_range_u(bs_); }
    SPAinterval param_range_v() const override { return bs3_surface_range_v(bs_); }
    bool closed_u() const override { return bs3_surface_closed_u(bs_); }
    bool closed_v() const override { return bs3_surface_closed_v(bs_); }
    bool periodic_u() const override { return bs3_surface_periodic_u(bs_); }
    bool periodic_v() const override { return bs3_surface_periodic_v(bs_); }

    void negate() override { reversed_ = !reversed_; }
    [[nodiscard]] bool transform(const SPAtransf& t) override;
    bool operator==(const surface& other) const override;

private:
    bs3_surface bs_ = nullptr;
    bool reversed_ = false;
};
