#pragma once
// Punches placed on a plate as the punch tool places them, for the tests of
// the punch collection and the exports that draw from it.

#include <gtest/gtest.h>

#include "features/flat_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_feature_rectangular.h"
#include "sketch/snap_point_kinds.h"

namespace punch_collection_test {

// Measured from the plate's corner at (0, 0): the distances place the
// punch's centre.
inline void place(flat_feature* plate, punch_feature_ver2* punch, double x, double y)
{
    VERTEX_REFERENCE corner;
    VERTEX* vertex = nullptr;
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
    ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
    punch->set_Distances(x, y);
    const outcome outlined = punch->update_Outline();
    ASSERT_TRUE(outlined.ok()) << outlined.message();
}

inline punch_feature_circular* round_punch(smpart* part, flat_feature* plate, double diameter, double x, double y)
{
    punch_feature_circular* punch = nullptr;
    EXPECT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
    double taken = 0.0;
    punch->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::diameter_id), diameter, taken, 0);
    place(plate, punch, x, y);
    return punch;
}

// Hung at its centre (insertion point 4).
inline punch_feature_rectangular* rectangular_punch(smpart* part, flat_feature* plate, double size_x, double size_y,
                                                    double rotation, double x, double y)
{
    punch_feature_rectangular* punch = nullptr;
    EXPECT_TRUE(api_qvl_create_punch_feature_rectangular(part, &punch).ok());
    double taken = 0.0;
    int taken_code = 0;
    punch->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::size_x_id), size_x, taken, 0);
    punch->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::size_y_id), size_y, taken, 0);
    punch->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::angle_id), rotation, taken, 0);
    punch->set_IntegerParameter(static_cast<ParameterId>(punch_feature_ver2::insertion_point_id), 4, taken_code, 0);
    place(plate, punch, x, y);
    return punch;
}

}  // namespace punch_collection_test
