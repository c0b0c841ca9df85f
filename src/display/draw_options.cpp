/*
 * Gathers the option values for drawing into one plain DrawOptions and builds the material and
 * drawing property objects that carry such values. current_options goes through the installed
 * source, whose base version copies from the options holder on each call. Callers therefore hold a
 * snapshot: a later option change reaches them only when they ask again.
 */
#include "display/draw_options.h"

#include <cstdlib>

#include "options/options_holder.h"
#include "platform/vm/com/class_factory.h"

namespace display {
namespace {
rgb_color to_rgb(const options::RgbColor& c) { return {c.red, c.green, c.blue}; }
}  // namespace

DrawOptions current_options() { return NeighbourSlot<DrawOptionsSource>::get().values(); }

DrawOptions DrawOptionsSource::values()
{
    // Starts with the defaults of the struct, which are returned whole without a holder. A field
    // added to DrawOptions needs its own line below, or it silently keeps its default.
    DrawOptions o;
    // This one check guards the designer options as well as the general ones.
    if (!COptionsHolder::HasGeneral())
        return o;
    const COptionsDesigner& d = COptionsHolder::GetDesigner();
    const COptionsGeneral& g = COptionsHolder::GetGeneral();
    o.offset_from_contour = d.m_dblOffsetFromContour;
    o.extend_beyond_dim_lines = d.m_dblExtendBeyondDimLines;
    o.offset_from_dim_line = d.m_dblOffsetFromDimLine;
    o.dimension_drag_snap = d.m_dblDimensionDragSnap;
    o.dim_line_width = d.m_intDimLineWidth;
    o.text_size = d.m_intTextSize;
    o.dimension_line = to_rgb(d.m_rgbDimensionLine);
    o.dimension_extension_line = to_rgb(d.m_rgbDimensionExtensionLine);
    o.dimension_text = to_rgb(d.m_rgbDimensionText);
    o.grid = d.m_blnGrid;
    o.grid_lines_width = d.m_intGridLinesWidth;
    o.coord_system_size = d.m_intCoordSystemSize;
    o.sketch_plane_size = d.m_dblSketchPlaneSize;
    o.grid_color = to_rgb(d.m_rgbGrid);
    o.sketch_coord_sys = to_rgb(d.m_rgbSktchCoordSys);
    o.snap_points = to_rgb(d.m_rgbSnapPoints);
    o.static_const_line = to_rgb(d.m_rgbStaticConstLine);
    o.dynamic_const_line = to_rgb(d.m_rgbDynamicConstLine);
    o.punch_diameter = d.m_dblPunchDiameter;
    o.line_size = g.GetLineSizeSlider();
    o.point_size = g.GetPointSizeSlider();
    o.widgets = to_rgb(g.GetWidgetsColor());
    o.highlight = to_rgb(g.GetHighlightColor());
    o.transparency = g.GetTransparency();
    o.number_of_sides = g.GetNumberOfSides();
    o.color_model = static_cast<int>(g.GetColorModel());
    o.reference_line_width = g.m_intSliderReferenceDimensionLineWidth;
    o.reference_text_size = g.m_intSliderReferenceDimensionTextSize;
    o.reference_points_size = g.m_intSliderReferenceDimensionPointsSize;
    o.reference_line = to_rgb(g.m_rgbReferenceDimensionLineColor);
    o.reference_text = to_rgb(g.m_rgbReferenceDimensionTextColor);
    o.reference_points = to_rgb(g.m_rgbReferenceDimensionPointsColor);
    return o;
}

// Any int is a valid index: -10 becomes 10, and 10 mod 8 picks entry 2, green. The smallest int
// becomes 2147483648, a multiple of 8, and gives black.
rgb_color model_table_color(int index)
{
    static constexpr rgb_color table[8] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                           {0, 1, 1}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}};
    // Through long long: the absolute value of the smallest int overflows.
    return table[std::llabs(static_cast<long long>(index)) % 8];
}

std::string format_value(double value, bool angle) { return COptionsHolder::FormatValue(value, angle, true); }

InterfacePtr<IVMMaterialProps> make_material(const rgb_color& color, double opacity, int sides)
{
    auto material = vm_try_create_instance<IVMMaterialProps>(CLSID_vm_material_props);
    // Creation can fail and leave the pointer empty, so the setters are skipped and the caller
    // receives the empty pointer to test.
    if (material) {
        material->set_BaseColor(color);
        // The opacity is passed on as it stands, not inverted, so the default argument sets a
        // transparency value of 1.0.
        material->set_Transparency(opacity);
        material->set_NumSides(sides);
    }
    return material;
}

// Follows the same pattern as make_material: an empty result means that the object could not be
// created, and no property was set.
InterfacePtr<IVMDrawingProps> make_drawing_props(int shade_model, double line_width, double point_size)
{
    auto props = vm_try_create_instance<IVMDrawingProps>(CLSID_vm_drawing_props);
    if (props) {
        props->set_ShadeModel(shade_model);
        props->set_LineWidth(line_width);
        props->set_PointSize(point_size);
    }
    return props;
}

}  // namespace display
