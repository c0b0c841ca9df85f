#pragma once
// Where the neutral surface of an elliptical cone face lies when laid flat.
//
// The face is one skin of the sheet; its neutral surface is the face moved
// a distance d along its normals, towards the axis: k t/2 out from the inner
// skin at the cone's K-factor k (the middle surface for k = 1). The normals
// are the same all along a generator, so the neutral surface is ruled by the
// face's generators moved parallel, and it develops with the same angles
// between them. Its
// generators, though, do not meet in one apex: each starts, laid flat,
// where it meets its neighbour, d times the geodesic curvature kappa of the
// generators' directions on the unit sphere away from the face's generator
// (cot a all round a circular cone, but on an ellipse it changes around the
// axis). A face point at slant distance s whose generator develops to the
// angle psi lies at
//     s e(psi) - d (kappa(start) e(0) + integral from 0 to psi of kappa e'(phi) dphi)
// with e(phi) = (cos phi, sin phi). The curve stages first lay the face
// out as a sector about one apex, every generator moved by the mean
// curvature (so that cut edges lie on the rays at 0 and the full-turn
// angle, as the loop completion expects); the finished flat face is then
// moved onto the formula above.
//
// The cone's K-factor (state.k_factor) is looked up before this is made.

#include <vector>

#include "unfold/conical/conical_develop_state.h"

class EllipticConeNeutralSurface {
public:
    // The sheet and the cone (apex height h over the base ellipse of major
    // semi-axis state.major_axis and ratio state.radius_ratio); start_angle
    // about the axis is where psi = 0; full_turn_angle the developed angle
    // of a full turn.
    EllipticConeNeutralSurface(const ConicalDevelopState& state, double apex_height, double full_turn_angle);

    // How much farther from the apex the sector puts a face point.
    double SectorShift() const { return -offset_ * mean_curvature_; }

    // Moves every point of the finished flat face (pass 2) from the sector
    // onto the neutral surface's development.
    void MoveFlatFace(ConicalDevelopState& state) const;

    // The move of a sector point whose generator develops to psi, in
    // (-full turn, full turn].
    GePoint4 Move(const GePoint4& sector_point, double psi) const;

private:
    // The integral of kappa e'(phi) from 0 to psi, for psi in [0, full turn].
    GeVector3 BendingIntegral(double psi) const;

    double offset_ = 0.0;  // d: from the face towards the axis to the neutral surface
    double full_turn_ = 0.0;
    double start_curvature_ = 0.0;
    double mean_curvature_ = 0.0;
    std::vector<double> psi_;  // developed angle at equal parameter steps from the start
    std::vector<GeVector3> integral_;
};
