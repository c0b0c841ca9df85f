#pragma once
// The pipe chooser as data: its seventeen pictures in button order with the
// kind each opens, and the placing of the picture cells in the scrolling
// panel. Plain C++: no Qt.

#include "dialogs/pipes/pipe_kind_table.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace pipe_dialogs {

// The pictures' folder in the program data.
inline constexpr std::string_view chooser_picture_folder = "Pipe";

struct ChooserPicture {
    std::string_view file;
    // The kind whose dialog the picture opens; none for the pipe through
    // reference points, whose dialog is reached through its own seam.
    std::optional<PipeKindId> kind;
};
const std::array<ChooserPicture, 17>& chooser_pictures();

// A cell of w × h shows its picture loaded at three quarters of that size.
int chooser_bitmap_size(int cell_size);
// How many cells of width w fit in a client width, each with its gap of 4.
int chooser_columns(int client_width, int cell_width);

struct CellPlace {
    int x = 0;
    int y = 0;
};
// Top-left corners of count cells laid out in rows from (4, 4) plus the
// scroll offsets; a row is closed when less than 80 percent of a further
// cell would fit. rows gives the number of rows used.
std::vector<CellPlace> lay_out_chooser_cells(std::size_t count, int cell_width, int cell_height, int client_width,
                                             int x_offset, int y_offset, int& rows);

// The vertical scroll position after a wheel turn: five steps per notch of
// 120, a part of a notch scrolls nothing.
int chooser_wheel_position(int position, int wheel_delta);

}  // namespace pipe_dialogs
