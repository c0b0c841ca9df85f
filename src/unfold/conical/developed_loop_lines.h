#pragma once
// Small steps every curve stage of the cone and cylinder cases takes on
// the working record: the seam rule of pass 2 for an angle about the axis,
// a flat line appended to the pass's developed loop, and where a chord
// across the cut of a cone's sector meets the cut.

#include <cmath>
#include <memory>

#include "unfold/conical/conical_develop_state.h"
#include "unfold/construction/seam_helpers.h"
#include "unfold/geometry/ge_line.h"

// In pass 2 of a face that does not close: an angle on the cut goes to the
// side of the cut where pass 1 found the face.
inline double apply_seam_rule(double angle, const ConicalDevelopState& s)
{
    return choose_seam_angle(angle, s.pass, s.full_turn ? 1 : 0, s.touches_end ? 1 : 0, s.touches_start ? 1 : 0,
                             s.tolerance);
}

// tag: the curve number of the face curve a chord comes from, 0 for a line
// of the face.
inline void append_developed_line(ConicalDevelopState& s, const GePoint4& from, const GePoint4& to, int tag)
{
    auto line = std::make_unique<GeLine>(from, to);
    line->SetTag(tag);
    s.developed_loop->AddCurve(std::move(line));
}

// Where a chord between the flat ends (rho_low, psi_low), near the start
// edge, and (rho_high, psi_high), near the far edge of a sector of angle
// `sector`, meets the cut: its distance from the origin, the chord being
// straight once the far end is turned back by the sector angle.
inline double cone_seam_crossing_radius(double rho_low, double psi_low, double rho_high, double psi_high, double sector)
{
    const double d_low = rho_low * std::sin(psi_low);
    const double d_high = rho_high * std::sin(sector - psi_high);
    const double x_low = rho_low * std::cos(psi_low);
    const double x_high = rho_high * std::cos(sector - psi_high);
    if (std::fabs(x_high - x_low) < 1e-8 || d_low + d_high <= 0.0)
        return x_low;
    // Signed: the chord may come nearer the apex at the cut even when its
    // far end lies farther out, so the ends' distances cannot choose the side.
    return x_low + (x_high - x_low) * d_low / (d_low + d_high);
}
