#pragma once

#include "exchange/translator/file_kind.h"
#include "exchange/translator/translated_body.h"

#include <string>
#include <vector>

struct ExchangeWriteResult {
    bool ok = false;
    std::string message;  // why it failed
};

enum class StepSchema {
    ap203,  // CONFIG_CONTROL_DESIGN
    ap214,  // AUTOMOTIVE_DESIGN
};

// Writes the bodies, each a free part with its name and colours, as STEP or
// IGES in millimetres. IGES solids are written as solids (MSBO), so that they
// read back closed.
ExchangeWriteResult write_exchange_file(const std::vector<TranslatedBody>& bodies, const std::string& path,
                                        FileKind kind, StepSchema schema = StepSchema::ap203);
