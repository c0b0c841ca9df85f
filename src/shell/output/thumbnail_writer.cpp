/*
 * Turns a rendered view into a small palette picture on disk. The renderer is called under
 * temporary drawing options, then the result is cropped to its content, fitted, resampled and
 * reduced to a palette; an empty rendering or picture makes the save return false. The tool
 * variant renders twice: once to measure the content, then again through the thumbnail path with
 * the size it found.
 */
#include "shell/output/thumbnail_writer.h"

#include <QImage>

#include "options/options_holder.h"
#include "shell/output/print_option_set.h"
#include "shell/output/thumbnail_file.h"

namespace shell {
namespace {

// Scales the reference-dimension text size while the picture is drawn.
class ScopedTextSize {
public:
    explicit ScopedTextSize(double factor)
    {
        if (!COptionsHolder::HasGeneral())
            return;
        int& size = COptionsHolder::GetGeneral().m_intSliderReferenceDimensionTextSize;
        // Stays empty when there are no general options, which tells the destructor that nothing
        // was changed.
        previous_ = size;
        size = int(size * factor);
    }
    ~ScopedTextSize()
    {
        if (previous_ && COptionsHolder::HasGeneral())
            COptionsHolder::GetGeneral().m_intSliderReferenceDimensionTextSize = *previous_;
    }
    ScopedTextSize(const ScopedTextSize&) = delete;
    ScopedTextSize& operator=(const ScopedTextSize&) = delete;

private:
    std::optional<int> previous_;
};

}  // namespace

std::optional<PalettePicture> make_thumbnail_picture(const RgbImage& rendered, PictureSize wanted, bool grey)
{
    const ContentBox box = FindContentBox(rendered);
    const PictureSize fitted = fit_size_to_box(box, wanted);
    const std::optional<RgbImage> reduced =
        ResampleBitmap(copy_content_box(rendered, box), fitted.width, fitted.height);
    if (!reduced)
        return std::nullopt;
    return make_grey_palette_picture(*reduced, grey);
}

bool SaveThumbnail(const ThumbnailRequest& request, const ViewRenderer& render)
{
    std::optional<RgbImage> rendered;
    {
        // Destructors run in reverse order, so the text size is put back before option_set ends,
        // and both are gone before the picture is processed and written.
        const ScopedOutputOptionSet option_set(request.tools ? OutputOptionSet::tool_pictures
                                                             : OutputOptionSet::thumbnail);
        const ScopedTextSize text_size(request.text_factor);
        if (render)
            rendered = render();
    }
    if (!rendered)
        return false;
    const std::optional<PalettePicture> picture =
        make_thumbnail_picture(*rendered, {request.width, request.height}, request.grey);
    return picture && write_thumbnail_file(thumbnail_path_for(request.document), *picture);
}

bool SaveToolBitmap(const std::filesystem::path& path, int width, int height, const ViewRenderer& render,
                    const std::function<void(double factor)>& zoom_camera)
{
    std::optional<RgbImage> rendered;
    {
        const ScopedOutputOptionSet option_set(OutputOptionSet::tool_pictures);
        if (zoom_camera)
            zoom_camera(0.65);
        if (render)
            rendered = render();
    }
    if (!rendered)
        return false;
    const ContentBox box = FindContentBox(*rendered);
    const PictureSize fitted = fit_size_to_box(box, {width, height});
    // Guards the division by the fitted height below.
    if (fitted.width <= 0 || fitted.height <= 0)
        return false;
    ThumbnailRequest request;
    request.document = path;
    request.width = fitted.width;
    request.height = fitted.height;
    // The inner cast keeps the whole part of the ratio: a box 500 high fitted to 150 gives 3.33,
    // hence a factor of 3.0.
    request.text_factor = double(int(double(box.height()) / fitted.height));
    request.grey = true;
    request.tools = true;
    return SaveThumbnail(request, render);
}

RgbImage rgb_image_from(const QImage& image)
{
    // The cast to QRgb below needs 32-bit pixels. The mask then drops the top byte, so 0xFF102030
    // is stored as 0x102030, row after row from the top.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    RgbImage result(rgb.width(), rgb.height(), white_pixel);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            result.pixels[std::size_t(y) * rgb.width() + x] = line[x] & 0xFFFFFF;
    }
    return result;
}

}  // namespace shell
