#pragma once
// A strip 50 x 5 beside a part's other plates, its corner at (200, 0)
// rounded by a fillet of radius 20 with the 4.99 its short edge holds:
// every rebuild of the part tells the user so, in the same words. It shows
// whether an edit's road, and a redo of its step, tell what their rebuild
// met. (Needs the model tests' objects_test_support.h on the include path.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/feature_create_operations.h"
#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "features/flat_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "objects_test_support.h"

namespace test_support {

inline constexpr const char* unfitting_fillet_text =
    "The fillet radius 20 does not fit the corner at (200, 0): it is rounded with 4.99.";

inline void add_strip_with_unfitting_fillet(smpart* part)
{
    flat_feature* strip = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &strip).ok());
    ASSERT_TRUE(strip->create_FlatObject({}, {}, 0, true, nullptr).ok());
    ASSERT_TRUE(strip->get_FlatObject()->build_Body1D(objects_test::rectangle(200.0, 0.0, 250.0, 5.0)).ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 20.0, &fillet).ok());
    VERTEX_REFERENCE corner;
    ASSERT_TRUE(find_vertex_reference_at(strip->get_FlatObject(), SPAposition(200.0, 0.0, 0.0), corner));
    ASSERT_NE(fillet->add_Corner(corner), nullptr);
    ASSERT_EQ(regenerate_part(part).messages, std::vector<std::string>{unfitting_fillet_text});
}

}  // namespace test_support
