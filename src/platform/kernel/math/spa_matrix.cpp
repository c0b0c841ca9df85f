/*
 * Implements a 3 x 3 matrix held by rows and applied to row vectors from the right, v * m. Because
 * of that convention the product a * b applies a first and then b. Most operations are put
 * together from row and column vectors, with % as the dot and * as the cross product of two
 * vectors.
 */
#include "platform/kernel/math/spa_transf.h"

#include <cmath>

namespace {
bool in_range(int i) { return i >= 0 && i < 3; }
}  // namespace

SPAmatrix::SPAmatrix() : m_{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}} {}

SPAmatrix::SPAmatrix(const SPAvector& row0, const SPAvector& row1, const SPAvector& row2)
    : m_{{row0.x(), row0.y(), row0.z()}, {row1.x(), row1.y(), row1.z()}, {row2.x(), row2.y(), row2.z()}}
{}

SPAmatrix SPAmatrix::identity() { return SPAmatrix(); }

// An index outside 0 to 2 reads as 0, and set_element ignores it.
double SPAmatrix::element(int i, int j) const { return in_range(i) && in_range(j) ? m_[i][j] : 0.0; }

void SPAmatrix::set_element(int i, int j, double value)
{
    if (in_range(i) && in_range(j))
        m_[i][j] = value;
}

SPAvector SPAmatrix::row(int i) const { return SPAvector(element(i, 0), element(i, 1), element(i, 2)); }

SPAvector SPAmatrix::column(int j) const { return SPAvector(element(0, j), element(1, j), element(2, j)); }

// The triple product of the rows, negative when the matrix mirrors.
double SPAmatrix::determinant() const { return row(0) % (row(1) * row(2)); }

SPAmatrix SPAmatrix::transpose() const { return SPAmatrix(column(0), column(1), column(2)); }

// The determinant is measured against the product of the row lengths, so uniform scaling does not
// count as singular: 1e-4 times the identity has a ratio of 1. The negated comparison also reports
// a zero row or a NaN as singular.
bool SPAmatrix::is_singular() const
{
    const double scale = row(0).len() * row(1).len() * row(2).len();
    return !(std::fabs(determinant()) > SPAresnor * scale);
}

SPAmatrix SPAmatrix::inverse() const
{
    // The identity is returned for a singular matrix, so a caller who must tell the cases apart
    // has to ask is_singular first.
    if (is_singular())
        return SPAmatrix();
    // The inverse is the transposed cofactor matrix over the determinant; for
    // rows r0, r1, r2 its columns are r1 x r2, r2 x r0, r0 x r1.
    const double det = determinant();
    const SPAvector c0 = row(1) * row(2);
    const SPAvector c1 = row(2) * row(0);
    const SPAvector c2 = row(0) * row(1);
    // The constructor takes rows, while c0 to c2 are columns, hence the transpose.
    return SPAmatrix(c0 / det, c1 / det, c2 / det).transpose();
}

bool SPAmatrix::is_identity(double tol) const { return is_equal(*this, SPAmatrix(), tol); }

// Rows of unit length at right angles make the product with the transpose the identity. Mirroring
// matrices pass as well.
bool SPAmatrix::is_orthonormal(double tol) const
{
    const SPAmatrix product = *this * transpose();
    return product.is_identity(tol);
}

bool SPAmatrix::operator==(const SPAmatrix& other) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (m_[i][j] != other.m_[i][j])
                return false;
    return true;
}

SPAmatrix operator*(const SPAmatrix& a, const SPAmatrix& b)
{
    // Row i of a*b is row i of a carried through b.
    return SPAmatrix(a.row(0) * b, a.row(1) * b, a.row(2) * b);
}

SPAmatrix operator*(const SPAmatrix& a, double s) { return SPAmatrix(a.row(0) * s, a.row(1) * s, a.row(2) * s); }

SPAmatrix operator*(double s, const SPAmatrix& a) { return a * s; }

SPAvector operator*(const SPAvector& v, const SPAmatrix& m)
{
    return v.x() * m.row(0) + v.y() * m.row(1) + v.z() * m.row(2);
}

SPAposition operator*(const SPAposition& p, const SPAmatrix& m)
{
    const SPAvector image = SPAvector(p.x(), p.y(), p.z()) * m;
    return SPAposition(image.x(), image.y(), image.z());
}

bool is_equal(const SPAmatrix& a, const SPAmatrix& b, double tol)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!(std::fabs(a.element(i, j) - b.element(i, j)) <= tol))
                return false;
    return true;
}
