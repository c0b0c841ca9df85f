#pragma once
// A 4 x 4 transform stored row by row, m[row][column]. Points and directions
// are row vectors multiplied from the left: the translation lives in row 3
// and A.Multiply(B) applies A first. TransformPoint4 and TransformPosition
// are the exceptions: they multiply a column vector.

#include "unfold/geometry/ge_point4.h"

class GeMatrix4 {
public:
    double m[4][4];

    GeMatrix4();  // identity
    GeMatrix4(double m00, double m01, double m02, double m03, double m10, double m11, double m12, double m13,
              double m20, double m21, double m22, double m23, double m30, double m31, double m32, double m33);

    void SetIdentity();
    GeMatrix4 Multiply(const GeMatrix4& other) const;
    // The matrix times the column (x, y, z, w); w included in the result.
    GePoint4 TransformPoint4(const GePoint4& p) const;
    // The matrix times the column (x, y, z, 1); the translation is column 3.
    GeVector3 TransformPosition(const GeVector3& v) const;
    double Determinant() const;
    double Cofactor(int row, int column) const;
    // False, result untouched, when the determinant is (near) zero.
    bool Inverse(GeMatrix4& result) const;
    GeMatrix4 Transposed() const;

    int SetTranslation(const GeVector3& v);
    // Rotation about the axis through point along the unit direction;
    // positive angles turn clockwise seen from the axis tip.
    int SetRotationAboutAxis(double angle, const GeVector3& direction, const GePoint4& point);
    // Rows X, Y, unit(X x Y), origin; 0 (matrix untouched) unless X and Y
    // are non-zero and perpendicular within 1e-8.
    int SetCoordinateSystem(const GePoint4& origin, const GeVector3& x_axis, const GeVector3& y_axis);

    // The rotation about an axis through the origin (no translation).
    static GeMatrix4 RotationAboutDirection(double angle, const GeVector3& direction);
};
