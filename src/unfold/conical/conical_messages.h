#pragma once
// The texts the cone and cylinder developments show or hand back.

namespace conical_messages {

// Shown when the sheet does not fit the face's radius.
inline constexpr const char* cannot_offset_surface =
    "Error: Could not offset surface as requested.\nChange the thickness and try again";
// Shown when seam points or rebuilt line ends do not pair up.
inline constexpr const char* odd_seam_count = "ERROR in GeConicalSurface::Unfold().";
// The same for the cone and elliptical cases, which keep their own spelling.
inline constexpr const char* odd_seam_count_other_cases = "Error in GeConicalSurface::Unfold().";
// A K-factor of 0 or less would put the neutral fibre on or inside the
// inner skin (and divides the wanted-bend correction by zero).
inline constexpr const char* bad_k_factor =
    "Error: The bend compensation gives a K-factor of 0 or less for this bend.\n"
    "Check the K-factor table and try again";
inline constexpr const char* bad_measure_side = "Error: The side of the sheet to develop from is not known.";
// An arc that cannot lie on the cone would leave a gap in the flat outline.
// A cone whose generators do not meet the axis cannot open to a sector.
inline constexpr const char* no_apex = "Error: The cone face has no apex.";
inline constexpr const char* arc_off_cone = "Error: An arc of the cone face does not lie around the cone's axis.";

}  // namespace conical_messages
