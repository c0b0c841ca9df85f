#pragma once
// A 100 x 50 plate, 2 thick with inner radius 2, in the harness's model:
// a flat feature over [0, 100] x [0, 50], regenerated into its solid. Its
// outline runs counter-clockwise, so the long top edge runs from (100, 50)
// to (0, 50).

#include <gtest/gtest.h>

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "objects_test_support.h"
#include "platform/kernel/bb/api_block.h"

namespace flange_test {

constexpr double plate_length = 100.0;
constexpr double plate_width = 50.0;
constexpr double plate_thickness = 2.0;
constexpr double plate_radius = 2.0;

struct Plate {
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    flat_object* flat() const { return plate->get_FlatObject(); }
};

inline Plate make_plate(smpart_manager* root)
{
    register_feature_classes();
    Plate made;
    EXPECT_TRUE(api_qvl_create_smpart(root, &made.part, plate_thickness, plate_radius, "").ok());
    EXPECT_TRUE(api_qvl_create_flat_feature(made.part, &made.plate).ok());
    EXPECT_TRUE(made.plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
    EXPECT_TRUE(made.plate->get_FlatObject()
                    ->build_Body1D(objects_test::rectangle(0.0, 0.0, plate_length, plate_width))
                    .ok());
    EXPECT_FALSE(regenerate_part(made.part).status.is_error());
    return made;
}

inline VERTEX_REFERENCE corner(const Plate& plate, double x, double y)
{
    VERTEX_REFERENCE reference;
    EXPECT_TRUE(find_vertex_reference_at(plate.flat(), SPAposition(x, y, 0.0), reference)) << x << ", " << y;
    return reference;
}

}  // namespace flange_test
