/*
 * Builds polar and rectangular array features over a set of source features and opens a pattern's
 * own edit. The three create commands hand run_pattern_command a callable that makes the pattern,
 * so finding the part, running the creation through api_run, the edit and the regeneration are
 * shared. Inside the callable a failed creation is raised with sys_error, and the events are
 * recorded before the pattern is moved or spaced. The part comes from the first feature in the
 * list.
 */
#include "session/patterns_of_layers.h"

#include <string>

#include "features/pattern_create_operations.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "features/reference_feature.h"
#include "model/design/feature.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"

namespace session {

namespace {

feature* first_feature_of(const ENTITY_LIST& features)
{
    // Entities that are not features are skipped. A list without a feature gives null, and
    // run_pattern_command then answers false.
    for (ENTITY* e : features)
        if (is_feature(e))
            return static_cast<feature*>(e);
    return nullptr;
}

// Moves the new pattern out of the model's root group into a group of its
// own, made at the head of the root group's sub-groups.
void into_own_group(feature* pattern, const std::string& name)
{
    smpart* part = pattern->get_SMPart();
    smpart_manager* root = part != nullptr ? part->get_SMPartManager() : nullptr;
    group_manager* top = root != nullptr ? root->get_GroupManager() : nullptr;
    // Without a part, a root or a group manager the pattern stays where its creation put it.
    if (top == nullptr)
        return;
    group* made = nullptr;
    const outcome created = api_qvl_create_group(name, &made);
    if (!created.ok() || made == nullptr)
        sys_error(created.error_number(), created.message());
    record_create_entity_event(made);
    top->add_SubGroup(made);
    // The old owner and the predecessor are read before add_Feature, because the move event has to
    // describe the place the pattern left.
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
    // The callable's result reaches pattern by reference; a failed outcome or a null pattern
    // returns before the edit and the regeneration.
    const outcome made = api_run([&] { pattern = make(part); });
    if (!made.ok() || pattern == nullptr)
        return false;
    (void)pattern->edit(1);
    (void)regenerate_part(part);
    // The results of the edit and the regeneration are discarded, so true says only that the
    // pattern was created.
    return true;
}

}  // namespace

bool LayerPatterns::lists_feature(const ENTITY* pattern, const ENTITY* f)
{
    // The kind test comes first, so the cast is reached only for a reference feature.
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
        // Fitting needs the finished pattern, and it stays inside the callable so that it belongs
        // to the same api_run as the creation.
        pattern->fit_RingDistance();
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
        pattern->adjust_minimum_spacing();
        return pattern;
    });
}

bool LayerPatterns::create_flat_pattern(const ENTITY_LIST& features)
{
    return run_pattern_command(features, [&](smpart* part) -> feature* {
        rectangular_array_feature* pattern = nullptr;
        // The same call as for the rectangular pattern, with 3 by 1 in place of 3 by 3: a single
        // row.
        const outcome created = api_qvl_create_rectangular_array_feature(part, features, 3, 1, 0.0, 0.0, 0.0, 90.0,
                                                                         false, false, &pattern);
        if (!created.ok())
            sys_error(created.error_number(), created.message());
        record_delta_state_event();
        record_create_entity_event(pattern);
        // Unlike the two punch patterns, this one gets no group of its own and stays where its
        // creation put it.
        pattern->adjust_minimum_spacing();
        return pattern;
    });
}

bool LayerPatterns::edit_pattern(ENTITY* pattern)
{
    // Anything but a reference feature answers false without an edit being tried.
    return is_reference_feature(pattern) && static_cast<feature*>(pattern)->edit(1);
}

}  // namespace session
