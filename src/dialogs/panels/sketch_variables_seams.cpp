/*
 * Passes the calls that the sketch tool and the sketch make on their interfaces straight to one
 * panel, which is held by reference and so has to outlive this object. Calls that name no sketch
 * act on whichever one the panel shows, while the two that carry a sketch compare it with the
 * shown one first.
 */
#include "dialogs/panels/sketch_variables_seams.h"

#include "dialogs/panels/sketch_variables_bar.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_vertex_dimensions.h"

namespace dialogs {

SketchVariablesSeams::SketchVariablesSeams(CSketchVariablesBar& panel, std::function<void()> shown)
    : panel_(panel), shown_(std::move(shown))
{
}

void SketchVariablesSeams::show()
{
    // An empty std::function would throw when called.
    if (shown_)
        shown_();
}
void SketchVariablesSeams::set_sketch(sketch_feature* sketch) { panel_.SetSketch(sketch); }
sketch_feature* SketchVariablesSeams::shown_sketch() { return panel_.GetSketch(); }
void SketchVariablesSeams::clear_grid() { panel_.ClearGrid(); }
void SketchVariablesSeams::refresh_grid() { panel_.RefreshGrid(); }
void SketchVariablesSeams::fill_grid() { panel_.FillGrid(); }
bool SketchVariablesSeams::is_ortho() { return panel_.IsOrtho(); }
bool SketchVariablesSeams::is_vertex_pick() { return panel_.IsVertexPick(); }
bool SketchVariablesSeams::is_origin_pick() { return panel_.IsOriginPick(); }
void SketchVariablesSeams::set_vertex_pick(bool on) { panel_.SetVertexPick(on); }
void SketchVariablesSeams::set_origin_pick(bool on) { panel_.SetOriginPick(on); }
void SketchVariablesSeams::enable_vertex_pick(bool on) { panel_.EnableVertexPick(on); }
void SketchVariablesSeams::enable_origin_pick(bool on) { panel_.EnableOriginPick(on); }

void SketchVariablesSeams::take_vertex_dimensions(sketch_feature& sketch, sketch_vertex_dimensions* dimensions)
{
    // Selecting another vertex of the sketch already shown skips SetSketch.
    if (panel_.GetSketch() != &sketch)
        panel_.SetSketch(&sketch);
    // Null dimensions clear the selection, with -1 as the index for no vertex.
    panel_.SetVertexDimensions(dimensions, dimensions == nullptr ? -1 : dimensions->get_VertexIndex());
}

void SketchVariablesSeams::fill_grid(sketch_feature& sketch)
{
    // A sketch that is not on show leaves the table alone.
    if (panel_.GetSketch() == &sketch)
        panel_.FillGrid();
}

}  // namespace dialogs
