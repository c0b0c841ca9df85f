#pragma once
// The running main frame's Measure Tool panel behind the Measure tool's
// panel seam, and the active view's DXF export behind the seams a click of
// the Measure tool's select-origin mode and of the coordinate system tool's
// origin pick run. Each call finds the panel or view
// anew; without a main frame or an active view nothing happens.

#include <functional>

#include "tools/coordinate_system_tool.h"
#include "tools/measure_tool_seams.h"

class CPlakenorView;

namespace shell {

class MeasurePanelOfMainFrame : public MeasurePanel {
public:
    void begin_measuring(IQVLMeasureTool* tool, bool select_origin) override;
    void set_entity(ENTITY* entity) override;
    void refresh() override;
    void set_new_measurement_check(bool checked) override;
    void end_measuring() override;
    void show_part_manager() override;
};

// Also what the coordinate system tool's origin click resumes: the same
// export, which then takes the tool's pending mode and picked origin.
class DxfExportOfActiveView : public ActiveViewDxfExport, public DxfOriginPickClient {
public:
    explicit DxfExportOfActiveView(std::function<CPlakenorView*()> active_view)
        : active_view_(std::move(active_view))
    {
    }
    bool export_dxf() override;
    bool resume_export() override { return export_dxf(); }

private:
    std::function<CPlakenorView*()> active_view_;
};

}  // namespace shell
