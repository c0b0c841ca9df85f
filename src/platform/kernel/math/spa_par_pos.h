/*
 * Keeps positions and displacements in parameter space as separate types, so that the operators
 * allow just the meaningful mixes: two positions subtract to a displacement, and a displacement
 * moves a position. Adding two positions or scaling one does not compile. Everything is constexpr
 * and works on plain doubles.
 */
#pragma once

// Points and vectors in the (u, v) parameter space of a surface.
class SPApar_vec {
public:
    constexpr SPApar_vec() = default;
    constexpr SPApar_vec(double du_, double dv_) : du(du_), dv(dv_) {}

    double du = 0.0;
    double dv = 0.0;
};

class SPApar_pos {
public:
    constexpr SPApar_pos() = default;
    constexpr SPApar_pos(double u_, double v_) : u(u_), v(v_) {}

    double u = 0.0;
    double v = 0.0;
};

constexpr SPApar_vec operator-(const SPApar_pos& a, const SPApar_pos& b) { return {a.u - b.u, a.v - b.v}; }
constexpr SPApar_pos operator+(const SPApar_pos& p, const SPApar_vec& d) { return {p.u + d.du, p.v + d.dv}; }
constexpr SPApar_pos operator-(const SPApar_pos& p, const SPApar_vec& d) { return {p.u - d.du, p.v - d.dv}; }
constexpr SPApar_vec operator+(const SPApar_vec& a, const SPApar_vec& b) { return {a.du + b.du, a.dv + b.dv}; }
constexpr SPApar_vec operator-(const SPApar_vec& a, const SPApar_vec& b) { return {a.du - b.du, a.dv - b.dv}; }
constexpr SPApar_vec operator-(const SPApar_vec& a) { return {-a.du, -a.dv}; }
constexpr SPApar_vec operator*(const SPApar_vec& a, double s) { return {a.du * s, a.dv * s}; }
constexpr SPApar_vec operator*(double s, const SPApar_vec& a) { return {a.du * s, a.dv * s}; }
// Compares exactly and knows nothing of periods, so on a periodic surface u = 0 and u = 2 pi count
// as different.
constexpr bool operator==(const SPApar_pos& a, const SPApar_pos& b) { return a.u == b.u && a.v == b.v; }
