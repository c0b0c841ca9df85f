/*
 * Holds the size and mode shared by a chamfer's corners and passes the work on to the corner
 * attributes found on the feature. Values from the user, the options or a saved record go through
 * the setters, which clamp them; a parameter edit then derives the values the mode does not drive
 * from the first corner. Regeneration cuts the corners one by one in attribute order, and display
 * draws their previews before it publishes their dimensions. The panel, menu and dependency calls
 * mostly forward to the corners or to the base feature.
 */
#include "features/chamfer_feature.h"

#include "features/chamfer_attributes.h"
#include "features/chamfer_corner_starts.h"
#include "features/corner_face_index.h"
#include "features/corner_panel_road.h"
#include "model/neighbours/tool_manager_interface.h"
#include "model/objects/vertex_name_index.h"
#include "platform/services/application_globals.h"
#include "platform/services/command_ids.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/edge.h"

#include <algorithm>
#include <cmath>
#include <vector>

KERNEL_ENTITY_DEF_RECORD(chamfer_feature, "chamfer_feature")

bool is_chamfer_feature(const ENTITY* e) { return is_type<chamfer_feature>(e); }

namespace {

// This floor serves the distances and also the angle, where it counts degrees.
constexpr double smallest_chamfer_value = 0.0001;
constexpr double largest_chamfer_angle = 89.9999;

bool is_chamfer_mode(int mode)
{
    return mode == chamfer_feature::two_distances || mode == chamfer_feature::distance1_and_angle ||
           mode == chamfer_feature::distance2_and_angle;
}

// The setters pass over a value that is not finite, so without this check a damaged record would
// load with the default in its place.
void refuse_unless_number(double value, const char* field)
{
    if (!std::isfinite(value))
        sys_error(SAT_BAD_DATA, std::string("chamfer_feature: ") + field + " is not a number");
}

}  // namespace

chamfer_feature::chamfer_feature(smpart* part, std::string name, double distance1, double distance2)
    : feature(part, std::move(name)), distance1_(std::isfinite(distance1) ? distance1 : 1.0),
      distance2_(std::isfinite(distance2) ? distance2 : 1.0)
{
    // The last values the user chose become the new feature's.
    if (COptionsHolder::HasGeneral()) {
        // Angle and mode go through the setters, so an unusable option leaves 45 degrees and
        // two_distances standing. The display switch is assigned directly because
        // set_DimensionDisplay would also publish rows.
        const COptionsDesigner& designer = COptionsHolder::GetDesigner();
        set_ChamferAngle(designer.m_dblChamferAngleDegrees);
        set_ChamferMode(designer.m_intChamferMode);
        dimension_display_ = designer.m_blnChamferDimensionDisplay;
    }
}

void chamfer_feature::set_ChamferDistance1(double value)
{
    // A distance of 0 or -3 is stored as 0.0001.
    if (std::isfinite(value))
        set_field(distance1_, std::max(value, smallest_chamfer_value));
}

void chamfer_feature::set_ChamferDistance2(double value)
{
    if (std::isfinite(value))
        set_field(distance2_, std::max(value, smallest_chamfer_value));
}

void chamfer_feature::set_ChamferAngle(double value)
{
    // An angle of 0 becomes 0.0001 and one of 90 becomes 89.9999.
    if (std::isfinite(value))
        set_field(angle_, std::clamp(value, smallest_chamfer_value, largest_chamfer_angle));
}

void chamfer_feature::set_ChamferMode(int mode)
{
    if (is_chamfer_mode(mode))
        set_field(mode_, mode);
}

void chamfer_feature::restore_Distance1(double value)
{
    // This has to come first: the setter would drop the bad value without a word.
    refuse_unless_number(value, "Chamfer Distance1");
    set_ChamferDistance1(value);
}

void chamfer_feature::restore_Distance2(double value)
{
    refuse_unless_number(value, "Chamfer Distance2");
    set_ChamferDistance2(value);
}

void chamfer_feature::restore_Angle(double value)
{
    refuse_unless_number(value, "Chamfer Angle");
    set_ChamferAngle(value);
}

// Unlike set_ChamferMode, which keeps the old mode, an unlisted one such as 7 is replaced by
// two_distances.
void chamfer_feature::restore_Mode(int mode) { set_field(mode_, is_chamfer_mode(mode) ? mode : two_distances); }

// Takes over the size and mode only; the corners and the display switch of the other feature are
// not copied.
void chamfer_feature::copy_parameters(const chamfer_feature& other)
{
    set_ChamferDistance1(other.distance1_);
    set_ChamferDistance2(other.distance2_);
    set_ChamferAngle(other.angle_);
    set_ChamferMode(other.mode_);
}

bool chamfer_feature::has_Corner(const VERTEX_REFERENCE& corner) const
{
    for (const ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(this); c != nullptr; c = find_next_ATTRIB_CHAMFERDATA(c))
        if (c->get_CornerReference().is_equal(corner))
            return true;
    return false;
}

ATTRIB_CHAMFERDATA* chamfer_feature::add_Corner(const VERTEX_REFERENCE& corner)
{
    auto* made = new ATTRIB_CHAMFERDATA(this, corner);
    VERTEX* vertex = nullptr;
    // The vertex found is not needed here, only whether the corner could be updated.
    return made->update_Corner(vertex) ? made : nullptr;
}

void chamfer_feature::remove_Corners()
{
    // The corners are gathered before any is erased, because the walk steps on from the current
    // attribute and could not go on from an erased one.
    std::vector<ATTRIB_CHAMFERDATA*> corners;
    for (ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(this); c != nullptr; c = find_next_ATTRIB_CHAMFERDATA(c))
        corners.push_back(c);
    for (ATTRIB_CHAMFERDATA* c : corners)
        c->erase();
}

regen_status chamfer_feature::regenerate_flat()
{
    if (get_Suppressed() != 0)
        return {regen_status::DONE, this};
    // Every corner is found by name in the same bodies; cutting one leaves
    // the others' vertices in place and names its own new ones afresh.
    const VertexNameIndexScope corners_by_name;
    // The faces they lie in are walked once, not once a corner.
    const CornerFaceIndexScope corner_faces;
    // Each cut stops short of the corners still to come, so that every
    // corner is cut between its own two edges.
    std::vector<ATTRIB_CHAMFERDATA*> corners;
    // Runs parallel to corners: slot i belongs to corner i. A corner whose vertex is not found
    // leaves a null, which keeps the two in step.
    std::vector<const VERTEX*> still_to_cut;
    for (ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(this); c != nullptr; c = find_next_ATTRIB_CHAMFERDATA(c)) {
        corners.push_back(c);
        still_to_cut.push_back(c->find_CornerVertex());
    }
    // Counts the corners really cut, for the status at the end.
    int cut = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The slot is cleared before the cut, since a cut can lose this vertex and later corners
        // must not be given a dead pointer. It also means later cuts no longer stop short for this
        // corner, whether or not its own cut succeeds.
        still_to_cut[i] = nullptr;
        VERTEX* vertex = nullptr;
        // The vertex is looked up afresh, after the earlier cuts. When update or cut fails, the
        // corner is reported only if its vertex can still be found, as the report needs one.
        if (corners[i]->update_Corner(vertex) && corners[i]->apply_Corner(vertex, still_to_cut))
            ++cut;
        else if (const VERTEX* found = corners[i]->find_CornerVertex(); found != nullptr)
            corners[i]->report_Uncut(found);
    }
    // One corner cut out of four is still DONE; MISSING_INPUT is given when none was cut, which
    // includes a feature without corners.
    return {cut == 0 ? regen_status::MISSING_INPUT : regen_status::DONE, this};
}

void chamfer_feature::update_display()
{
    if (get_Suppressed() != 0)
        return;
    // Each corner's preview asks after the corners still to come.
    const ChamferCornerStartsScope later_corners;
    for (int pass = 0; pass < 2; ++pass)
        for (ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(this); c != nullptr; c = find_next_ATTRIB_CHAMFERDATA(c))
            c->update_display();
    // Comes after both passes, so that the dimensions are placed from settled values. The scope
    // opened there shares the index of the one above.
    publish_Dimensions();
}

void chamfer_feature::publish_Dimensions()
{
    // Opened here as well, because the display setters publish without going through
    // update_display.
    const ChamferCornerStartsScope later_corners;
    // All rows lose their place first, and only the present corners get one back below. If one of
    // three corners has been removed, copies 0 and 1 are placed again and copy 2 stays unplaced.
    dimension_rows_.unplace_all();
    int copy = 0;
    for (ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(this); c != nullptr; c = find_next_ATTRIB_CHAMFERDATA(c)) {
        // Six rows a corner: three values in each of two views.
        for (const int view : {FeatureDimensionRows::flat_pattern_view, FeatureDimensionRows::model_view})
            for (const int id : {distance1_id, distance2_id, angle_id})
                dimension_rows_.add_copy(view, id, copy);
        c->place_Dimensions(dimension_rows_, copy);
        ++copy;
    }
    // Rows of corners that are gone stay unplaced: publishing takes their
    // objects away.
    dimension_rows_.set_shown(dimension_display_ && get_ShowDisplayObjects() && get_Suppressed() == 0);
    (void)dimension_rows_.publish(this);
}

void chamfer_feature::set_DimensionDisplay(bool on)
{
    dimension_display_ = on;
    publish_Dimensions();
}

bool chamfer_feature::set_ShowDisplayObjects(bool on)
{
    for (ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(this); c != nullptr; c = find_next_ATTRIB_CHAMFERDATA(c))
        c->set_ShowDisplayObjects(on);
    // The base has to store the new state before publishing, since publish_Dimensions reads
    // get_ShowDisplayObjects to decide whether the rows are shown.
    const bool stored = feature::set_ShowDisplayObjects(on);
    publish_Dimensions();
    return stored;
}

// The panel holds the chamfer it edits: a chamfer that leaves the part must
// not stay in it, and comes back to it when an undo or redo attaches it.
void chamfer_feature::erase()
{
    // Done before the base call, so the panel lets go before the feature is erased; detach keeps
    // the same order.
    corner_panel_road::leave(this, panel_index, dimension_rows_);
    feature::erase();
}

void chamfer_feature::detach()
{
    corner_panel_road::leave(this, panel_index, dimension_rows_);
    feature::detach();
}

void chamfer_feature::attach(ENTITY* follow, int flag)
{
    corner_panel_road::hold(this, panel_index);
    feature::attach(follow, flag);
}

bool chamfer_feature::edit(int flag)
{
    // A refusal by the base feature ends the edit before the panel is touched.
    if (!feature::edit(flag))
        return false;
    return corner_panel_road::show(this, panel_index);
}

bool chamfer_feature::on_display_object_select(IVMInputPosition*, IVMDisplayObject*)
{
    (void)edit(1);
    // The result of edit is dropped, so selecting answers true even when the panel was refused.
    return true;
}

bool chamfer_feature::on_display_object_activate(IVMInputPosition*, IVMDisplayObject*)
{
    (void)edit(1);
    return false;
}

// Goes straight to the panel rather than through edit, so feature::edit has no say in a press.
bool chamfer_feature::on_widget_press(IVMInputPosition*, IVMDisplayObject*)
{
    (void)corner_panel_road::show(this, panel_index);
    return false;
}

bool chamfer_feature::on_widget_release(IVMInputPosition*, IVMDisplayObject*)
{
    // The release puts the chamfer in the panel with hold, not show, and then redraws previews and
    // dimensions from the values as they now stand.
    corner_panel_road::hold(this, panel_index);
    update_display();
    return false;
}

namespace {

// The chamfer corner whose edge the tool manager last picked.
ATTRIB_CHAMFERDATA* picked_chamfer_corner()
{
    // Each step may come up empty: no active tool manager, no picked edge, or an edge without a
    // chamfer mark. Any of these gives null, which the callers take as no corner picked.
    const IQVLToolManager* tools = services::get_active_tool_manager();
    const EDGE* edge = tools != nullptr ? tools->get_PickedEdge() : nullptr;
    const chamfer_attribute* mark = edge != nullptr ? find_chamfer_attribute(edge) : nullptr;
    return mark != nullptr ? mark->get_ChamferData() : nullptr;
}

}  // namespace

std::vector<FeatureMenuItem> chamfer_feature::get_MenuItems() const
{
    const ATTRIB_CHAMFERDATA* corner = picked_chamfer_corner();
    return corner != nullptr ? corner->get_MenuItems() : std::vector<FeatureMenuItem>{};
}

bool chamfer_feature::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    if (menu == nullptr)
        return false;
    const std::vector<FeatureMenuItem> items = get_MenuItems();
    append_menu_items(items, *menu);
    // The base call stands on the left of the || so that it runs even when the corner has already
    // added items; the other way round, its own entries would be missing from the menu.
    return feature::append_context_menu(object, menu, flag) || !items.empty();
}

bool chamfer_feature::on_context_menu_command(IVMDisplayObject* object, int command)
{
    // Ends here without asking the base feature. The feature's rows are shown and published before
    // the command goes to each corner.
    if (command == services::ids::ID_SHOW_ALL) {
        dimension_rows_.show_all();
        (void)dimension_rows_.publish(this);
        for (ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(this); c != nullptr; c = find_next_ATTRIB_CHAMFERDATA(c))
            c->on_context_menu_command(object, command);
        return true;
    }
    // A corner that does not take the command lets it fall through to the base feature.
    if (ATTRIB_CHAMFERDATA* corner = picked_chamfer_corner();
        corner != nullptr && corner->on_context_menu_command(object, command))
        return true;
    return feature::on_context_menu_command(object, command);
}

bool chamfer_feature::set_Invalid(bool on)
{
    set_InvalidBit(on);
    return true;
}

// The argument names the distance to derive, while the corner is told the driving one, hence the
// exchange of 1 and 2. Without a corner, or when the corner declines, the stored distance stays as
// it was.
void chamfer_feature::derive_Distance(int which)
{
    const ATTRIB_CHAMFERDATA* first = find_ATTRIB_CHAMFERDATA(this);
    double derived = 0.0;
    if (first != nullptr && first->derive_Distance(which == 2 ? 1 : 2, distance1_, distance2_, angle_, derived)) {
        if (which == 2)
            set_ChamferDistance2(derived);
        else
            set_ChamferDistance1(derived);
    }
}

// Takes the angle from the first corner and the two stored distances, so these must be up to date
// before the call. If nothing can be derived, the old angle stays.
void chamfer_feature::derive_Angle()
{
    const ATTRIB_CHAMFERDATA* first = find_ATTRIB_CHAMFERDATA(this);
    double derived = 0.0;
    if (first != nullptr && first->derive_Angle(mode_, distance1_, distance2_, derived))
        set_ChamferAngle(derived);
}

bool chamfer_feature::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    if (id != distance1_id && id != distance2_id && id != angle_id)
        return feature::set_DoubleParameter(id, value, taken, flag);
    taken = value;
    // A value that is not finite changes nothing, and the caller gets the current value back in
    // taken.
    if (!std::isfinite(value)) {
        taken = get_DoubleParameter(id);
        return true;
    }
    if (id == distance1_id || id == distance2_id) {
        // A corner's full-edge flag lets go once its distance is set to
        // something other than its edge.
        for (ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(this); c != nullptr; c = find_next_ATTRIB_CHAMFERDATA(c))
            c->distance_Set(id == distance1_id ? 1 : 2, value);
    }
    // With both distances driving, a new distance 1 leaves distance 2 alone and derives the angle.
    // In mode 1, distance 2 is derived first, so that derive_Angle works with the new pair and not
    // with the old distance 2. In mode 2 the value is stored and nothing is derived.
    if (id == distance1_id) {
        set_ChamferDistance1(value);
        if (mode_ == distance1_and_angle)
            derive_Distance(2);
        if (mode_ != distance2_and_angle)
            derive_Angle();
    } else if (id == distance2_id) {
        // The mirror image: mode 2 derives distance 1 before the angle, and mode 1 derives
        // nothing.
        set_ChamferDistance2(value);
        if (mode_ == distance2_and_angle)
            derive_Distance(1);
        if (mode_ != distance1_and_angle)
            derive_Angle();
    } else {
        // With both distances driving, a new angle is only stored and neither distance follows it.
        set_ChamferAngle(value);
        if (mode_ == distance1_and_angle)
            derive_Distance(2);
        else if (mode_ == distance2_and_angle)
            derive_Distance(1);
    }
    return true;
}

bool chamfer_feature::set_IntegerParameter(ParameterId id, int value, int& taken, int /*flag*/)
{
    taken = value;
    // Another id or an unlisted mode still answers true, with nothing stored.
    if (id != mode_id || !is_chamfer_mode(value))
        return true;
    // Read before the setter overwrites it, as the exchange below depends on both modes.
    const int old = mode_;
    set_ChamferMode(value);
    // The driving distance keeps its value when it changes edge.
    if ((value == distance2_and_angle && old != distance2_and_angle) ||
        (value == distance1_and_angle && old == distance2_and_angle)) {
        // With distances 2 and 5, going from mode 1 to mode 2 stores 5 and 2, so the driving 2 is
        // now distance 2. Going from mode 2 to mode 1 exchanges them back. Mode 0 to 2 exchanges
        // as well, but 0 to 1 and 2 to 0 do not.
        const double d1 = distance1_;
        set_ChamferDistance1(distance2_);
        set_ChamferDistance2(d1);
    }
    return true;
}

// Anything but the dimension switch goes to the feature, so that an undo of
// a suppression gives the feature back.
bool chamfer_feature::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    if (id != dimension_display_id)
        return feature::set_BooleanParameter(id, value, taken, flag);
    taken = value;
    // Takes effect at once, because the setter also publishes the rows.
    set_DimensionDisplay(value);
    return true;
}

double chamfer_feature::get_DoubleParameter(ParameterId id) const
{
    // An id outside these three reads as 0.0, without asking the base feature.
    switch (id) {
    case distance1_id:
        return distance1_;
    case distance2_id:
        return distance2_;
    case angle_id:
        return angle_;
    default:
        return 0.0;
    }
}

int chamfer_feature::get_IntegerParameter(ParameterId id) const { return id == mode_id ? mode_ : 0; }

bool chamfer_feature::get_BooleanParameter(ParameterId id) const
{
    return id == dimension_display_id && dimension_display_;
}

qvl_cursor chamfer_feature::get_Cursor() { return qvl_cursor::chamfer; }

void chamfer_feature::collect_if_depends(ENTITY_LIST& list)
{
    for (ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(this); c != nullptr; c = find_next_ATTRIB_CHAMFERDATA(c))
        c->get_Features(list);
}

bool chamfer_feature::depends_on(const ENTITY_LIST& list) const
{
    // One corner that depends on the list is enough, and the walk stops there.
    for (const ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(this); c != nullptr; c = find_next_ATTRIB_CHAMFERDATA(c))
        if (c->depends_on(list))
            return true;
    return false;
}

bool chamfer_feature::references(const ENTITY_LIST& list, int flag) const
{
    // The corners are asked first, and the base feature only when none of them depends on the
    // list.
    return depends_on(list) || feature::references(list, flag);
}
