#pragma once

// The punch tool library of a program without windows: one library, read
// from the unit system's library file when it is first asked for, that
// serves whichever model root is active (session::ActiveModelRoot), as a
// document's own library serves the application's active document. With no
// active model root there is none. A formed punch finds its tool, and the
// tool's cached formed body, in it.

#include <memory>
#include <vector>

#include "punch/active_punch_tool_library.h"

namespace session {

class PunchToolLibraryOfLayers final : public punch::ActivePunchToolLibrary {
public:
    PunchToolLibraryOfLayers();
    ~PunchToolLibraryOfLayers() override;

    // Null while no model root is active.
    punch::punch_tool_library* get_punch_tool_library() override;
    // The one library, once a model root is active.
    std::vector<punch::punch_tool_library*> open_punch_tool_libraries() override;
    // Lets the library go with its tools and their formed bodies; the next
    // question reads the file again. The layers' stop calls it while the
    // kernel still runs.
    void forget();

private:
    std::unique_ptr<punch::punch_tool_library> library_;
};

}  // namespace session
