// Writes the pipe pictures into the program data folder: the dialogs'
// pictures into "PipeDialogs", named by their bitmap ids, and the chooser's
// into "Pipe", under the chooser's file names:
//   pipe_picture_generator <data folder>
// Rerun it after a change of the drawings or of the picture layout and commit
// the pictures it writes.

#include "dialogs/pipes/pipe_chooser_layout.h"
#include "dialogs/pipes/pipe_picture_layout.h"
#include "pipe_picture_drawing.h"

#include <QGuiApplication>

#include <cstdio>
#include <filesystem>

namespace {

bool write(const QImage& image, const std::filesystem::path& file, const char* format)
{
    if (image.save(QString::fromStdString(file.string()), format))
        return true;
    std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
    return false;
}

bool write(const QImage& image, const std::filesystem::path& data, int bitmap_id)
{
    return write(image, data / pipe_dialogs::pipe_picture_file(bitmap_id), "PNG");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder / "PipeDialogs");
    std::filesystem::create_directories(folder / pipe_dialogs::chooser_picture_folder);
    bool written = true;
    for (const pipe_dialogs::ChooserPicture& picture : pipe_dialogs::chooser_pictures())
        written = write(pipe_pictures::draw_chooser_picture(picture.kind),
                        folder / pipe_dialogs::chooser_picture_folder / picture.file, "BMP") &&
                  written;
    for (const pipe_dialogs::PipeKind& kind : pipe_dialogs::pipe_kinds())
        written = write(pipe_pictures::draw_main_picture(kind.id), folder, kind.main_bitmap) && written;
    written = write(pipe_pictures::draw_wall_section(), folder, pipe_dialogs::wall_section_bitmap) && written;
    for (int bitmap : {pipe_dialogs::split_ring_bitmap, pipe_dialogs::split_rectangle_bitmap})
        written = write(pipe_pictures::draw_split_picture(bitmap), folder, bitmap) && written;
    for (int form = 0; form < 3; ++form)
        written = write(pipe_pictures::draw_link_form(form), folder, pipe_dialogs::link_form_bitmap(form)) && written;
    written = write(pipe_pictures::draw_apply_count(), folder, pipe_dialogs::apply_count_bitmap) && written;
    return written ? 0 : 1;
}
