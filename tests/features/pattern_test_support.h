#pragma once
// What the pattern tests share: a square plate with one square hole made by
// a cut flat, and a check that the plate's outline has a hole's corners
// where each copy should be.

#include "corner_test_support.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/objects/flat_object.h"
#include "objects_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace pattern_test {

class PlateWithHoleTest : public corner_test::CornerPartTest {
protected:
    // The plate from (low, low) to (high, high) with a hole of side 2·half
    // centred at (cx, cy), regenerated.
    void make_plate_with_hole(double low, double high, double cx, double cy, double half)
    {
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(low, low, high, high)).ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &hole).ok());
        ASSERT_TRUE(hole->create_FlatObject({}, {}, 0, false, nullptr).ok());
        ASSERT_TRUE(
            hole->get_FlatObject()->build_Body1D(objects_test::rectangle(cx - half, cy - half, cx + half, cy + half)).ok());
        hole_half = half;
        regenerate();
    }

    BODY* sheet() const { return plate->get_FlatObject()->get_Body2D(); }

    // The body has, within 1e-6, a vertex at each of the points, and as many
    // vertices as the plate's four corners and the points.
    static void expect_corners_at(BODY* body, const std::vector<SPAposition>& corners)
    {
        ENTITY_LIST vertices;
        ASSERT_TRUE(api_get_vertices(body, vertices).ok());
        const SPAtransf to_model = get_owner_body_transf(body);
        EXPECT_EQ(vertices.iteration_count(), 4 + static_cast<int>(corners.size()));
        for (const SPAposition& c : corners) {
            bool found = false;
            for (ENTITY* v : vertices) {
                const SPAposition p = static_cast<VERTEX*>(v)->position() * to_model;
                found = found || (std::fabs(p.x() - c.x()) < 1e-6 && std::fabs(p.y() - c.y()) < 1e-6);
            }
            EXPECT_TRUE(found) << "hole corner " << c.x() << ", " << c.y();
        }
    }

    // The four corners of an unturned hole at each centre.
    void expect_holes_at(BODY* body, const std::vector<std::pair<double, double>>& centres) const
    {
        std::vector<SPAposition> corners;
        const double h = hole_half;
        for (const auto& [cx, cy] : centres)
            for (const auto& [sx, sy] : {std::pair{-h, -h}, {h, -h}, {h, h}, {-h, h}})
                corners.emplace_back(cx + sx, cy + sy, 0.0);
        expect_corners_at(body, corners);
    }

    flat_feature* plate = nullptr;
    flat_feature* hole = nullptr;
    double hole_half = 0.0;
};

}  // namespace pattern_test
