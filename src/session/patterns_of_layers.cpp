#include "session/patterns_of_layers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "features/instance_copies.h"
#include "features/pattern_create_operations.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "features/reference_feature.h"
#include "model/design/feature.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/queries/measure.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_base.h"

namespace session {

namespace {

feature* first_feature_of(const ENTITY_LIST& features)
{
    for (ENTITY* e : features)
        if (is_feature(e))
            return static_cast<feature*>(e);
    return nullptr;
}

// The box of the first source object's 2D body in the object's own frame
// (its reference transform undone); false without one.
bool first_source_box(const reference_feature& pattern, flat_object*& object, SPAposition& low, SPAposition& high)
{
    object = instance_copies::first_flat_object(pattern.get_SourceObjects());
    if (object == nullptr || object->get_Body2D() == nullptr)
        return false;
    const SPAbox box = get_body_box(object->get_Body2D());
    if (box.empty())
        return false;
    low = box.low();
    high = box.high();
    return true;
}

// Moves the new pattern out of the model's root group into a group of its
// own, made at the head of the root group's sub-groups.
void into_own_group(feature* pattern, const std::string& name)
{
    smpart* part = pattern->get_SMPart();
    smpart_manager* root = part != nullptr ? part->get_SMPartManager() : nullptr;
    group_manager* top = root != nullptr ? root->get_GroupManager() : nullptr;
    if (top == nullptr)
        return;
    group* made = nullptr;
    const outcome created = api_qvl_create_group(name, &made);
    if (!created.ok() || made == nullptr)
        sys_error(created.error_number(), created.message());
    record_create_entity_event(made);
    top->add_SubGroup(made);
    group* from = pattern->get_GroupOwner();
    ENTITY* before = from != nullptr ? from->get_PreviousFeature(pattern) : nullptr;
    made->add_Feature(pattern);
    record_move_entity_event(pattern, from, before, made, nullptr);
}

// One undo step from the creation to the spacing; the panel and the
// regeneration follow outside it, as a tool's would.
template <class Make>
bool run_pattern_command(const ENTITY_LIST& features, Make make)
{
    feature* first = first_feature_of(features);
    smpart* part = first != nullptr ? first->get_SMPart() : nullptr;
    if (part == nullptr)
        return false;
    feature* pattern = nullptr;
    const outcome made = api_run([&] { pattern = make(part); });
    if (!made.ok() || pattern == nullptr)
        return false;
    (void)pattern->edit(1);
    (void)regenerate_part(part);
    return true;
}

}  // namespace

bool LayerPatterns::lists_feature(const ENTITY* pattern, const ENTITY* f)
{
    return is_reference_feature(pattern) && f != nullptr &&
           static_cast<const reference_feature*>(pattern)->get_SourceFeatures().contains(f);
}

bool LayerPatterns::create_circular_pattern(const ENTITY_LIST& features)
{
    return run_pattern_command(features, [&](smpart* part) -> feature* {
        polar_array_feature* pattern = nullptr;
        const outcome created = api_qvl_create_polar_array_feature(part, features, true, 1, 6, 10.0, true, 0.0, 180.0,
                                                                   true, true, &pattern);
        if (!created.ok())
            sys_error(created.error_number(), created.message());
        record_delta_state_event();
        record_create_entity_event(pattern);
        into_own_group(pattern, "Circular Pattern");
        fit_ring_distance(*pattern);
        return pattern;
    });
}

bool LayerPatterns::create_rectangular_pattern(const ENTITY_LIST& features)
{
    return run_pattern_command(features, [&](smpart* part) -> feature* {
        rectangular_array_feature* pattern = nullptr;
        const outcome created = api_qvl_create_rectangular_array_feature(part, features, 3, 3, 0.0, 0.0, 0.0, 90.0,
                                                                         false, false, &pattern);
        if (!created.ok())
            sys_error(created.error_number(), created.message());
        record_delta_state_event();
        record_create_entity_event(pattern);
        into_own_group(pattern, "Rectangular Pattern");
        adjust_minimum_spacing(*pattern);
        return pattern;
    });
}

bool LayerPatterns::create_flat_pattern(const ENTITY_LIST& features)
{
    return run_pattern_command(features, [&](smpart* part) -> feature* {
        rectangular_array_feature* pattern = nullptr;
        const outcome created = api_qvl_create_rectangular_array_feature(part, features, 3, 1, 0.0, 0.0, 0.0, 90.0,
                                                                         false, false, &pattern);
        if (!created.ok())
            sys_error(created.error_number(), created.message());
        record_delta_state_event();
        record_create_entity_event(pattern);
        adjust_minimum_spacing(*pattern);
        return pattern;
    });
}

bool LayerPatterns::edit_pattern(ENTITY* pattern)
{
    return is_reference_feature(pattern) && static_cast<feature*>(pattern)->edit(1);
}

void fit_ring_distance(polar_array_feature& pattern)
{
    flat_object* object = nullptr;
    SPAposition low, high;
    if (!first_source_box(pattern, object, low, high))
        return;
    pattern.set_RingDistance(std::max(1.5 * std::fabs(high.x() - low.x()), 1.5 * std::fabs(high.y() - low.y())));
}

void adjust_minimum_spacing(rectangular_array_feature& pattern)
{
    const rectangular_array_feature::Grid grid = pattern.get_Grid();
    double sx = 0.0;
    double sy = 0.0;
    flat_object* object = instance_copies::first_flat_object(pattern.get_SourceObjects());
    if (object == nullptr)
        return;
    ENTITY* owner = object->get_OwningFeature();
    if (is_punch_feature(owner)) {
        static_cast<punch_feature*>(owner)->get_Extent(grid.start_angle, sx, sy);
    } else if (is_punch_feature_ver2(owner)) {
        static_cast<punch_feature_ver2*>(owner)->get_SizeAtAngle(grid.start_angle, sx, sy);
    } else {
        SPAposition low, high;
        if (!first_source_box(pattern, object, low, high))
            return;
        const SPAtransf back = object->get_InverseReferenceTransf();
        low = low * back;
        high = high * back;
        const double x = std::fabs(high.x() - low.x());
        const double y = std::fabs(high.y() - low.y());
        if (x <= 0.0 || y <= 0.0)
            return;
        // The lengths of the box's centre lines along the two directions.
        const double a = grid.start_angle * instance_copies::degrees_to_radians;
        sx = a < std::atan(y / x) ? x / std::cos(a) : y / std::sin(a);
        sy = a < std::atan(x / y) ? y / std::cos(a) : x / std::sin(a);
    }
    pattern.set_DistanceX(std::max(grid.distance_x, 1.5 * sx));
    pattern.set_DistanceY(std::max(grid.distance_y, 1.5 * sy));
}

}  // namespace session
