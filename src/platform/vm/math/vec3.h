/*
 * Supplies the three-component vector and the small set of operations on which the boxes, matrices
 * and picking code build. Values are returned by copy, and only += and -= change their operand.
 */
#pragma once

#include <cmath>

// A point or direction of the drawing layer (model units, doubles).
struct vm_vec3 {
    double x = 0, y = 0, z = 0;

    constexpr vm_vec3() = default;
    constexpr vm_vec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    constexpr vm_vec3 operator+(const vm_vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr vm_vec3 operator-(const vm_vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr vm_vec3 operator-() const { return {-x, -y, -z}; }
    constexpr vm_vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    // Division by zero is not caught and gives infinities or NaN; normalized() tests the length
    // first.
    constexpr vm_vec3 operator/(double s) const { return {x / s, y / s, z / s}; }
    vm_vec3& operator+=(const vm_vec3& o) { return *this = *this + o; }
    vm_vec3& operator-=(const vm_vec3& o) { return *this = *this - o; }
    // Compares exactly, without a tolerance; a vector holding NaN is unequal even to itself.
    constexpr bool operator==(const vm_vec3&) const = default;
    // 0 is x, 1 is y and every other index gives z, with no range check.
    constexpr double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};

constexpr vm_vec3 operator*(double s, const vm_vec3& v) { return v * s; }
constexpr double dot(const vm_vec3& a, const vm_vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr vm_vec3 cross(const vm_vec3& a, const vm_vec3& b)
{
    // Right-handed: x cross y is z, and swapping the operands flips the sign.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const vm_vec3& v) { return std::sqrt(dot(v, v)); }
// Unit vector of v; the zero vector stays zero.
inline vm_vec3 normalized(const vm_vec3& v)
{
    const double l = length(v);
    return l > 0 ? v / l : v;
}
inline vm_vec3 vm_min(const vm_vec3& a, const vm_vec3& b)
{
    // fmin returns the other operand when one is NaN, so a NaN coordinate does not spread into a
    // box.
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
}
inline vm_vec3 vm_max(const vm_vec3& a, const vm_vec3& b)
{
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
}
