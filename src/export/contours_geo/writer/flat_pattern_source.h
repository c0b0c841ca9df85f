#pragma once
// Where the GEO writer gets a part's flat pattern. The built-in source reads
// the kernel: the part's flat bodies united into one body by the part model
// (smpart::unite_Bodies, with the bend-waist settings), its one planar face,
// each loop's edges converted into lines and arcs with the curve conversion
// settings, and the inner loops recognised as standard holes. Tests install
// patterns of their own.

#include "platform/services/neighbour_slot.h"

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
    virtual bool read_flat_pattern(const smpart& part, const GeoExportSettings& settings, GeoFlatPattern& pattern,
                                   std::string& why);
};

inline FlatPatternSource& flat_pattern_source() { return NeighbourSlot<FlatPatternSource>::get(); }

}  // namespace export_geo
