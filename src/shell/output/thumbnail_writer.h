#pragma once
// SaveThumbnail: the picture of a view written beside its document. The view
// is drawn with the thumbnail option set (or the tool pictures' set), cut to
// its drawn content, reduced to the wanted size and written as a grey 8-bit
// bitmap. A picture that cannot be drawn or written is skipped silently:
// the model file is saved already.

#include <filesystem>
#include <functional>
#include <optional>

#include "shell/output/thumbnail_image.h"

class QImage;

namespace shell {

struct ThumbnailRequest {
    std::filesystem::path document;  // the picture goes to thumbnail_path_for(document)
    int width = 200;
    int height = 150;
    double text_factor = 1.0;  // the reference-dimension text size is scaled by it while drawing
    bool grey = false;         // middle tones become one grey
    bool tools = false;        // the tool pictures' option set instead of the thumbnails'
};

// Draws the view at its own size; nothing when it cannot be drawn.
using ViewRenderer = std::function<std::optional<RgbImage>()>;

// True when the picture was written.
bool SaveThumbnail(const ThumbnailRequest& request, const ViewRenderer& render);

// A tool picture for the press-brake tool builders: the view zoomed by 0.65
// (zoom_camera) and drawn with the tool pictures' set, then written as a
// grey thumbnail of the fitted size, its text scaled by the box height over
// the fitted height. The camera stays zoomed.
bool SaveToolBitmap(const std::filesystem::path& path, int width, int height, const ViewRenderer& render,
                    const std::function<void(double factor)>& zoom_camera);

// The picture steps alone, on a rendered view.
std::optional<PalettePicture> make_thumbnail_picture(const RgbImage& rendered, PictureSize wanted, bool grey);

RgbImage rgb_image_from(const QImage& image);

}  // namespace shell
