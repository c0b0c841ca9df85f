#pragma once
// A plate of 100 x 60 with a 90 degree flange bend over its whole 100 edge
// (the edge at y = 60, run in the outline's direction from x = 100 to 0)
// and the flange's flat of length L beyond the bend, as the flange tool
// builds it.

#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"

#include <gtest/gtest.h>

#include <array>

namespace flange_test {

struct FlangedPlate {
    flat_feature* plate = nullptr;
    flange_bend_feature* bend = nullptr;
    flat_feature* flange = nullptr;
};

inline VERTEX_REFERENCE reference_at(flat_object* flat, double x, double y)
{
    VERTEX_REFERENCE reference;
    VERTEX* vertex = nullptr;
    EXPECT_TRUE(find_vertex_reference_at(flat, SPAposition(x, y, 0.0), reference, vertex)) << x << ", " << y;
    return reference;
}

// The plate alone, regenerated.
inline flat_feature* make_plate(smpart* part, double width = 100.0, double depth = 60.0)
{
    flat_feature* plate = nullptr;
    EXPECT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
    EXPECT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
    EXPECT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, width, depth)).ok());
    EXPECT_FALSE(regenerate_part(part).status.is_error());
    return plate;
}

// The flange's flat hung from the bend zone's far corners.
inline flat_feature* hang_flange(smpart* part, const std::array<VERTEX_REFERENCE, 4>& corners, double flange_length)
{
    SPAposition c1, c2;
    corners[2].get_Position(c1);
    corners[3].get_Position(c2);
    flat_feature* flange = nullptr;
    EXPECT_TRUE(api_qvl_create_flat_feature(part, &flange).ok());
    EXPECT_TRUE(flange->create_FlatObject(corners[2], corners[3], 0, true, nullptr).ok());
    // The flange follows the bend's far corners as a flange feature does.
    flange->set_StateBit0(true);
    (void)flange->get_FlatObject()->regenerate_begin();  // the outline is drawn in the references' frame
    EXPECT_TRUE(flange->get_FlatObject()
                    ->build_Body1D(objects_test::rectangle(c2.x(), c2.y(), c1.x(), c1.y() + flange_length))
                    .ok());
    return flange;
}

inline FlangedPlate make_flanged_plate(smpart* part, double radius, double flange_length,
                                       flange_placement::Dimensions dims = {flange_placement::two_distances, 0.0, 0.0,
                                                                            100.0, 0.0, 0.0})
{
    FlangedPlate made;
    made.plate = make_plate(part);
    EXPECT_TRUE(api_qvl_create_flange_bend_feature(part, &made.bend).ok());
    made.bend->set_Dimensions(dims);
    std::array<VERTEX_REFERENCE, 4> corners;
    flat_object* flat = made.plate->get_FlatObject();
    const outcome created = made.bend->create_on_edge(flat, nullptr, radius, 90.0, false, reference_at(flat, 100, 60),
                                                      reference_at(flat, 0, 60), corners);
    EXPECT_TRUE(created.ok()) << created.message();
    if (!created.ok())
        return made;
    made.flange = hang_flange(part, corners, flange_length);
    const RegenerationResult regenerated = regenerate_part(part);
    EXPECT_FALSE(regenerated.status.is_error());
    for (const std::string& m : regenerated.messages)
        ADD_FAILURE() << m;
    return made;
}

}  // namespace flange_test
