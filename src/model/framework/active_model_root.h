#pragma once

#include "platform/services/neighbour_slot.h"

class entity_qvl;

// The model root of the active document, which the shell owns and installs
// through NeighbourSlot when it starts; until then there is no active model
// root and callers that need one report "not available".
class ActiveModelRoot {
public:
    virtual ~ActiveModelRoot() = default;
    // Null when there is no active document.
    virtual entity_qvl* find() { return nullptr; }
};

// An active model root answered by a plain function (tests, benchmarks).
class ActiveModelRootFunction final : public ActiveModelRoot {
public:
    using Lookup = entity_qvl* (*)();
    explicit ActiveModelRootFunction(Lookup lookup) : lookup_(lookup) {}
    entity_qvl* find() override { return lookup_(); }

private:
    Lookup lookup_;
};

// Null when no root is installed or there is no active document.
entity_qvl* find_active_model_root();
