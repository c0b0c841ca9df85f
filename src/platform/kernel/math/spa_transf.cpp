/*
 * Composes, inverts and applies transforms, and builds the common kinds. Points are row vectors,
 * so a product reads left to right: affine part, uniform scale, then translation. The builders go
 * through restore_transf, which stores fields and flags as given and derives just the identity
 * flag. That flag is a cached tolerance test that lets products return their input untouched, so
 * code that changes a field must finish with update_identity.
 */
#include "platform/kernel/math/spa_transf.h"

#include <cmath>

namespace {

// A pure mirror I - 2nn' is symmetric with trace 1; any other improper
// orthogonal matrix also turns.
bool is_pure_reflection(const SPAmatrix& m)
{
    // A mirror in z, diag(1, 1, -1), has trace 1. The point reflection diag(-1, -1, -1) is
    // symmetric too, but its trace is -3, so it counts as turning.
    const double trace = m.element(0, 0) + m.element(1, 1) + m.element(2, 2);
    return is_equal(m, m.transpose(), SPAresnor) && std::fabs(trace - 1.0) <= SPAresnor;
}

}  // namespace

SPAtransf::SPAtransf() = default;

void SPAtransf::update_identity()
{
    identity_ =
        affine_.is_identity(SPAresnor) && is_zero(translation_, SPAresabs) && std::fabs(scale_ - 1.0) <= SPAresnor;
}

SPAmatrix SPAtransf::linear() const { return affine_ * scale_; }

bool SPAtransf::invertible() const { return scale_ != 0.0 && std::isfinite(scale_) && !affine_.is_singular(); }

SPAtransf SPAtransf::inverse() const
{
    if (!invertible())
        return SPAtransf();
    SPAtransf result = *this;
    // The transpose is the exact inverse of an orthonormal affine part.
    result.affine_ = shear_ ? affine_.inverse() : affine_.transpose();
    result.scale_ = 1.0 / scale_;
    // Solving p' = p * A * s + t for p gives the translation -(t * inverse A) / s. With A the
    // identity, s = 2 and t = (4, 0, 0) it is (-2, 0, 0).
    result.translation_ = -(translation_ * result.affine_) * result.scale_;
    result.update_identity();
    return result;
}

SPAtransf& SPAtransf::operator*=(const SPAtransf& then)
{
    if (then.identity_)
        return *this;
    if (identity_)
        return *this = then;

    const SPAmatrix affine = affine_ * then.affine_;
    const bool shear = !affine.is_orthonormal(SPAresnor);
    const bool reflect = affine.determinant() < 0.0;
    bool rotate;
    // A sheared product is not searched for a rotation; the flag is inherited from either factor.
    // Otherwise the matrix decides, so a turn followed by its opposite clears it.
    if (shear)
        rotate = rotate_ || then.rotate_;
    else if (reflect)
        rotate = !is_pure_reflection(affine);
    else
        rotate = !affine.is_identity(SPAresnor);

    // The old translation passes through the second transform. This precedes the updates of
    // affine_ and scale_ because then may be this same object, whose old values are still needed
    // here.
    translation_ = translation_ * then.affine_ * then.scale_ + then.translation_;
    affine_ = affine;
    scale_ *= then.scale_;
    rotate_ = rotate;
    reflect_ = reflect;
    shear_ = shear;
    update_identity();
    return *this;
}

bool SPAtransf::operator==(const SPAtransf& other) const { return is_equal(*this, other); }

SPAtransf operator*(const SPAtransf& a, const SPAtransf& b)
{
    SPAtransf result = a;
    return result *= b;
}

SPAposition operator*(const SPAposition& p, const SPAtransf& t)
{
    if (t.identity())
        return p;
    return SPAposition() + (p - SPAposition()) * t.affine() * t.scaling() + t.translation();
}

SPAvector operator*(const SPAvector& v, const SPAtransf& t)
{
    if (t.identity())
        return v;
    return v * t.affine() * t.scaling();
}

SPAunit_vector operator*(const SPAunit_vector& v, const SPAtransf& t)
{
    if (t.identity())
        return v;
    // A negative stored scale (possible in a file) flips directions.
    const SPAvector image = v * t.affine();
    return normalise(t.scaling() < 0.0 ? -image : image);
}

SPAbox operator*(const SPAbox& b, const SPAtransf& t)
{
    if (b.empty() || t.identity())
        return b;
    // The corner loop needs finite corners, so any other non-empty box widens to all of space
    // unless the transform is the identity.
    if (!b.finite()) {
        const SPAinterval everything(interval_infinite);
        return SPAbox(everything, everything, everything);
    }
    SPAbox result;
    const SPAposition lo = b.low(), hi = b.high();
    // Bits 0, 1 and 2 choose high or low in x, y and z: corner 5 (binary 101) is high x, low y,
    // high z.
    for (int corner = 0; corner < 8; ++corner) {
        const SPAposition p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(),
                            (corner & 4) ? hi.z() : lo.z());
        result |= p * t;
    }
    return result;
}

SPAposition& operator*=(SPAposition& p, const SPAtransf& t) { return p = p * t; }
SPAvector& operator*=(SPAvector& v, const SPAtransf& t) { return v = v * t; }
SPAunit_vector& operator*=(SPAunit_vector& v, const SPAtransf& t) { return v = v * t; }

bool is_equal(const SPAtransf& a, const SPAtransf& b, double tol_abs, double tol_nor)
{
    // Comparing the product of affine part and scale makes an affine part of twice the identity
    // with scale 1 equal the identity with scale 2. The flags are not compared.
    return is_equal(a.linear(), b.linear(), tol_nor) && is_equal(a.translation(), b.translation(), tol_abs);
}

SPAtransf restore_transf(const SPAmatrix& affine, const SPAvector& translation, double scale, bool rotate, bool reflect,
                         bool shear)
{
    SPAtransf t;
    t.affine_ = affine;
    t.translation_ = translation;
    t.scale_ = scale;
    t.rotate_ = rotate;
    t.reflect_ = reflect;
    t.shear_ = shear;
    t.update_identity();
    return t;
}

namespace {

// A transform with an orthonormal proper affine part.
SPAtransf proper_transf(const SPAmatrix& affine, const SPAvector& translation)
{
    return restore_transf(affine, translation, 1.0, !affine.is_identity(SPAresnor), false, false);
}

}  // namespace

SPAtransf coordinate_transf(const SPAposition& origin, const SPAunit_vector& x_axis, const SPAunit_vector& y_axis)
{
    SPAunit_vector x = normalise(x_axis);
    // A normalised vector has length one or zero, so 0.5 separates the two cases clear of
    // rounding.
    if (is_zero(x, 0.5))
        x = SPAunit_vector(1.0, 0.0, 0.0);
    // Removing the part along x leaves the perpendicular: for x = (1, 0, 0), y_axis (0.6, 0.8, 0)
    // leaves (0, 0.8, 0), normalised to (0, 1, 0).
    SPAunit_vector y = normalise(y_axis - (y_axis % x) * x);
    if (is_zero(y, 0.5))
        y = perpendicular_direction(x);
    // Taking z as x cross y keeps the frame right-handed, which proper_transf relies on when it
    // sets reflect to false.
    const SPAunit_vector z = normalise(x * y);
    return proper_transf(SPAmatrix(x, y, z), origin - SPAposition());
}

SPAtransf rotate_transf(double angle, const SPAvector& axis)
{
    const SPAunit_vector n = normalise(axis);
    if (is_zero(n, 0.5))
        return SPAtransf();
    const double c = std::cos(angle), s = std::sin(angle);
    // Rodrigues' formula applied to each coordinate axis gives the rows.
    auto image = [&](const SPAvector& v) { return v * c + (n * v) * s + n * ((n % v) * (1.0 - c)); };
    const SPAmatrix rows(image(SPAvector(1, 0, 0)), image(SPAvector(0, 1, 0)), image(SPAvector(0, 0, 1)));
    return proper_transf(rows, SPAvector());
}

SPAtransf translate_transf(const SPAvector& shift)
{
    return restore_transf(SPAmatrix(), shift, 1.0, false, false, false);
}

SPAtransf scale_transf(double factor)
{
    // A factor of -2 stores minus the identity with scale 2. Zero takes the other path and gives a
    // transform that invertible() rejects.
    if (factor < 0.0)
        return restore_transf(SPAmatrix() * -1.0, SPAvector(), -factor, true, true, false);
    return restore_transf(SPAmatrix(), SPAvector(), factor, false, false, false);
}

SPAtransf reflect_transf(const SPAvector& normal)
{
    const SPAunit_vector n = normalise(normal);
    if (is_zero(n, 0.5))
        return SPAtransf();
    // Subtracting the normal component once would project onto the plane; twice lands on the far
    // side, so n itself goes to -n.
    auto image = [&](const SPAvector& v) { return v - n * (2.0 * (n % v)); };
    const SPAmatrix rows(image(SPAvector(1, 0, 0)), image(SPAvector(0, 1, 0)), image(SPAvector(0, 0, 1)));
    return restore_transf(rows, SPAvector(), 1.0, false, true, false);
}

SPAtransf shear_transf(double xy, double xz, double yz)
{
    // The rows are the axis images: with xy = 0.5, (0, 2, 0) goes to (1, 2, 0). The determinant is
    // 1 whatever the amounts, so reflect stays false.
    const SPAmatrix rows(SPAvector(1, 0, 0), SPAvector(xy, 1, 0), SPAvector(xz, yz, 1));
    const bool shear = !rows.is_orthonormal(SPAresnor);
    return restore_transf(rows, SPAvector(), 1.0, false, false, shear);
}
