// The snap points of the sketch planes are cleared through the sketches.
// The finders of the sketches' attributes are tested with their classes
// (tests/sketch/sketch_attribute_finders_test.cpp).

#include "model/design/feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/operations/create_operations.h"
#include "model/operations/feature_attribute_finders.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Features named "plane..." stand for sketch planes; the sketches record
// which planes were asked to clear their snap points.
struct planes_by_name : FeatureKindsNeighbour {
    bool is_sketch_plane(const ENTITY* e) override
    {
        return is_feature(e) && static_cast<const feature*>(e)->get_FeatureName().rfind("plane", 0) == 0;
    }
};

struct clearing_sketches : SketchesNeighbour {
    std::vector<ENTITY*> cleared;
    bool answer = true;
    bool clear_SnapPoints(ENTITY* plane) override
    {
        cleared.push_back(plane);
        return answer;
    }
};

TEST(FeatureAttributeFinders, SketchPlanesOfTheCurrentPartClearTheirSnapPoints)
{
    EXPECT_FALSE(clear_sketch_plane_snap_points()) << "no active model";

    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    model_test::active_root active(root);
    smpart* earlier = nullptr;
    smpart* current = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &earlier, 2.0, 1.0, "").ok());
    ASSERT_TRUE(api_qvl_create_smpart(root, &current, 2.0, 1.0, "").ok());
    new feature(earlier, "plane of the earlier part");
    auto* plane = new feature(current, "plane 1");
    new feature(current, "flange");
    auto* second = new feature(current, "plane 2");

    planes_by_name kinds;
    ScopedNeighbour<FeatureKindsNeighbour> installed_kinds(&kinds);
    {
        // Without the sketches no plane can clear its points.
        EXPECT_FALSE(clear_sketch_plane_snap_points());
    }
    clearing_sketches sketches;
    ScopedNeighbour<SketchesNeighbour> installed_sketches(&sketches);
    EXPECT_TRUE(clear_sketch_plane_snap_points());
    EXPECT_EQ(sketches.cleared, (std::vector<ENTITY*>{plane, second}));
}

}  // namespace
