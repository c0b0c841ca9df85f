#include "unfold/conical/wanted_bend.h"

namespace {
WantedBendLookup installed_lookup = nullptr;
}

WantedBendLookup install_wanted_bend_lookup(WantedBendLookup lookup)
{
    WantedBendLookup previous = installed_lookup;
    installed_lookup = lookup;
    return previous;
}

std::optional<WantedBend> find_wanted_bend(FACE* face)
{
    if (face == nullptr || installed_lookup == nullptr)
        return std::nullopt;
    return installed_lookup(face);
}
