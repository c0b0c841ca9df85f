#pragma once
// The running main frame's Measure Tool panel behind the Measure tool's
// panel seam, and the active view's DXF export behind the seam a click of
// the tool's select-origin mode runs. Each call finds the panel or view
// anew; without a main frame or an active view nothing happens.

#include <functional>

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

class DxfExportOfActiveView : public ActiveViewDxfExport {
public:
    explicit DxfExportOfActiveView(std::function<CPlakenorView*()> active_view)
        : active_view_(std::move(active_view))
    {
    }
    bool export_dxf() override;

private:
    std::function<CPlakenorView*()> active_view_;
};

}  // namespace shell
