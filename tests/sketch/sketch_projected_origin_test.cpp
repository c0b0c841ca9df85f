// A sketch whose origin is a point of a line projected from a plate's edge:
// when it follows its origin, its placement brings that projected line up
// to date first. The line's own end stage comes only after every
// placement of the pass, so without that the sketch would follow where
// the edge was and be one pass late.

#include "model/objects/part_regeneration.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <string>

namespace {

using sketch_test::expect_position_near;

class SketchProjectedOrigin : public sketch_test::SketchPart {};

// A 100 x 60 plate, the line projected from its right side (100, 0) to
// (100, 60), and a 20 x 10 rectangle whose origin is that line's start;
// its corner sits 5 right of and 70 above the origin, clear of the plate.
TEST_F(SketchProjectedOrigin, OnePassPutsTheSketchAtTheMovedOrigin)
{
    model_test::active_root active(root);
    flat_object* plate = add_plate(100.0, 60.0);
    sketch_feature* sketch = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
    ASSERT_TRUE(api_run([&] {
                    sketch->reset_Vertices();
                    sketch->set_VertexCount(4);
                    const SPAposition corners[] = {{105, 70, 0}, {125, 70, 0}, {125, 80, 0}, {105, 80, 0}};
                    for (int i = 0; i < 4; ++i)
                        sketch->move_Vertex(i, corners[i]);
                    sketch->create_VertexDimensions(4);
                }).ok());
    ASSERT_TRUE(sketch->rebuild_Wire(true).ok());
    ASSERT_NE(sketch_test::make_projected_edge_origin(sketch, plane, plate, 100.0, 30.0), nullptr);
    regenerate();
    SPAposition origin;
    ASSERT_TRUE(sketch->get_ReferencePosition(origin));
    expect_position_near(origin, 100.0, 0.0);

    // The plate's right side moves 30 to the right; one pass with the
    // sketch following its origin.
    ASSERT_TRUE(plate->move_OutlineVertex(sketch_test::outline_vertex_at(plate, 100.0, 0.0), {130.0, 0.0, 0.0}, true));
    ASSERT_TRUE(plate->move_OutlineVertex(sketch_test::outline_vertex_at(plate, 100.0, 60.0), {130.0, 60.0, 0.0}, true));
    sketch->set_FollowOrigin(true);
    ENTITY_LIST rebuilt, failed;
    regen_status status(regen_status::DONE, part);
    ASSERT_TRUE(api_run([&] { status = regenerate_features(part, get_regeneration_list(part), rebuilt, failed); }).ok());
    sketch->set_FollowOrigin(false);
    EXPECT_FALSE(status.is_error());
    EXPECT_EQ(failed.count(), 0);

    ASSERT_TRUE(sketch->get_ReferencePosition(origin));
    expect_position_near(origin, 130.0, 0.0);
    const SPAposition followed[] = {{135, 70, 0}, {155, 70, 0}, {155, 80, 0}, {135, 80, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        expect_position_near(sketch->get_VertexPosition(i), followed[i].x(), followed[i].y());
    }
    // The outline itself follows too: its first vertex is at the new place.
    expect_position_near(sketch->get_VertexEntity(0)->position(), 135.0, 70.0);
}

}  // namespace
