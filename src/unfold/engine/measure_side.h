#pragma once
// Which skin of the sheet a curved surface is, so the developers can reach
// the middle surface half a thickness away: 1 the outer skin, 2 the inner
// skin, 3 the middle surface, -1 none given. A cylinder or cone finds its
// side from its partner face at sheet thickness; a negative partner entry
// gives the side explicitly.

#include <optional>
#include <vector>

#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_spline_surface.h"

struct MeasureSide {
    int side = -1;
    bool partner_missing = false;  // no conical partner to compare with
    bool explicit_side = false;    // the side came from the partner entry itself
    const GeConicalSurface* partner = nullptr;
};

// The partner entry of an order position; none past the end of the list.
std::optional<int> partner_at(const std::vector<int>& partners, std::size_t position);

// The explicit side of one surface applies to that surface only: a later
// surface still finds its side from its own partner.
MeasureSide conical_measure_side(const GeConicalSurface& s, std::optional<int> partner, const GeDatabase& input);

// A spline face's side: 1 when its partner skin lies along its normal (the
// middle layer is half a thickness that way), 2 when against it, the partner
// entry itself when negative, -1 when the partner is no spline face.
MeasureSide spline_measure_side(const GeSplineSurface& s, std::optional<int> partner, const GeDatabase& input);
