#pragma once
// What the Measure tool needs of the windows above it: the Measure Tool
// panel, which shows its readouts, and the active view's DXF export, which
// a click runs while the tool picks an origin for it. Until the application
// installs them through NeighbourSlot the panel is absent (its calls do
// nothing) and the export is not available (the click says so).

#include "platform/services/neighbour_slot.h"

class ENTITY;
class IQVLMeasureTool;

class MeasurePanel {
public:
    virtual ~MeasurePanel() = default;
    // Shows the panel (the main frame's panel 8) for tool: "New measurement"
    // checked, its controls disabled while the tool picks an export origin,
    // and hiding it switches the tool off.
    virtual void begin_measuring(IQVLMeasureTool* /*tool*/, bool /*select_origin*/) {}
    // The entity whose kind and size the panel describes (null none); the
    // readouts are loaded again.
    virtual void set_entity(ENTITY* /*entity*/) {}
    // Loads the readouts from the tool again.
    virtual void refresh() {}
    virtual void set_new_measurement_check(bool /*checked*/) {}
    // The tool is done: hiding no longer switches it off, the panel shows
    // no entity and is hidden.
    virtual void end_measuring() {}
    // The Part Manager panel (panel 1) comes back.
    virtual void show_part_manager() {}
};

class ActiveViewDxfExport {
public:
    virtual ~ActiveViewDxfExport() = default;
    // Runs the active view's DXF export; false when it cannot run.
    virtual bool export_dxf() { return false; }
};

inline MeasurePanel& measure_panel() { return NeighbourSlot<MeasurePanel>::get(); }
inline ActiveViewDxfExport& active_view_dxf_export() { return NeighbourSlot<ActiveViewDxfExport>::get(); }
