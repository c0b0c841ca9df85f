/*
 * Keeps one punch tool library and loads it on the first request made while a model root is
 * active. open_punch_tool_libraries goes through get_punch_tool_library, so it loads on demand
 * too.
 */
#include "session/punch_tool_library_of_layers.h"

#include "model/framework/active_model_root.h"
#include "punch/punch_tool_library.h"

namespace session {

PunchToolLibraryOfLayers::PunchToolLibraryOfLayers() = default;

// Defined here, where the library's type is complete, as the unique_ptr needs for deleting it.
PunchToolLibraryOfLayers::~PunchToolLibraryOfLayers() = default;

punch::punch_tool_library* PunchToolLibraryOfLayers::get_punch_tool_library()
{
    // Tested before the stored library, so without a root the answer is null even after loading;
    // the library itself is kept.
    if (find_active_model_root() == nullptr)
        return nullptr;
    if (!library_) {
        library_ = std::make_unique<punch::punch_tool_library>();
        // A missing file gives an empty library, as a document's is.
        (void)library_->read_punch_tool_library();
    }
    return library_.get();
}

std::vector<punch::punch_tool_library*> PunchToolLibraryOfLayers::open_punch_tool_libraries()
{
    punch::punch_tool_library* library = get_punch_tool_library();
    if (library == nullptr)
        return {};
    return {library};
}

void PunchToolLibraryOfLayers::forget() { library_.reset(); }

}  // namespace session
