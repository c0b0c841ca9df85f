#include "shell/frame/frame_panels.h"

#include <array>

namespace shell {
namespace {

// Stacked as the frame has always docked them: each below the one before,
// the Sketch Variables panel moved below Bend, Measure below Sketch Plane
// and the Part Manager, the only one shown at first, at the bottom.
const std::array<PanelKind, variables_bar_count> dock_order{{
    {bar_fillet, "Fillet Variables", "FilletVariablesBar"},
    {bar_chamfer, "Chamfer Variables", "ChamferVariablesBar"},
    {bar_punch_variables, "Punch Variables", "PunchVariablesBar"},
    {bar_punch, "Punch Variables", "PunchBar"},
    {bar_sketch_plane, "Sketch Plane", "SketchPlaneBar"},
    {bar_measure, "Measure Tool", "MeasureBar"},
    {bar_bend, "Bend", "BendVariablesBar"},
    {bar_sketch_variables, "Sketch Variables", "SketchVariablesBar"},
    {bar_dimension_system, "Dimension System", "DimensionSystemBar"},
    {bar_relief, "Relief", "ReliefBar"},
    {bar_circular_pattern, "Circular Pattern", "CircularPatternBar"},
    {bar_rectangular_pattern, "Rectangular Pattern", "RectangularPatternBar"},
    {bar_sketch_plane_definition, "Sketch Plane Definition", "SketchPlaneDefinitionBar"},
    // Named for what it shows; the tree's own caption replaces it once the
    // tree is built.
    {bar_part_manager, "Part Manager", "PartManager"},
}};

}  // namespace

std::span<const PanelKind> panel_kinds_in_dock_order() { return dock_order; }

const PanelKind& panel_kind(VariablesBarIndex index)
{
    for (const PanelKind& kind : dock_order)
        if (kind.index == index)
            return kind;
    return dock_order.back();
}

}  // namespace shell
