#pragma once
// The bend deduction of DIN 6935: by how much the flat length of a bend is
// shorter than the sum of its two outer flange lengths. Every export that
// writes a deduction takes it from here, so a DXF and a GEO file of one part
// never disagree.

namespace compensation {

// inner_radius and thickness in one length unit, bend_angle_degrees the
// angle the sheet is bent through (0 flat, 90 a right angle, 180 a hem),
// k_factor the DIN correction factor. The neutral arc is
// (R + K·T/2)·angle; the outer lengths meet at 2(R + T) for opening angles
// (180 minus the bend angle) up to 90 degrees, within 1e-8, and at
// 2(R + T)·tan(angle/2) for wider ones.
double bend_deduction(double inner_radius, double thickness, double bend_angle_degrees, double k_factor);

}  // namespace compensation
