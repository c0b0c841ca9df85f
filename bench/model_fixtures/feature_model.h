#pragma once
// The feature model of the benchmarks: parts of plain features, each part's
// features gathered in a group of its own, and a history of renames. At 50
// parts of 40 features with 10,000 events it is the 2,000-feature model whose
// open and first picture have time goals.

#include <string>

class smpart_manager;

namespace bench_models {

struct FeatureModelSize {
    int parts = 50;
    int features_per_part = 40;
    int events = 10000;  // renames, 50 to an undo group
    std::string material = "Steel";
};

// Adds the parts, groups, features and events to root, which must be the
// active model root (the events are recorded in its history).
void fill_feature_model(smpart_manager* root, const FeatureModelSize& size);

}  // namespace bench_models
