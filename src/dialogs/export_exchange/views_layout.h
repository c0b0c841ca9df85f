#pragma once
// The layout of the Export Views dialog without its window: nine cells
// (row x 3 + column from the top left, 4 the base view), which icon may go
// where, and the side cells' directions recomputed from the base view as
// first-angle or third-angle projections.

#include "export/views/views_drawing.h"

#include <array>

namespace dialogs {

inline constexpr int no_cell = -1;
inline constexpr int first_angle_mark = 10;  // the picture labelled ISO
inline constexpr int third_angle_mark = 11;  // the picture labelled ANSI
inline constexpr int icon_count = 12;

// The eye direction and standard up of icons 0-9 (axis and isometric views).
export_views::AxisView icon_view(int icon);

class ViewsLayout {
public:
    ViewsLayout();

    // Emptying (255) is always allowed; axis views only into the base cell,
    // isometric views only into the corners, projection marks only into the
    // side cells; no icon outside cells 0-8.
    static bool IsAllowed(int cell, int icon);

    // Places the icon when allowed (an axis or isometric view takes its own
    // direction and up) and recomputes the projections; false when refused.
    bool SetCellView(int cell, int icon);
    // The cell's icon; 255 for an empty cell or one outside 0-8.
    int GetCellView(int cell) const;
    const export_views::ViewCell& cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }
    const std::array<export_views::ViewCell, export_views::layout_cells>& cells() const { return cells_; }

    // The base view's up, as stored settings give it (a unit vector).
    void set_base_up(const SPAunit_vector& up);

    // Recomputes every filled side cell from the base view; nothing while
    // the base cell is empty.
    void UpdateProjections();
    // Turns the base view's up a quarter turn about its direction; false
    // while the base cell is empty.
    bool RotateBase();

    // A drag ended: icon came from source (a cell, or no_cell for a strip)
    // and was released over target (a cell or no_cell). Returns the cell
    // whose view to show, or no_cell.
    int Drop(int icon, int source, int target);

private:
    std::array<export_views::ViewCell, export_views::layout_cells> cells_;
};

}  // namespace dialogs
