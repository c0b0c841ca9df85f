/*
 * Builds parts under a model root, each with its own group of features, collects the features in
 * one list, then records rename events that go round that list.
 */
#include "feature_model.h"

#include "model/design/feature.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"

#include <vector>

namespace bench_models {

void fill_feature_model(smpart_manager* root, const FeatureModelSize& size)
{
    group_manager* tree = root->get_GroupManager();
    std::vector<feature*> features;
    for (int p = 0; p < size.parts; ++p) {
        smpart* part = nullptr;
        api_qvl_create_smpart(root, &part, 1.0 + p * 0.01, 1.0, size.material);
        group* g = nullptr;
        api_qvl_create_group("Part group " + std::to_string(p), &g);
        tree->add_SubGroup(g);
        for (int f = 0; f < size.features_per_part; ++f) {
            auto* feat = new feature(part, "Feature " + std::to_string(f + 1));
            g->add_Feature(feat);
            features.push_back(feat);
        }
    }
    // With no parts or no features per part, the modulo below would divide by zero.
    if (features.empty())
        return;
    // A state is recorded ahead of events 0, 50, 100 and so on; at the default sizes the 10,000
    // events go round the 2,000 features five times.
    for (int e = 0; e < size.events; ++e) {
        if (e % 50 == 0)
            record_delta_state_event();
        feature* f = features[static_cast<std::size_t>(e) % features.size()];
        record_change_string_event(f, PARAMETER_NAME, f->get_FeatureName(), f->get_FeatureName() + "'");
    }
}

}  // namespace bench_models
