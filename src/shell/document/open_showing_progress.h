#pragma once
// The program's open of a file: the one open below the shell
// (session/open_part.h) with what the user sees while it works. The
// document's own open and the application's open and import share it; the
// caller then hands the result to a document (CPlakenorDoc::take_opened_file).

#include <filesystem>
#include <functional>

#include "platform/services/result.h"
#include "session/open_part.h"

namespace shell {

// Opens path into opened (make_root as session::OpenOptions). Once the file
// passed the check made before reading, accepted runs first (the caller's
// wait cursor, the window an import goes into; answering false stops the
// open, which is then cancelled); a STEP or IGES file then shows a progress
// window with Cancel while the translator works. The progress window is
// gone again when this returns, before any failure is shown.
services::Result open_showing_progress(const std::filesystem::path& path, session::OpenedPart& opened, bool make_root,
                                       const std::function<bool()>& accepted = {});

}  // namespace shell
