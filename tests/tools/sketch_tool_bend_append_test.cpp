// The sketch tool appending a freeform sketch at the bend of a flange on a
// 100 x 50 plate, with what the flange creation hands over: the flange's
// sketch plane, its base edge line as the first side and the line's start
// as the origin; and those kept inputs forgotten once undo takes the flange
// away.

#include <gtest/gtest.h>

#include "features/flange_bend_feature.h"
#include "flange_plate.h"
#include "long_edge_flange.h"
#include "model/objects/bend_object.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "tool_harness.h"
#include "tools/flange_creation.h"
#include "tools/sketch_tool.h"
#include "tools/tool_manager.h"

namespace {

class SketchBendAppend : public ::testing::Test {
protected:
    SketchBendAppend() : plate(flange_test::make_plate(harness.root()))
    {
        auto made_tool = std::make_unique<vm_qvl_sketch_tool>();
        tool = made_tool.get();
        harness.tools().add_tool(tool_sketch, std::move(made_tool));
        const flange_creation::Request request = flange_test::long_edge_flange_request(plate);
        flange = flange_creation::apply(request);
        EXPECT_TRUE(flange.ok) << flange.why;
    }

    // An edge of the bend, as a click on it leaves the manager's pick.
    EDGE* pick_bend_edge()
    {
        bend_object* bend = flange.bend == nullptr ? nullptr : flange.bend->get_BendObject();
        if (bend == nullptr || bend->get_Body3D() == nullptr)
            return nullptr;
        ENTITY_LIST edges;
        get_edges(bend->get_Body3D(), edges);
        for (ENTITY* e : edges) {
            harness.tools().set_PickedEntity(e);
            VERTEX_REFERENCE start, end;
            EDGE* edge = harness.tools().get_PickedEdge();
            if (edge != nullptr && harness.tools().get_PickedFlatObject() == bend &&
                get_edge_vertex_references(edge, start, end))
                return edge;
        }
        return nullptr;
    }

    void hand_over()
    {
        tool->set_BasePlane(flange.plane);
        tool->set_EdgeLine(flange.base_edge_line);
        tool->set_UseEdgeLine(true);
        tool->set_OriginSource(flange.base_edge_line);
        tool->set_OriginSnapKind(2);  // the line's start
    }

    tool_harness::ToolHarness harness;
    flange_test::Plate plate;
    flange_creation::Result flange;
    vm_qvl_sketch_tool* tool = nullptr;
};

void expect_at(const SPAposition& p, const SPAposition& q, const char* what)
{
    EXPECT_NEAR(p.x(), q.x(), 1e-9) << what;
    EXPECT_NEAR(p.y(), q.y(), 1e-9) << what;
    EXPECT_NEAR(p.z(), q.z(), 1e-9) << what;
}

TEST_F(SketchBendAppend, TheFlangesPlaneEdgeLineAndOriginStartTheSketch)
{
    ASSERT_TRUE(flange.ok);
    ASSERT_NE(pick_bend_edge(), nullptr);
    hand_over();
    const std::size_t planes_before = flange.plane->get_ConstructionEntities().size();
    ASSERT_TRUE(harness.command(vm_qvl_sketch_tool::append_freeform_command));
    sketch_feature* drawn = tool->sketch();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->get_SketchPlane(), flange.plane);
    EXPECT_EQ(flange.plane->get_ConstructionEntities().size(), planes_before);
    // The base edge line's end and start are the first two vertices; the
    // rubber band follows from the third.
    EXPECT_EQ(tool->vertex_index(), 2);
    expect_at(drawn->get_VertexPosition(0), flange.base_edge_line->get_EndPosition(), "first vertex");
    expect_at(drawn->get_VertexPosition(1), flange.base_edge_line->get_StartPosition(), "second vertex");
    ASSERT_NE(drawn->get_OriginSnapPoint(), nullptr);
    SPAposition origin;
    ASSERT_TRUE(drawn->get_OriginSnapPoint()->get_LocalPosition(origin));
    expect_at(origin, flange.base_edge_line->get_StartPosition(), "origin");
}

TEST_F(SketchBendAppend, KeptInputsAreForgottenOnceUndoTakesTheFlangeAway)
{
    ASSERT_TRUE(flange.ok);
    hand_over();
    EXPECT_EQ(tool->base_plane(), flange.plane);
    EXPECT_EQ(tool->edge_line(), flange.base_edge_line);
    EXPECT_EQ(tool->origin_source(), flange.base_edge_line);
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(tool->base_plane(), nullptr);
    EXPECT_EQ(tool->edge_line(), nullptr);
    EXPECT_EQ(tool->origin_source(), nullptr);
}

}  // namespace
