#pragma once
// The dimension system tool (ToolId 7), the companion of the Dimension
// System panel: while the panel's "Select >>" is on, a click on a feature's
// editable dimension makes it the parameter the panel's dimension system
// drives; "Add Dimension System" places a new dimension system on the
// corners of the first flat of the part.

#include <cstddef>
#include <optional>
#include <string>

#include "tools/tool.h"

class smpart;

namespace dimensions {
class dimension_system3d;
}

// Which of a blank's vertices (by listing order) give the new system's
// origin, measure point, X-axis end and Y-axis end; none when the blank
// has too few corners to frame a system.
struct DimensionSystemCorners {
    std::size_t origin = 0, measure_point = 2, x_axis_end = 1, y_axis_end = 3;
};
std::optional<DimensionSystemCorners> dimension_system_corners(std::size_t vertex_count);

class vm_qvl_dimension_system_tool : public vm_qvl_tool {
public:
    // Arrow with a small axis cross.
    static constexpr int cursor_id = 187;
    static constexpr int add_dimension_system_command = 32999;

    void Activate() override;
    void Deactivate() override;
    bool OnClick(ToolPoint point) override;
    bool OnCommand(int id) override;
    int GetCursor() override { return cursor_id; }
    bool AddContextMenuItems(ToolPoint point, std::vector<ContextMenuItem>& menu) override;

    // Places a dimension system on the corners of the part's first flat in
    // one undo step; null, saying why, when it cannot.
    dimensions::dimension_system3d* add_DimensionSystem(smpart* part);
};
