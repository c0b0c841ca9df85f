#pragma once
// A feature that depends on a corner feature, as the corner tools' editing
// tests need one: a second plate of the part whose frame stands on two
// vertices of a plate, the first of them a vertex the corner feature made
// (a fillet's tangent point, a chamfer's end). The plate is drawn as a
// square in the part's coordinates and is not moved by its references.

#include <gtest/gtest.h>

#include <vector>

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/make_edges.h"

namespace corner_test {

// The square [x0, x0 + side] x [y0, y0 + side] of the part's plane, placed
// by the plate's vertices at origin and axis; the part regenerated.
inline flat_feature* plate_placed_by(smpart* part, const flat_object* plate, const SPAposition& origin,
                                     const SPAposition& axis, double x0, double y0, double side)
{
    VERTEX_REFERENCE origin_reference, axis_reference;
    EXPECT_TRUE(find_vertex_reference_at(plate, origin, origin_reference)) << "no vertex at the origin";
    EXPECT_TRUE(find_vertex_reference_at(plate, axis, axis_reference)) << "no vertex at the axis point";
    flat_feature* placed = nullptr;
    EXPECT_TRUE(api_qvl_create_flat_feature(part, &placed).ok());
    if (placed == nullptr)
        return nullptr;
    EXPECT_TRUE(placed->create_FlatObject(origin_reference, axis_reference, 0, true, nullptr).ok());
    const SPAposition corners[] = {
        {x0, y0, 0.0}, {x0 + side, y0, 0.0}, {x0 + side, y0 + side, 0.0}, {x0, y0 + side, 0.0}};
    std::vector<EDGE*> square;
    for (int i = 0; i < 4; ++i) {
        EDGE* side_edge = nullptr;
        EXPECT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], side_edge).ok());
        square.push_back(side_edge);
    }
    EXPECT_TRUE(placed->get_FlatObject()->build_Body1D(square).ok());
    EXPECT_FALSE(regenerate_part(part).status.is_error());
    return placed;
}

}  // namespace corner_test
