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
};

}  // namespace dialogs
