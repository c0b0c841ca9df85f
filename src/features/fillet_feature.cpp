/*
 * Rounds the corners of flat plates with one radius and shows the result as previews, radius
 * dimensions and a panel entry. The corners are ATTRIB_FILLETDATA attributes on the feature, and
 * nearly every operation walks that list from find_ATTRIB_FILLETDATA on. In regeneration each
 * corner first finds its vertex with update_Corner, then apply_Corner rounds it and names what was
 * made, so the earlier flats must already be built. Display goes another way: the corners solve
 * their own arcs from stored geometry and fill the shared dimension rows, which publish_Dimensions
 * then shows or hides.
 */
#include "features/fillet_feature.h"

#include "features/corner_face_index.h"
#include "features/corner_names.h"
#include "features/corner_panel_road.h"
#include "features/corner_rounding.h"
#include "features/corner_walk.h"
#include "features/fillet_attributes.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/regeneration_report.h"
#include "model/objects/vertex_name_index.h"
#include "options/options_holder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/sat_io.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/number_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

KERNEL_ENTITY_DEF_RECORD(fillet_feature, "fillet_feature")

bool is_fillet_feature(const ENTITY* e) { return is_type<fillet_feature>(e); }

namespace {

// The user learns that a corner could not hold the radius and what it took:
// the outline is then no longer the plate rounded by one radius.
void report_fillet_shrunk(double asked, double used, const SPAposition& corner)
{
    const auto shown = [](double value) { return services::ddx_double_to_text(value); };
    report_regeneration_problem("The fillet radius " + shown(asked) + " does not fit the corner at (" +
                                shown(corner.x()) + ", " + shown(corner.y()) + "): it is rounded with " +
                                shown(used) + ".");
}

// A corner found but not rounded at all keeps its sharp point: the user
// learns which one and with what radius.
void report_fillet_uncut(double radius, const SPAposition& corner)
{
    const auto shown = [](double value) { return services::ddx_double_to_text(value); };
    report_regeneration_problem("The fillet radius " + shown(radius) + " cannot round the corner at (" +
                                shown(corner.x()) + ", " + shown(corner.y()) + "): it is left as it was.");
}

}  // namespace

// A NaN or infinite radius starts as 1.0, the default of the field.
fillet_feature::fillet_feature(smpart* part, std::string name, double radius)
    : feature(part, std::move(name)), radius_(std::isfinite(radius) ? radius : 1.0)
{}

void fillet_feature::set_FilletRadius(double radius)
{
    if (!std::isfinite(radius))
        return;
    // Zero and negative radii end at the floor: -3 is stored as 0.0001.
    set_field(radius_, std::max(radius, smallest_radius));
}

// Reading a file is stricter than editing. set_FilletRadius ignores a value that is not finite,
// which here would leave the default in place of the saved radius unnoticed, so the error is
// raised first. A finite value still gets the floor: a saved 0 becomes 0.0001.
void fillet_feature::restore_Radius(double radius)
{
    if (!std::isfinite(radius))
        sys_error(SAT_BAD_DATA, "fillet_feature: the fillet radius is not a number");
    set_FilletRadius(radius);
}

bool fillet_feature::has_Corner(const VERTEX_REFERENCE& corner) const
{
    for (const ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(this); c != nullptr; c = find_next_ATTRIB_FILLETDATA(c))
        if (c->get_CornerReference().is_equal(corner))
            return true;
    return false;
}

// Nothing is rounded here; the vertex found is dropped, because each regeneration looks it up
// again in new bodies. The same corner given twice makes two attributes, so has_Corner is the test
// to make beforehand.
ATTRIB_FILLETDATA* fillet_feature::add_Corner(const VERTEX_REFERENCE& corner)
{
    auto* made = new ATTRIB_FILLETDATA(this, corner);
    VERTEX* vertex = nullptr;
    return made->update_Corner(vertex) ? made : nullptr;
}

void fillet_feature::remove_Corners()
{
    // The corners are gathered before the first is erased, since the step to the next one starts
    // from an attribute that must still be on the feature.
    std::vector<ATTRIB_FILLETDATA*> corners;
    for (ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(this); c != nullptr; c = find_next_ATTRIB_FILLETDATA(c))
        corners.push_back(c);
    for (ATTRIB_FILLETDATA* c : corners)
        c->erase();
}

// False means the corner was not rounded; arc is then left as the caller passed it, and
// regenerate_flat reports the corner if its vertex can still be found.
bool fillet_feature::apply_Corner(ATTRIB_FILLETDATA* corner, VERTEX* vertex, EDGE_REFERENCE& arc)
{
    CornerWalk walk;
    if (corner == nullptr || !find_corner_walk(vertex, walk))
        return false;
    // The outline names and the position are read before the rounding, which replaces the sharp
    // vertex by two new ones.
    CornerNames names;
    if (!take_corner_names(vertex, walk, names))
        return false;

    // The corner's own copy: a corner that must shrink does so alone.
    double radius = radius_;
    VERTEX* first = nullptr;
    VERTEX* second = nullptr;
    EDGE* made = nullptr;
    const SPAposition at = vertex->position();
    // The radius goes in as the one asked for and comes back as the one used. Asked for 5 where
    // the edges allow 3, the corner keeps 3 and the user is told, while radius_ stays 5 and is
    // tried in full at the next regeneration.
    if (!fillet_corner(vertex, radius, first, second, made))
        return false;
    corner->set_UsedRadius(radius);
    if (radius < radius_)
        report_fillet_shrunk(radius_, radius, at);
    // Both tangent points keep the outline vertex's name and side and differ by generation alone:
    // a corner of generation 0 gives vertices 1 and 2. Equal generations would make the two
    // indistinguishable by name.
    new vertexmap(first, names.outline_vertex, names.vertex_generation + 1, names.side);
    new vertexmap(second, names.outline_vertex, names.vertex_generation + 2, names.side);
    new edgemap(made, names.outline_edge, names.edge_generation, 0);
    new fillet_attribute(made, this);
    // The reference repeats the three values of the edgemap above; they must stay the same for the
    // arc to be found by it.
    arc = EDGE_REFERENCE(names.outline_edge, names.edge_generation, 0);
    return true;
}

regen_status fillet_feature::regenerate_flat()
{
    // A suppressed fillet counts as done and leaves its corners sharp, without a report.
    if (get_Suppressed() != 0)
        return {regen_status::DONE, this};
    // Every corner is found by name in the same bodies; rounding one leaves
    // the others' vertices in place and names its own two afresh.
    const VertexNameIndexScope corners_by_name;
    // The faces they lie in are walked once, not once a corner.
    const CornerFaceIndexScope corner_faces;
    int rounded = 0;
    for (ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(this); c != nullptr; c = find_next_ATTRIB_FILLETDATA(c)) {
        VERTEX* vertex = nullptr;
        EDGE_REFERENCE arc;
        // The order matters: update_Corner refreshes the corner's geometry and supplies the vertex
        // that apply_Corner works on. A corner whose vertex is gone altogether fails both branches
        // and is passed over silently.
        if (c->update_Corner(vertex) && apply_Corner(c, vertex, arc)) {
            c->set_ArcEdgeReference(arc);
            ++rounded;
        } else if (const VERTEX* found = c->find_CornerVertex(); found != nullptr) {
            report_fillet_uncut(radius_, found->position());
        }
    }
    // One rounded corner is enough for success. With none, which includes a feature that has no
    // corners, the input counts as missing.
    return {rounded == 0 ? regen_status::MISSING_INPUT : regen_status::DONE, this};
}

void fillet_feature::update_display()
{
    if (get_Suppressed() != 0)
        return;
    for (ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(this); c != nullptr; c = find_next_ATTRIB_FILLETDATA(c))
        c->update_display();
    publish_Dimensions();
}

void fillet_feature::publish_Dimensions()
{
    // Places from the last display are cleared first, so that a corner that places nothing this
    // time shows no old dimension.
    dimension_rows_.unplace_all();
    int copy = 0;
    for (ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(this); c != nullptr; c = find_next_ATTRIB_FILLETDATA(c)) {
        for (int end = 0; end < 2; ++end)
            dimension_rows_.add_copy(FeatureDimensionRows::model_view, radius_id, copy + end);
        c->place_Dimensions(dimension_rows_, copy);
        // The count moves on even when the corner placed nothing, so the second corner has copies
        // 2 and 3 whatever became of the first.
        copy += 2;
    }
    // Rows of corners that are gone stay unplaced: publishing takes their
    // objects away.
    dimension_rows_.set_shown(dimension_display_ && get_ShowDisplayObjects() && get_Suppressed() == 0);
    (void)dimension_rows_.publish(this);
}

void fillet_feature::set_DimensionDisplay(bool on)
{
    dimension_display_ = on;
    publish_Dimensions();
}

bool fillet_feature::set_ShowDisplayObjects(bool on)
{
    for (ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(this); c != nullptr; c = find_next_ATTRIB_FILLETDATA(c))
        c->set_ShowDisplayObjects(on);
    // The feature's own switch is set before publishing, because publish_Dimensions reads it to
    // decide whether the rows are shown.
    const bool stored = feature::set_ShowDisplayObjects(on);
    publish_Dimensions();
    return stored;
}

// The panel holds the fillet it edits: a fillet that leaves the part must
// not stay in it, and comes back to it when an undo or redo attaches it.
void fillet_feature::erase()
{
    corner_panel_road::leave(this, panel_index, dimension_rows_);
    feature::erase();
}

void fillet_feature::detach()
{
    corner_panel_road::leave(this, panel_index, dimension_rows_);
    feature::detach();
}

void fillet_feature::attach(ENTITY* follow, int flag)
{
    corner_panel_road::hold(this, panel_index);
    feature::attach(follow, flag);
}

bool fillet_feature::edit(int flag)
{
    if (!feature::edit(flag))
        return false;
    return corner_panel_road::show(this, panel_index);
}

bool fillet_feature::on_display_object_select(IVMInputPosition*, IVMDisplayObject*)
{
    (void)edit(1);
    return true;
}

bool fillet_feature::on_display_object_activate(IVMInputPosition*, IVMDisplayObject*)
{
    (void)edit(1);
    return false;
}

// A press goes straight to the panel, without the check in feature::edit that edit makes first.
bool fillet_feature::on_widget_press(IVMInputPosition*, IVMDisplayObject*)
{
    (void)corner_panel_road::show(this, panel_index);
    return false;
}

bool fillet_feature::on_widget_release(IVMInputPosition*, IVMDisplayObject*)
{
    corner_panel_road::hold(this, panel_index);
    // The previews and dimensions are solved again with the current radius; the part is not
    // regenerated here.
    update_display();
    return false;
}

bool fillet_feature::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    if (id != radius_id)
        return feature::set_DoubleParameter(id, value, taken, flag);
    // Snapping rounds to the nearest step: with a step of 0.5, 2.3 gives floor(4.6 + 0.5) * 0.5 =
    // 2.5. A value of 0.2 snaps to 0, which set_FilletRadius then raises to 0.0001. Without
    // general options the value is used unsnapped.
    if (std::isfinite(value) && COptionsHolder::HasGeneral()) {
        const COptionsDesigner& designer = COptionsHolder::GetDesigner();
        const double step = designer.m_dblSketchSnap;
        if (designer.m_blnSnap && step > 0.0)
            value = std::floor(value / step + 0.5) * step;
    }
    set_FilletRadius(value);
    // The caller gets the radius really stored, after snapping and the floor; for a value that is
    // not finite, that is the old radius.
    taken = radius_;
    return true;
}

// Anything but the dimension switch goes to the feature, so that an undo of
// a suppression gives the feature back.
bool fillet_feature::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    if (id != dimension_display_id)
        return feature::set_BooleanParameter(id, value, taken, flag);
    taken = value;
    set_DimensionDisplay(value);
    return true;
}

double fillet_feature::get_DoubleParameter(ParameterId id) const { return id == radius_id ? radius_ : 0.0; }

bool fillet_feature::get_BooleanParameter(ParameterId id) const
{
    return id == dimension_display_id && dimension_display_;
}

qvl_cursor fillet_feature::get_Cursor() { return qvl_cursor::fillet; }

void fillet_feature::collect_if_depends(ENTITY_LIST& list)
{
    for (ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(this); c != nullptr; c = find_next_ATTRIB_FILLETDATA(c))
        c->get_Features(list);
}

// One corner that depends on the list is enough; a fillet without corners depends on nothing.
bool fillet_feature::depends_on(const ENTITY_LIST& list) const
{
    for (const ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(this); c != nullptr; c = find_next_ATTRIB_FILLETDATA(c))
        if (c->depends_on(list))
            return true;
    return false;
}

bool fillet_feature::references(const ENTITY_LIST& list, int flag) const
{
    return depends_on(list) || feature::references(list, flag);
}
