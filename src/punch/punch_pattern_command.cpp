/*
 * Starts a circular or rectangular pattern from a punch and its dependent features, and finds the
 * pattern that already repeats a punch. Both go through the patterns neighbour, whose presence the
 * command checks first.
 */
#include "punch/punch_pattern_command.h"

#include "model/design/feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/neighbours/patterns_neighbour.h"
#include "model/operations/erase_entities.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/services/messages.h"

bool make_punch_pattern(feature& punch, bool circular)
{
    if (NeighbourSlot<PatternsNeighbour>::installed() == nullptr) {
        services::message_box("Patterns are not available in this version.", "Korvane", services::MessageButtons::ok,
                              services::MessageIcon::information);
        return true;
    }
    smpart* part = punch.get_SMPart();
    smpart_manager* root = part != nullptr ? part->get_SMPartManager() : nullptr;
    if (root == nullptr)
        return false;
    // The dependents may or may not include the punch itself, so it is added when absent.
    ENTITY_LIST features = root->get_DependentFeatures(&punch, 0);
    if (!features.contains(&punch))
        features.add(&punch);
    (void)ask_include_dependent_features(features);
    // Whatever the question leaves in the list, the pattern gets at least the punch.
    if (features.count() == 0)
        features.add(&punch);
    if (circular)
        (void)patterns_neighbour().create_circular_pattern(features);
    else
        (void)patterns_neighbour().create_rectangular_pattern(features);
    return true;
}

feature* find_punch_pattern(const feature& punch)
{
    // The search starts behind the punch and returns the first match, so a pattern standing
    // earlier in the part is not found.
    for (feature* f = punch.get_NextFeature(); f != nullptr; f = f->get_NextFeature())
        if (feature_kinds_neighbour().is_reference_feature(f) && patterns_neighbour().lists_feature(f, &punch))
            return f;
    return nullptr;
}
