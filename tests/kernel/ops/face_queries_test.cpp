// Segment overlap, straight edges shared between faces, cone extents and
// loop lengths on kernel-made bodies, against closed forms.

#include "ops_test_support.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/cone_extent.h"
#include "platform/kernel/queries/part_figures.h"
#include "platform/kernel/queries/segment_overlap.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>

namespace {

struct OverlapCase {
    const char* name;
    double b0, b1;  // B along the x axis; A is [0, 10]
    double offset;  // B moved off A's line by this much in y
    bool overlap;
};

TEST(SegmentsOverlap, OnOneLineTable)
{
    const OverlapCase cases[] = {
        {"end to end", 10, 20, 0, false},
        {"partly", 5, 20, 0, true},
        {"covering", -5, 15, 0, true},
        {"the same reversed", 10, 0, 0, true},
        {"shared start", 0, 5, 0, true},
        {"touching behind", -5, 0, 0, false},
        {"apart ahead", 12, 20, 0, false},
        {"apart behind", -5, -2, 0, false},
        {"inside reversed", 3, 2, 0, true},
        {"behind reversed, reaching in", 4, -3, 0, true},
        {"within tolerance of the line", 2, 8, 0.5e-6, true},
        {"off the line", 2, 8, 2e-6, false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(segments_overlap({0, 0, 0}, {10, 0, 0}, {c.b0, c.offset, 0}, {c.b1, c.offset, 0}, 1e-6), c.overlap);
        // The test does not depend on which segment comes first.
        EXPECT_EQ(segments_overlap({c.b0, c.offset, 0}, {c.b1, c.offset, 0}, {0, 0, 0}, {10, 0, 0}, 1e-6), c.overlap);
    }
}

TEST(SegmentsOverlap, DirectionsAndDegenerateSegments)
{
    EXPECT_FALSE(segments_overlap({0, 0, 0}, {10, 0, 0}, {2, 0, 0}, {8, 1, 0}, 1e-6));  // crossing at a slant
    EXPECT_TRUE(segments_overlap({0, 0, 0}, {10, 10, 10}, {5, 5, 5}, {20, 20, 20}, 1e-6));
    EXPECT_FALSE(segments_overlap({0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5 + 1e-9, 0, 0}, 1e-6));
    EXPECT_FALSE(segments_overlap({0, 0, 0}, {1e-9, 0, 0}, {0, 0, 0}, {5, 0, 0}, 1e-6));
}

TEST(EdgeListsOverlap, PairsAreTestedWithTheConnectionTolerance)
{
    using list = std::vector<SPAposition>;
    const list sa{{0, 0, 0}, {0, 0, 0}}, ea{{0, 10, 0}, {10, 0, 0}};
    EXPECT_TRUE(edge_lists_overlap(sa, ea, list{{5, 5e-7, 0}}, list{{20, 5e-7, 0}}, 0.01));
    // The connection tolerance (at least 1e-8) screens pairs first ...
    EXPECT_FALSE(edge_lists_overlap(sa, ea, list{{5, 5e-7, 0}}, list{{20, 5e-7, 0}}, 0.0));
    // ... and the overlap itself is judged within 1e-6 whatever it is.
    EXPECT_FALSE(edge_lists_overlap(sa, ea, list{{5, 0.001, 0}}, list{{20, 0.001, 0}}, 0.01));
    EXPECT_FALSE(edge_lists_overlap(sa, ea, list{{10, 0, 0}}, list{{20, 0, 0}}, 0.01));
    EXPECT_FALSE(edge_lists_overlap(sa, ea, list{}, list{}, 0.01));
    EXPECT_FALSE(edge_lists_overlap(sa, list{{0, 10, 0}}, list{{5, 0, 0}}, list{{20, 0, 0}}, 0.01));
}

TEST(StraightEdgeEnds, FacesOfABlockAndACylinder)
{
    BODY* box = block({0, 0, 0}, {20, 10, 5});
    ASSERT_TRUE(api_apply_transf(box, translate_transf(SPAvector(100, 0, 0))).ok());
    std::vector<SPAposition> starts, ends;
    double perimeter = 0;
    const std::vector<FACE*> faces = faces_of(box);
    collect_straight_edge_ends(faces[0], 0.01, true, starts, ends);
    ASSERT_EQ(starts.size(), 4u);
    ASSERT_EQ(ends.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        perimeter += (ends[i] - starts[i]).len();
        EXPECT_GE(starts[i].x(), 100 - 1e-9);  // model space
    }
    // Whichever face comes first, its perimeter is one of the block's three.
    EXPECT_TRUE(std::fabs(perimeter - 60) < 1e-9 || std::fabs(perimeter - 50) < 1e-9 ||
                std::fabs(perimeter - 30) < 1e-9);

    // Adjacent faces share an edge, opposite faces do not.
    int sharing = 0;
    for (FACE* other : faces) {
        std::vector<SPAposition> s2, e2;
        collect_straight_edge_ends(other, 0.01, true, s2, e2);
        if (other != faces[0] && edge_lists_overlap(starts, ends, s2, e2, 1e-6))
            ++sharing;
    }
    EXPECT_EQ(sharing, 4);

    BODY* cylinder = cylinder_cone(5, 5, 5, 10);
    for (FACE* f : faces_of(cylinder)) {
        starts.push_back({1, 2, 3});
        collect_straight_edge_ends(f, 0.01, true, starts, ends);
        if (!is_CONE(f->geometry())) {
            EXPECT_TRUE(starts.empty() && ends.empty());  // a circle only
        }
    }
    api_del_entity(box);
    api_del_entity(cylinder);
}

TEST(ConeAxisExtent, FrustaAndCylinders)
{
    struct Case {
        const char* name;
        double r0, r1;
        bool inside_out;  // the surface negated: the same points, the cosine below 0
        bool apex;
        double apex_z;
    };
    // Height 10: the apex lies where the radius, falling linearly, reaches 0.
    const Case cases[] = {
        {"narrowing upwards", 5, 2, false, true, 10 * 5 / 3.0},
        {"widening upwards", 2, 5, false, true, -10 * 2 / 3.0},
        {"narrowing, inside out", 5, 2, true, true, 10 * 5 / 3.0},
        {"widening, inside out", 2, 5, true, true, -10 * 2 / 3.0},
        {"cylinder", 5, 5, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* body = cylinder_cone(c.r0, c.r0, c.r1, 10);
        ASSERT_TRUE(api_apply_transf(body, translate_transf(SPAvector(0, 3, 0))).ok());
        FACE* side = nullptr;
        for (FACE* f : faces_of(body))
            if (is_CONE(f->geometry()))
                side = f;
        ASSERT_NE(side, nullptr);
        if (c.inside_out) {
            auto* surface = static_cast<CONE*>(side->geometry());
            cone negated = surface->def();
            negated.negate();
            ASSERT_TRUE(api_run([&] { surface->set_def(negated); }).ok());
            ASSERT_LT(surface->def().cosine_angle, 0);
        }
        ConeAxisExtent extent;
        ASSERT_TRUE(get_cone_face_axis_extent(side, extent));
        const SPAposition bottom(0, 3, 0), top(0, 3, 10);
        // The ends are ordered along the cone's own axis, whichever way it points.
        const bool up = extent.high_end.z() > extent.low_end.z();
        EXPECT_NEAR((extent.low_end - (up ? bottom : top)).len(), 0, 1e-9);
        EXPECT_NEAR((extent.high_end - (up ? top : bottom)).len(), 0, 1e-9);
        EXPECT_EQ(extent.has_apex, c.apex);
        if (c.apex) {
            EXPECT_NEAR((extent.apex - SPAposition(0, 3, c.apex_z)).len(), 0, 1e-9);
        }
        api_del_entity(body);
    }
    ConeAxisExtent none;
    EXPECT_FALSE(get_cone_face_axis_extent(nullptr, none));
    BODY* box = block();
    EXPECT_FALSE(get_cone_face_axis_extent(faces_of(box)[0], none));
    api_del_entity(box);
}

TEST(PartFigures, LoopLengthsAndAreas)
{
    BODY* box = block({0, 0, 0}, {20, 10, 5});
    int loops = 0;
    // Two faces of each of the perimeters 60, 50 and 30.
    EXPECT_NEAR(get_face_loops_length(box, loops), 280, 1e-9);
    EXPECT_EQ(loops, 6);
    EXPECT_NEAR(get_entity_area(box), 2 * (200 + 100 + 50), 1e-9);

    BODY* drill = cylinder_cone(2, 2, 2, 20);
    ASSERT_TRUE(api_apply_transf(drill, translate_transf(SPAvector(10, 5, -5))).ok());
    ASSERT_TRUE(api_subtract(drill, box).ok());
    // The hole adds a loop to the top and to the bottom and its wall (two
    // circles, a seam line counted from both sides or none).
    const double length = get_face_loops_length(box, loops);
    const double circles = 4 * 2 * pi * 2;
    EXPECT_TRUE(std::fabs(length - (280 + circles)) < 1e-6 || std::fabs(length - (280 + circles + 10)) < 1e-6)
        << length;
    EXPECT_GE(loops, 9);
    EXPECT_NEAR(get_entity_area(box), 700 - 2 * pi * 4 + 2 * pi * 2 * 5, 1e-3);

    EXPECT_EQ(get_face_loops_length(nullptr, loops), 0);
    EXPECT_EQ(loops, 0);
    EXPECT_EQ(get_entity_area(nullptr), 0);
    api_del_entity(box);
}

}  // namespace
