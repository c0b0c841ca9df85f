#pragma once

#include "exchange/translator/translated_body.h"

#include <string>
#include <vector>

class ENTITY_LIST;

// The crossing between translated shapes and the kernel's bodies, through
// the kernel's B-rep bridge.
struct SatBridgeResult {
    bool ok = false;
    std::string message;  // why it failed
};

// Makes one kernel body per translated body and adds them to `bodies`; all
// or nothing.
SatBridgeResult bodies_to_entities(const std::vector<TranslatedBody>& translated, ENTITY_LIST& bodies);

// Turns the bodies among `entities` into translated bodies placed in model
// space; other entities are passed over.
SatBridgeResult entities_to_bodies(const ENTITY_LIST& entities, std::vector<TranslatedBody>& translated);
