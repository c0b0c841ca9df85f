#pragma once
// What the Export DXF dialog shows in the 2D view while it is open: the
// flat patterns from the top with the export's bounding box and its bend
// lines (extended to the box when asked) drawn over them. The view
// implements the host; without one the dialog previews nothing.

#include "platform/kernel/math/spa_position.h"

#include <utility>
#include <vector>

namespace dialogs {

struct ExportDxfPreviewLines {
    std::vector<std::pair<SPAposition, SPAposition>> box;         // the four sides, when the box is included
    std::vector<std::pair<SPAposition, SPAposition>> bend_lines;  // as the export draws them
};

// The placement aids the view draws over the patterns while the dialog is
// open, in model space: the marker of the origin the ordinate dimensions
// and the punch table measure from, the outline of the exported area (the
// bounding box) and the bend lines that run across it from side to side.
struct ExportDxfViewAids {
    bool shown = false;  // the dialog is open and previews in the view
    bool origin_marker = false;
    double origin_marker_size = 0.0;
    bool has_origin = false;
    SPAposition origin;
    bool outline = false;
    std::vector<SPAposition> outline_corners;  // in order around the box
    bool connection_lines = false;
    // Point i of the first list is joined to point i of the second.
    std::vector<SPAposition> connection_starts, connection_ends;
};

class ExportDxfPreviewHost {
public:
    virtual ~ExportDxfPreviewHost() = default;
    // Remembers the camera, turns the view to the top and fits it.
    virtual void begin() = 0;
    // Replaces what is drawn over the view.
    virtual void show(const ExportDxfPreviewLines& lines) = 0;
    // Removes the drawing; with restore_camera the camera goes back to where
    // begin found it (not after an origin pick, which needs the top view).
    virtual void end(bool restore_camera) = 0;
    // Draws the view again after a change of what the aids show.
    virtual void redraw() {}
};

}  // namespace dialogs
