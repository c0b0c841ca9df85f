/*
 * Holds the chooser's picture table and does the arithmetic for its grid and wheel scrolling, so
 * that the panel only has to apply the results.
 */
#include "dialogs/pipes/pipe_chooser_layout.h"

namespace pipe_dialogs {

const std::array<ChooserPicture, 17>& chooser_pictures()
{
    static const std::array<ChooserPicture, 17> pictures{{
        {"slant_cut.bmp", PipeKindId::No05},
        {"cone.bmp", PipeKindId::No02},
        {"circle_circle.bmp", PipeKindId::CirCir},
        {"button_combi_cone.bmp", PipeKindId::ConeCylinder},
        {"T_cylind.bmp", PipeKindId::No04},
        {"T_cone.bmp", PipeKindId::No03},
        {"byx.bmp", PipeKindId::No01},
        {"Y_pipe.bmp", PipeKindId::No11},
        {"curved.bmp", PipeKindId::No07},
        {"S_pipe.bmp", PipeKindId::No06},
        {"3Dpipe.bmp", std::nullopt},
        {"saddle.bmp", PipeKindId::No12},
        {"tr_r_re.bmp", PipeKindId::No09},
        {"tr_class.bmp", PipeKindId::No08},
        {"tr_slan.bmp", PipeKindId::No10},
        {"rectangle_rectangle.bmp", PipeKindId::RecRec},
        {"Spiral_button.bmp", PipeKindId::Spiral},
    }};
    return pictures;
}

int chooser_bitmap_size(int cell_size) { return static_cast<int>(static_cast<long>(cell_size * 0.75)); }

int chooser_columns(int client_width, int cell_width) { return client_width / (cell_width + 4); }

std::vector<CellPlace> lay_out_chooser_cells(std::size_t count, int cell_width, int cell_height, int client_width,
                                             int x_offset, int y_offset, int& rows)
{
    std::vector<CellPlace> places;
    places.reserve(count);
    rows = 0;
    int x = 0;
    int y = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Counted at a row's first cell, so a full last row adds no empty one and a count of 0
        // gives 0 rows.
        if (x == 0)
            ++rows;
        places.push_back({x_offset + x + 4, y_offset + y + 4});
        x += cell_width + 4;
        // At a client width of 463 and cells of 107, the third cell leaves 463 - 333 = 130, above
        // 88.8, and the fourth leaves 19, which closes the row. At 430 a fourth cell still goes
        // in, partly cut off, though chooser_columns gives 3.
        if ((cell_width + 4) * 0.8 > client_width - x) {
            y += cell_height + 4;
            x = 0;
        }
    }
    return places;
}

int chooser_wheel_position(int position, int wheel_delta) { return position - (wheel_delta / 120) * 5; }

}  // namespace pipe_dialogs
