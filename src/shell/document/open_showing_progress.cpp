/*
 * Wraps session::open_part with callbacks that ask the caller and then show progress. The window
 * lives in a local optional that both callbacks share by reference, so it closes on return.
 */
#include "shell/document/open_showing_progress.h"

#include <optional>
#include <string>

#include "dialogs/controls/translator_progress.h"
#include "shell/frame/main_frame.h"

namespace shell {

services::Result open_showing_progress(const std::filesystem::path& path, session::OpenedPart& opened, bool make_root,
                                       const std::function<bool()>& accepted)
{
    std::optional<dialogs::TranslatorProgress> progress;
    session::OpenOptions how;
    how.make_root = make_root;
    how.before_reading = [&](session::FileKind kind) {
        // An empty accepted counts as yes. Asking comes first, so a refusal shows no progress
        // window.
        if (accepted && !accepted())
            return false;
        if (session::goes_through_translator(kind))
            progress.emplace(get_main_frame(), "Importing " + path.filename().string() + " ...");
        return true;
    };
    how.progress = [&progress](const services::ProgressStep&) { return !progress || progress->keep_going(); };
    return session::open_part(path, opened, how);
}

}  // namespace shell
