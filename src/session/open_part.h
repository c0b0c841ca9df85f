#pragma once
// The one open of a part file below the shell: a STEP or IGES file goes
// through the translator into SAT text, and SAT text is restored into
// bodies scaled to millimetres beside a model root. The application's
// documents open their imports through here; a test or a batch program gets
// the same bodies and root without a window.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/result.h"

class BODY;
class smpart_manager;

namespace session {

// What an open brings. The caller owns all of it (close_part() lets it go).
struct OpenedPart {
    // The new model root, with its first part; null when the caller asked
    // for none (the bodies then join a root it has).
    smpart_manager* root = nullptr;
    // The file's bodies in millimetres, outside the root: the document
    // shows and saves them beside it.
    std::vector<BODY*> bodies;
    // Millimetres per unit of the file, once its text was restored.
    std::optional<double> import_scale;
};

struct OpenOptions {
    // False: the bodies join a root the caller has already.
    bool make_root = true;
    // Asked while the translator works; answering false stops the import
    // (the result is then cancelled).
    services::ProgressCallback progress;
};

// STEP (".stp", ".step") and IGES (".igs", ".iges") through the translator
// of start_layers(). Other kinds of file are refused here; a model file is
// the application's document to open. On failure nothing is left behind.
services::Result open_part(const std::filesystem::path& path, OpenedPart& opened, const OpenOptions& options = {});

// SAT text (a plain SAT file, or what the translator wrote) restored: every
// body scaled to millimetres by the file's own unit, and a new root when
// asked for. The file model version becomes the current one, since a plain
// SAT file states none.
services::Result read_sat_text(const std::string& text, OpenedPart& opened, const OpenOptions& options = {});

// Deletes the bodies and the root of an open.
void close_part(OpenedPart& opened);

}  // namespace session
