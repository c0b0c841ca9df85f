#pragma once
// The thumbnail of a document window: what the window shows, drawn off-screen
// at the window's size and written beside the saved document.

#include <filesystem>
#include <functional>

#include "shell/output/thumbnail_hook.h"
#include "shell/output/thumbnail_writer.h"

class CPlakenorView;

namespace shell {

// SaveThumbnail over the view's own picture (the view's size, or 640 x 480
// while it has none on screen).
bool SaveThumbnail(CPlakenorView& view, const ThumbnailRequest& request);

// The writer the document calls after each save: the picture of the active
// window (200 x 150, text factor 1, no grey, the thumbnail option set), when
// that window shows the saved document.
SavedDocumentPicture thumbnails_of_active_view(std::function<CPlakenorView*()> active_view);

}  // namespace shell
