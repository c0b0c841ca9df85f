/*
 * Wraps a view's off-screen rendering in a callback that the writer runs after choosing its
 * drawing options. The save hook looks up the active view at each call, so the thumbnail follows
 * window changes.
 */
#include "shell/output/thumbnail_view.h"

#include <QImage>

#include "shell/view/document_view.h"

namespace shell {

bool SaveThumbnail(CPlakenorView& view, const ThumbnailRequest& request)
{
    const QSize size = view.size().isEmpty() ? QSize(640, 480) : view.size();
    return SaveThumbnail(request, [&view, size]() -> std::optional<RgbImage> {
        QImage image;
        if (!view.render_image(size, image))
            return std::nullopt;
        return rgb_image_from(image);
    });
}

SavedDocumentPicture thumbnails_of_active_view(std::function<CPlakenorView*()> active_view)
{
    return [active_view = std::move(active_view)](const CPlakenorDoc& document, const std::filesystem::path& path) {
        CPlakenorView* view = active_view ? active_view() : nullptr;
        // Another document's view is skipped; its picture would land beside the wrong file.
        if (view == nullptr || &view->document() != &document)
            return;
        ThumbnailRequest request;
        request.document = path;
        SaveThumbnail(*view, request);
    };
}

}  // namespace shell
