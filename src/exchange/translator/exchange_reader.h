#pragma once

#include "exchange/translator/exit_codes.h"
#include "exchange/translator/file_kind.h"
#include "exchange/translator/translated_body.h"

#include <memory>
#include <string>
#include <vector>

// Reading STEP and IGES files in two steps, kept apart so their costs can be
// measured apart: OpenCASCADE's reader fills a document of shapes, colours
// and names; flattening turns that document into placed bodies.
class ExchangeDocument {
public:
    ExchangeDocument();
    ~ExchangeDocument();
    ExchangeDocument(const ExchangeDocument&) = delete;
    ExchangeDocument& operator=(const ExchangeDocument&) = delete;

    struct Data;
    Data& data() { return *data_; }
    const Data& data() const { return *data_; }

private:
    std::unique_ptr<Data> data_;
};

struct ExchangeLoad {
    std::unique_ptr<ExchangeDocument> document;  // null on failure
    ExitCode code = ExitCode::success;
    std::string message;                // why it failed
    std::vector<std::string> warnings;  // faults the reader got past, for the log
};

// Runs OpenCASCADE's STEP or IGES reader; lengths come out in millimetres.
// A file whose entities point at entities it lacks is refused: read on, it
// would give bodies with faces missing.
ExchangeLoad load_exchange_document(const std::string& path, FileKind kind);

struct FlattenResult {
    std::vector<TranslatedBody> bodies;
    std::vector<std::string> notes;  // what was done on the way, for the log
};

// One body per solid, per shell outside solids, per face outside shells and
// per wire outside faces, each moved by the placements of the assembly
// instances above it. Loose faces (as IGES files often hold) are sewn and
// closed shells made solid first.
FlattenResult flatten_to_bodies(const ExchangeDocument& document);
