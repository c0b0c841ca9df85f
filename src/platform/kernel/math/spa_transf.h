#pragma once

#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/tolerances.h"

// A 3x3 matrix applied to row vectors: v * m. Row i is the image of the
// i-th coordinate axis. Default constructed it is the identity.
class SPAmatrix {
public:
    SPAmatrix();
    // The matrix with the given rows.
    SPAmatrix(const SPAvector& row0, const SPAvector& row1, const SPAvector& row2);

    static SPAmatrix identity();

    // Indices outside 0..2 read as 0 and are ignored when set.
    double element(int i, int j) const;
    void set_element(int i, int j, double value);
    SPAvector row(int i) const;
    SPAvector column(int j) const;

    double determinant() const;
    SPAmatrix transpose() const;
    // The inverse; a singular matrix (|det| at most SPAresnor times the
    // product of its row lengths) has none, and gives the identity so that
    // callers who did not check is_singular() never see infinities.
    SPAmatrix inverse() const;
    bool is_singular() const;
    bool is_identity(double tol = SPAresnor) const;
    // Rows mutually perpendicular and of length one.
    bool is_orthonormal(double tol = SPAresnor) const;

    bool operator==(const SPAmatrix& other) const;

private:
    double m_[3][3];
};

SPAmatrix operator*(const SPAmatrix& a, const SPAmatrix& b);
SPAmatrix operator*(const SPAmatrix& a, double s);
SPAmatrix operator*(double s, const SPAmatrix& a);
SPAvector operator*(const SPAvector& v, const SPAmatrix& m);
SPAposition operator*(const SPAposition& p, const SPAmatrix& m);
bool is_equal(const SPAmatrix& a, const SPAmatrix& b, double tol = SPAresnor);

// A transform of model space: p' = (p * affine) * scaling + translation.
// The affine part excludes the uniform scale, as the SAT transform record
// stores it. The three flags say whether the affine part holds a rotation,
// a reflection (negative determinant) or a shear (not orthogonal); callers
// such as surface code use them to pick the cheap path.
class SPAtransf {
public:
    // The identity.
    SPAtransf();

    SPAmatrix affine() const { return affine_; }
    SPAvector translation() const { return translation_; }
    double scaling() const { return scale_; }
    bool rotate() const { return rotate_; }
    bool reflect() const { return reflect_; }
    bool shear() const { return shear_; }
    bool identity() const { return identity_; }

    // The full linear part, affine * scaling.
    SPAmatrix linear() const;
    // False for a transform that collapses space (zero scale or singular
    // affine part); inverse() of such a transform is the identity.
    bool invertible() const;
    SPAtransf inverse() const;

    SPAtransf& operator*=(const SPAtransf& then);

    // Equality within SPAresnor on the linear part and SPAresabs on the
    // translation.
    bool operator==(const SPAtransf& other) const;
    bool operator!=(const SPAtransf& other) const { return !(*this == other); }

    friend SPAtransf restore_transf(const SPAmatrix&, const SPAvector&, double, bool, bool, bool);

private:
    void update_identity();

    SPAmatrix affine_;
    SPAvector translation_;
    double scale_ = 1.0;
    bool rotate_ = false;
    bool reflect_ = false;
    bool shear_ = false;
    bool identity_ = true;
};

// Applies a first, then b.
SPAtransf operator*(const SPAtransf& a, const SPAtransf& b);
SPAposition operator*(const SPAposition& p, const SPAtransf& t);
// Vectors ignore the translation.
SPAvector operator*(const SPAvector& v, const SPAtransf& t);
// Unit vectors ignore translation and scale and stay of length one.
SPAunit_vector operator*(const SPAunit_vector& v, const SPAtransf& t);
// The axis-aligned box holding the transformed corners of b.
SPAbox operator*(const SPAbox& b, const SPAtransf& t);
SPAposition& operator*=(SPAposition& p, const SPAtransf& t);
SPAvector& operator*=(SPAvector& v, const SPAtransf& t);
SPAunit_vector& operator*=(SPAunit_vector& v, const SPAtransf& t);

bool is_equal(const SPAtransf& a, const SPAtransf& b, double tol_abs = SPAresabs, double tol_nor = SPAresnor);

// Rebuilds a transform from its stored fields, exactly (no normalisation), so
// that writing and reading a transform record round-trips bit for bit.
SPAtransf restore_transf(const SPAmatrix& affine, const SPAvector& translation, double scale, bool rotate, bool reflect,
                         bool shear);

// Local to world: the local x axis goes to x_axis, y to the part of y_axis
// perpendicular to x_axis, z to their cross product, the local origin to
// origin. A y_axis parallel to x_axis is replaced by some perpendicular.
SPAtransf coordinate_transf(const SPAposition& origin, const SPAunit_vector& x_axis, const SPAunit_vector& y_axis);
// Right-handed rotation by angle (radians) about axis through the origin;
// a zero axis gives the identity.
SPAtransf rotate_transf(double angle, const SPAvector& axis);
SPAtransf translate_transf(const SPAvector& shift);
// Uniform scale about the origin. A negative factor is a point reflection:
// the sign goes into the affine part (reflect and rotate set), the stored
// scale stays positive.
SPAtransf scale_transf(double factor);
// Mirror in the plane through the origin with the given normal; a zero
// normal gives the identity.
SPAtransf reflect_transf(const SPAvector& normal);
// Shear: (x, y, z) -> (x + xy*y + xz*z, y + yz*z, z).
SPAtransf shear_transf(double xy, double xz, double yz);
