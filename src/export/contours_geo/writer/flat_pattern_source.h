#pragma once
// Where the GEO writer gets a part's flat pattern: the part's flat bodies
// united into one body (with the bend-waist settings), its one planar face
// and the loops converted into lines and arcs with the curve conversion
// settings. Uniting a part's bodies belongs to the part model and the loop
// conversion to the contour records; the built-in default answers "not
// available" until they are installed.

#include "model/neighbours/neighbour_slot.h"

#include <string>

class smpart;

namespace export_geo {

struct GeoExportSettings;
struct GeoFlatPattern;

class FlatPatternSource {
public:
    virtual ~FlatPatternSource() = default;
    // True with the pattern; false with why set when the part's flat pattern
    // cannot be read (no united body, not exactly one planar face, a loop
    // that cannot be converted).
    virtual bool read_flat_pattern(const smpart&, const GeoExportSettings&, GeoFlatPattern&, std::string& why)
    {
        why = "not available";
        return false;
    }
    // Whether the part has punch features whose hits belong in the file.
    virtual bool has_punches(const smpart&) { return false; }
};

inline FlatPatternSource& flat_pattern_source() { return NeighbourSlot<FlatPatternSource>::get(); }

}  // namespace export_geo
