// Writes the pipe dialogs' pictures into a folder (the program data's
// "PipeDialogs"), named by their bitmap ids:
//   pipe_picture_generator <folder>
// Rerun it after a change of the drawings or of the picture layout and commit
// the pictures it writes.

#include "dialogs/pipes/pipe_picture_layout.h"
#include "pipe_picture_drawing.h"

#include <QGuiApplication>

#include <cstdio>
#include <filesystem>

namespace {

bool write(const QImage& image, const std::filesystem::path& folder, int bitmap_id) {
    const std::filesystem::path file = folder / std::filesystem::path(pipe_dialogs::pipe_picture_file(bitmap_id)).filename();
    if (image.save(QString::fromStdString(file.string()), "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    bool written = true;
    for (const pipe_dialogs::PipeKind& kind : pipe_dialogs::pipe_kinds())
        written = write(pipe_pictures::draw_main_picture(kind.id), folder, kind.main_bitmap) && written;
    written = write(pipe_pictures::draw_wall_section(), folder, pipe_dialogs::wall_section_bitmap) && written;
    for (int bitmap : {pipe_dialogs::split_ring_bitmap, pipe_dialogs::split_rectangle_bitmap})
        written = write(pipe_pictures::draw_split_picture(bitmap), folder, bitmap) && written;
    for (int form = 0; form < 3; ++form)
        written = write(pipe_pictures::draw_link_form(form), folder, pipe_dialogs::link_form_bitmap(form)) && written;
    return written ? 0 : 1;
}
