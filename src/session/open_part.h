#pragma once
// The one open of a file the program opens, below the shell: a model file
// (".krv", or a ".sat" that holds a model root) is checked, read and
// returned with the bodies saved beside its root; a plain SAT file is
// restored into bodies scaled to millimetres; a STEP or IGES file goes
// through the translator into SAT text first. The application, its
// documents, the tests and batch programs all open through here and only
// take the result, so a program without windows gets the same root and
// bodies the program shows.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/result.h"
#include "session/file_kind.h"

class BODY;
class smpart_manager;

namespace session {

// What an open brings. The caller owns all of it (close_part() lets it go).
struct OpenedPart {
    // What the file was taken for, by its extension.
    FileKind kind = FileKind::unknown;
    // The model root. A model file brings its own, whatever make_root says
    // (a caller with a root of its own moves its parts over); the other
    // kinds bring a new one, with its first part, when make_root asks for
    // it. Null otherwise.
    smpart_manager* root = nullptr;
    // The file's bodies outside the root: those saved beside a model's root,
    // or those of a SAT, STEP or IGES file in millimetres. The program shows
    // and saves them beside the root.
    std::vector<BODY*> bodies;
    // Millimetres per unit of a plain SAT (or translated) file, once its text
    // was restored; nothing for a model file.
    std::optional<double> import_scale;
    // The check made before a model or SAT file is read refused it (a newer
    // or older model version, a model file without a root, a folder, a file
    // that can not be read): nothing was read, and the result's message is
    // the whole reason. The application shows it as it is, before it makes
    // a window.
    bool refused_by_check = false;
};

struct OpenOptions {
    // False: the bodies (and a model file's parts) join a root the caller
    // has already.
    bool make_root = true;
    // Asked once the file passed the check made before reading (only model
    // and SAT files have one), before anything else is done with it: the
    // program shows its wait cursor here, makes the window an import goes
    // into, and a progress window for a translated file. Answering false
    // stops the open (the result is then cancelled).
    std::function<bool(FileKind)> before_reading;
    // Asked while the translator works; answering false stops the import
    // (the result is then cancelled).
    services::ProgressCallback progress;
};

// Opens a model file (".krv"), a SAT file (".sat": a model when it holds a
// model root, else plain bodies), a STEP file (".stp", ".step") or an IGES
// file (".igs", ".iges") through the translator of start_layers(). A model
// or SAT file is checked first (model_prescan.h) and the file model version
// becomes the one it states; a model written before the current type names
// is read under them. Other kinds of file are refused. On failure nothing
// is left behind.
services::Result open_part(const std::filesystem::path& path, OpenedPart& opened, const OpenOptions& options = {});

// SAT text (a plain SAT file, or what the translator wrote) restored: every
// body scaled to millimetres by the file's own unit, and a new root when
// asked for. The file model version becomes the current one, since a plain
// SAT file states none.
services::Result read_sat_text(const std::string& text, OpenedPart& opened, const OpenOptions& options = {});

// Deletes the bodies and the root of an open.
void close_part(OpenedPart& opened);

}  // namespace session
