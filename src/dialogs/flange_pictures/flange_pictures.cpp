/*
 * Maps picture numbers to images. Buttons and schematics take separate paths: is_button picks the
 * numbers painted straight into a small transparent image, and drawing_of looks up the rest in the
 * tables and returns a Drawing that is painted on white. A number found in neither gives an empty
 * size, a null image or a null pixmap. A new picture must be added to known_pictures as well as to
 * the lookup, unless it is a row of a table that both already read.
 */
#include "dialogs/flange_pictures/flange_pictures.h"

#include <iterator>
#include <optional>

#include "dialogs/flange_pictures/flange_picture_shapes.h"

namespace dialogs::flange_pictures {

namespace {

constexpr QSize schematic_size(120, 80);
constexpr QSize button_size(20, 20);

// The flange length pictures by number: method, from the outside, to the
// outside.
struct LengthPicture {
    int id;
    int method;
    bool from_outside, to_outside;
};
// Measuring along the flange has no rows ending on the outside, since the end face makes no
// difference there.
constexpr LengthPicture length_pictures[] = {
    {376, 0, false, false}, {377, 0, false, true}, {378, 0, true, false}, {379, 0, true, true},
    {380, 1, false, false}, {381, 1, false, true}, {382, 1, true, false}, {373, 1, true, true},
    {374, 2, false, false}, {375, 2, true, false},
};
// Align pictures "Outside", "Inside", "Distance", "Zero"; relief pictures
// "Circular", "Rectangular", "None".
constexpr int align_pictures[] = {387, 386, 388, 385};
// In this table and the one above, the position is the method passed to the drawing function, so
// the order matters, and the loops in drawing_of must match the lengths.
constexpr int relief_pictures[] = {391, 389, 390};

bool is_button(int id) { return id == flip_position_button || id == flip_bend_button || id == undo_button; }

std::optional<Drawing> drawing_of(int id)
{
    for (const LengthPicture& p : length_pictures)
        if (p.id == id)
            return flange_length(p.method, p.from_outside, p.to_outside);
    for (int method = 0; method < 4; ++method)
        if (align_pictures[method] == id)
            return flange_align(method);
    for (int method = 0; method < 3; ++method)
        if (relief_pictures[method] == id)
            return flange_relief(method);
    if (id == sketch_origins)
        return sketch_origin_points();
    return std::nullopt;
}

}  // namespace

const std::vector<int>& known_pictures()
{
    // Built on the first call and kept, so the returned reference stays valid and later calls cost
    // nothing.
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const LengthPicture& p : length_pictures)
            all.push_back(p.id);
        all.insert(all.end(), std::begin(align_pictures), std::end(align_pictures));
        all.insert(all.end(), std::begin(relief_pictures), std::end(relief_pictures));
        all.insert(all.end(), {sketch_origins, flip_position_button, flip_bend_button, undo_button});
        return all;
    }();
    return ids;
}

QSize picture_size(int id)
{
    if (is_button(id))
        return button_size;
    // The drawing is built only to learn whether the number is known.
    return drawing_of(id) ? schematic_size : QSize();
}

QImage picture_image(int id)
{
    if (is_button(id)) {
        QImage image(button_size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it must be filled before painting.
        image.fill(Qt::transparent);
        if (id == flip_position_button)
            paint_flip_position(image);
        else if (id == flip_bend_button)
            paint_flip_bend(image);
        else
            paint_undo(image);
        return image;
    }
    const std::optional<Drawing> drawing = drawing_of(id);
    if (!drawing)
        return {};
    QImage image(schematic_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    paint(*drawing, image);
    return image;
}

QPixmap picture_pixmap(int id)
{
    const QImage image = picture_image(id);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

}  // namespace dialogs::flange_pictures
