/*
 * Lets the display objects read sketch entities through the source interfaces, turning kernel
 * positions and transforms into the display's vectors and matrices. The sketch_plane_source family
 * is the way in: it prefers an interface the owner itself implements and otherwise builds a reader
 * in the caller's optional. The plane, line and vertex readers keep a reference and ask the entity
 * on each call, while the feature reader copies the outline once. The returned pointer therefore
 * holds only while both the owner and that optional live.
 */
#include "display/sketch_owner_sources.h"

#include "platform/vm/math/spa_convert.h"
#include "model/objects/flat_object.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/snap_point.h"

namespace display {

vm_mat4 SketchPlaneReader::placement_transform() const { return vm_from_spa(plane_.get_PlacementTransform()); }
vm_mat4 SketchPlaneReader::coordinate_transform() const { return vm_from_spa(plane_.get_CoordinateTransform()); }
bool SketchPlaneReader::grid_on() const { return plane_.get_GridOn(); }

// Reduces the extent box to its x and y ranges in the plane; the z range is dropped.
void SketchPlaneReader::display_box(double& x_start, double& x_end, double& y_start, double& y_end) const
{
    const SPAbox box = plane_.get_ExtentBox();
    x_start = box.low().x();
    x_end = box.high().x();
    y_start = box.low().y();
    y_end = box.high().y();
}

double SketchPlaneReader::grid_spacing_x() const { return plane_.get_GridSpacingX(); }
double SketchPlaneReader::grid_spacing_y() const { return plane_.get_GridSpacingY(); }

// Gives one view for each snap point, in the plane's order, including points that have no
// position.
std::vector<SnapPointView> SketchPlaneReader::snap_points() const
{
    std::vector<SnapPointView> views;
    for (const snap_point* s : plane_.get_SnapPoints()) {
        SnapPointView view;
        view.snap_type = static_cast<unsigned>(s->get_SnapType());
        view.highlighted = s->get_ShowDisplayObjects();
        SPAposition p;
        // The position is converted only when the point reports one. Otherwise local_position
        // stays at its default, so callers have to test has_position before using it.
        view.has_position = s->get_LocalPosition(p);
        if (view.has_position)
            view.local_position = vm_from_spa(p);
        views.push_back(view);
    }
    return views;
}

vm_vec3 ConstructionLineReader::start_position() const { return vm_from_spa(line_.get_StartPosition()); }
vm_vec3 ConstructionLineReader::end_position() const { return vm_from_spa(line_.get_EndPosition()); }
vm_vec3 ConstructionLineReader::visible_start() const { return vm_from_spa(line_.get_VisibleStart()); }
vm_vec3 ConstructionLineReader::visible_end() const { return vm_from_spa(line_.get_VisibleEnd()); }
ENTITY* ConstructionLineReader::sketch_plane() const { return line_.get_SketchPlane(); }

bool ConstructionLineReader::is_dynamic() const
{
    // Offset and angular lines move with what they measure from.
    return dynamic_cast<const offset_line*>(&line_) != nullptr || dynamic_cast<const angular_line*>(&line_) != nullptr;
}

// The owner's own interface is tried first, and reader is then left untouched. A null owner fails
// both casts and gives null. Building a reader replaces what the optional held, so a pointer from
// an earlier call with the same optional is no longer valid.
const SketchPlaneSource* sketch_plane_source(const ENTITY* owner, std::optional<SketchPlaneReader>& reader)
{
    if (const auto* own = dynamic_cast<const SketchPlaneSource*>(owner))
        return own;
    if (const auto* plane = dynamic_cast<const sketch_plane*>(owner))
        return &reader.emplace(*plane);
    return nullptr;
}

// Follows the same order as sketch_plane_source; offset and angular lines are served too, and
// is_dynamic tells them apart afterwards.
const ConstructionLineSource* construction_line_source(const ENTITY* owner,
                                                       std::optional<ConstructionLineReader>& reader)
{
    if (const auto* own = dynamic_cast<const ConstructionLineSource*>(owner))
        return own;
    if (const auto* line = dynamic_cast<const construction_line*>(owner))
        return &reader.emplace(*line);
    return nullptr;
}

namespace {

// A missing sketch or flat object gives the default transform, the identity, so flat and model
// coordinates then coincide.
SPAtransf reference_to_model_of(const sketch_feature* sketch)
{
    const flat_object* flat = sketch != nullptr ? sketch->get_FlatObject() : nullptr;
    return flat != nullptr ? flat->get_ReferenceToModelTransf() : SPAtransf();
}

// The x, y and z axes a transform turns the unit axes into.
std::array<vm_vec3, 3> axes_of(const SPAtransf& t)
{
    // Vectors are used rather than positions, so the translation of the transform drops out and
    // only its effect on directions remains.
    return {vm_from_spa(SPAvector(1.0, 0.0, 0.0) * t), vm_from_spa(SPAvector(0.0, 1.0, 0.0) * t),
            vm_from_spa(SPAvector(0.0, 0.0, 1.0) * t)};
}

}  // namespace

// Everything is copied here because the accessors hand out spans, which need storage that lives as
// long as the reader. Later changes to the sketch are not seen by a reader already made.
SketchFeatureReader::SketchFeatureReader(const sketch_feature& sketch)
    : reference_to_model_(vm_from_spa(reference_to_model_of(&sketch)))
{
    for (const SPAposition& p : sketch.get_DisplayPoints())
        flat_.push_back(vm_from_spa(p));
    for (const SPAposition& p : sketch.get_DisplayPoints3D())
        model_.push_back(vm_from_spa(p));
    // The views are in vertex order, so their index is the vertex number given to get_Radius.
    for (int i = 0; i < sketch.get_VertexCount(); ++i)
        vertices_.push_back(SketchVertexView{sketch.get_Radius(i)});
}

bool SketchVertexReader::shown() const { return dimensions_.get_Selected(); }

// The axes come from the flat object's model transform; without a sketch or a flat object they are
// the unit axes.
std::array<vm_vec3, 3> SketchVertexReader::model_frame() const
{
    const sketch_feature* sketch = dimensions_.get_Sketch();
    const flat_object* flat = sketch != nullptr ? sketch->get_FlatObject() : nullptr;
    return axes_of(flat != nullptr ? flat->get_ModelTransf() : SPAtransf());
}

// Differs from model_frame in using the flat object's reference transform, with the same fallback
// to the unit axes.
std::array<vm_vec3, 3> SketchVertexReader::flat_frame() const
{
    const sketch_feature* sketch = dimensions_.get_Sketch();
    const flat_object* flat = sketch != nullptr ? sketch->get_FlatObject() : nullptr;
    return axes_of(flat != nullptr ? flat->get_ReferenceTransf() : SPAtransf());
}

vm_mat4 SketchVertexReader::reference_to_model() const
{
    return vm_from_spa(reference_to_model_of(dimensions_.get_Sketch()));
}

// The reader copies the whole profile when it is built, so a call on a plain sketch feature costs
// more than one on a plane or line.
const SketchSource* sketch_source(const ENTITY* owner, std::optional<SketchFeatureReader>& reader)
{
    if (const auto* own = dynamic_cast<const SketchSource*>(owner))
        return own;
    if (const auto* sketch = dynamic_cast<const sketch_feature*>(owner))
        return &reader.emplace(*sketch);
    return nullptr;
}

// The reader asks the dimensions for their sketch on each call, so it copes with dimensions that
// have none.
const SketchVertexSource* sketch_vertex_source(const ENTITY* owner, std::optional<SketchVertexReader>& reader)
{
    if (const auto* own = dynamic_cast<const SketchVertexSource*>(owner))
        return own;
    if (const auto* dimensions = dynamic_cast<const sketch_vertex_dimensions*>(owner))
        return &reader.emplace(*dimensions);
    return nullptr;
}

}  // namespace display
