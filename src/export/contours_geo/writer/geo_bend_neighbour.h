#pragma once
// What the bend-line collection needs of subsystems that are not built yet:
// the tooling of a bend line, whether two flat outlines touch, and the bend
// lines of reference features (patterns, duplicates). The built-in default
// answers "not available": no tooling, no contact, no reference bend lines.

#include "platform/services/neighbour_slot.h"

#include <string>

class BODY;
class ENTITY;
class bend_line;

namespace export_geo {

struct BendLineTooling {
    std::string die_name;
    std::string punch_name;
    std::string third_text;
};

class GeoBendNeighbour {
public:
    virtual ~GeoBendNeighbour() = default;
    // The tooling of the bend; for bends of flange-bend features also the
    // radius and (when k is not positive) the K-factor. False: not available.
    virtual bool get_BendLineTooling(const bend_line&, BendLineTooling&, double& /*radius*/, double& /*k*/)
    {
        return false;
    }
    // Whether the two flat outlines share an edge.
    virtual bool share_Edge(const BODY*, const BODY*) { return false; }
    // Whether the feature is a reference feature (reference, duplicate, array).
    virtual bool is_reference_feature(const ENTITY*) { return false; }
};

inline GeoBendNeighbour& geo_bend_neighbour() { return NeighbourSlot<GeoBendNeighbour>::get(); }

}  // namespace export_geo
