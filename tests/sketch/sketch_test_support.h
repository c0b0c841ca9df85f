#pragma once

// A part with a sketch plane and a rectangular plate on it, for the sketch
// tests: the plane is the part's base plane (no references) unless given
// references, the plate a flat of a feature after it.

#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/neighbour_slot.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/projected_lines.h"
#include "sketch/register_sketch_classes.h"
#include "sketch/sketch_attribute_lookups.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_plane_answers.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sketch_test {

class SketchPart : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_sketch_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 2.0, "").ok());
        ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &plane).ok());
    }

    // A plate [0, width] x [0, height] on the plane, regenerated.
    flat_object* add_plate(double width, double height)
    {
        auto* owner = new objects_test::plate_feature(part, "Plate");
        flat_object* flat = nullptr;
        EXPECT_TRUE(api_qvl_create_flat_object(owner, 0, true, plane, &flat).ok());
        EXPECT_TRUE(flat->build_Body1D(objects_test::rectangle(0.0, 0.0, width, height)).ok());
        owner->objects.push_back(flat);
        regenerate();
        return flat;
    }

    void regenerate()
    {
        const RegenerationResult result = regenerate_part(part);
        EXPECT_FALSE(result.status.is_error()) << (result.messages.empty() ? "" : result.messages.front());
    }

    SketchPlaneAnswers answers;
    ScopedNeighbour<SketchesNeighbour> installed{&answers};
    SketchAttributeLookups attribute_lookups;
    ScopedNeighbour<SketchAttributeFinders> installed_lookups{&attribute_lookups};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    sketch_plane* plane = nullptr;
};

// The outline vertex of the flat at (x, y).
inline VERTEX* outline_vertex_at(const flat_object* flat, double x, double y)
{
    ENTITY_LIST vertices;
    get_vertices(flat->get_Body1D(), vertices);
    for (ENTITY* e : vertices) {
        auto* v = static_cast<VERTEX*>(e);
        if (distance_to_point(v->position(), SPAposition(x, y, 0.0)) < 1e-9)
            return v;
    }
    ADD_FAILURE() << "no outline vertex at " << x << ", " << y;
    return nullptr;
}

// The outline edge of the flat whose mid point is (x, y).
inline EDGE* outline_edge_at(const flat_object* flat, double x, double y)
{
    ENTITY_LIST edges;
    get_edges(flat->get_Body1D(), edges);
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        if (distance_to_point(edge->mid_pos(), SPAposition(x, y, 0.0)) < 1e-9)
            return edge;
    }
    ADD_FAILURE() << "no outline edge with its middle at " << x << ", " << y;
    return nullptr;
}

// A width x height rectangle sketch on the plane with its vertex
// dimensions, vertex 0 at the origin, counterclockwise.
inline sketch_feature* make_rectangle_sketch(smpart* part, sketch_plane* plane, double width, double height)
{
    sketch_feature* sketch = nullptr;
    EXPECT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
    EXPECT_TRUE(api_run([&] {
                    sketch->reset_Vertices();
                    sketch->set_VertexCount(4);
                    const SPAposition corners[] = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
                    for (int i = 0; i < 4; ++i)
                        sketch->move_Vertex(i, corners[i]);
                    sketch->create_VertexDimensions(4);
                }).ok());
    EXPECT_TRUE(sketch->rebuild_Wire(true).ok());
    return sketch;
}

inline void expect_position_near(const SPAposition& p, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(p.x(), x, 1e-9);
    EXPECT_NEAR(p.y(), y, 1e-9);
    EXPECT_NEAR(p.z(), z, 1e-9);
}

// The line projected in the flat view from the flat's outline edge whose
// middle is (x, y), its start made the sketch's origin; null when it could
// not be made.
inline projected_edge* make_projected_edge_origin(sketch_feature* sketch, sketch_plane* plane, const flat_object* flat,
                                                  double x, double y)
{
    projected_edge* line = nullptr;
    if (!api_qvl_create_projected_edge(plane, 2, 0, EDGE_REFERENCE(outline_edge_at(flat, x, y), 0, 0), &line).ok())
        return nullptr;
    EXPECT_TRUE(api_run([&] {
                    auto* origin = new snap_point_construction_line(sketch, sketch, true, line, snap_start);
                    sketch->set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, origin, 0);
                }).ok());
    return line;
}

}  // namespace sketch_test
