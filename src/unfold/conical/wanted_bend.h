#pragma once
// The wanted K-factor and inner radius a bend face may carry in its
// bend-information attribute (used only while the attribute is enabled).
// The attribute belongs to the part model, whose lookup the application
// installs through NeighbourSlot; until then no face carries wanted values
// and developments use the compensation alone.

#include <optional>

#include "unfold/conical/conical_develop_state.h"
#include "platform/services/neighbour_slot.h"

class FACE;

class WantedBendLookup {
public:
    virtual ~WantedBendLookup() = default;
    // The face's enabled wanted values; nothing without the part model.
    virtual std::optional<WantedBend> wanted_bend(FACE* /*face*/) { return std::nullopt; }
};

// A lookup answered by a plain function.
class WantedBendFunction final : public WantedBendLookup {
public:
    using Lookup = std::optional<WantedBend> (*)(FACE* face);
    explicit WantedBendFunction(Lookup lookup) : lookup_(lookup) {}
    std::optional<WantedBend> wanted_bend(FACE* face) override { return lookup_(face); }

private:
    Lookup lookup_;
};

// The face's enabled wanted values; nothing for a null face or without a lookup.
std::optional<WantedBend> find_wanted_bend(FACE* face);
