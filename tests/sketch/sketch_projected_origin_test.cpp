// A sketch whose origin is a point of a line projected from a plate's edge
// follows that origin through the part's regeneration alone: the
// regeneration marks it to follow, and its placement brings the projected
// line up to date first (the line's own end stage comes only after every
// placement of the pass) and solves its vertex dimensions again from there.
// One undo puts the plate and the sketches back.

#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/part_regeneration.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <string>

namespace {

using sketch_test::expect_position_near;

class SketchProjectedOrigin : public sketch_test::SketchPart {
protected:
    // A 100 x 60 plate sketch, the line projected from its right side
    // (100, 0) to (100, 60), and a 20 x 10 rectangle whose origin is that
    // line's start; its corner sits 5 right of and 70 above the origin,
    // clear of the plate.
    void SetUp() override
    {
        SketchPart::SetUp();
        active = std::make_unique<model_test::active_root>(root);
        plate = sketch_test::make_rectangle_sketch(part, plane, 100.0, 60.0);
        ASSERT_NE(plate, nullptr);
        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &rectangle).ok());
        ASSERT_TRUE(api_run([&] {
                        rectangle->reset_Vertices();
                        rectangle->set_VertexCount(4);
                        const SPAposition corners[] = {{105, 70, 0}, {125, 70, 0}, {125, 80, 0}, {105, 80, 0}};
                        for (int i = 0; i < 4; ++i)
                            rectangle->move_Vertex(i, corners[i]);
                        rectangle->create_VertexDimensions(4);
                    }).ok());
        ASSERT_TRUE(rectangle->rebuild_Wire(true).ok());
        ASSERT_NE(sketch_test::make_projected_edge_origin(rectangle, plane, plate->get_FlatObject(), 100.0, 30.0),
                  nullptr);
        // A second rectangle measured the same way from the first one's
        // right side: 5 right of its corner (125, 70).
        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &further).ok());
        ASSERT_TRUE(api_run([&] {
                        further->reset_Vertices();
                        further->set_VertexCount(4);
                        for (int i = 0; i < 4; ++i)
                            further->move_Vertex(i, SPAposition(130, 70, 0) + corner_steps[i]);
                        further->create_VertexDimensions(4);
                    }).ok());
        ASSERT_TRUE(further->rebuild_Wire(true).ok());
        ASSERT_NE(sketch_test::make_projected_edge_origin(further, plane, rectangle->get_FlatObject(), 125.0, 75.0),
                  nullptr);
        regenerate();
        SPAposition origin;
        ASSERT_TRUE(rectangle->get_ReferencePosition(origin));
        expect_position_near(origin, 100.0, 0.0);
    }

    static void expect_at(const sketch_feature* sketch, double x, double y)
    {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("vertex " + std::to_string(i));
            const SPAposition want = SPAposition(x, y, 0) + corner_steps[i];
            expect_position_near(sketch->get_VertexPosition(i), want.x(), want.y());
            // The outline itself follows too.
            expect_position_near(sketch->get_VertexEntity(i)->position(), want.x(), want.y());
        }
    }
    void expect_rectangles_at(double x, double y) const
    {
        {
            SCOPED_TRACE("the rectangle");
            expect_at(rectangle, x, y);
        }
        SCOPED_TRACE("the rectangle measured from it");
        expect_at(further, x + 25.0, y);
    }

    static inline const SPAvector corner_steps[4] = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}};

    // Undo regenerates the model through the pass the program installs.
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> installed_pass{&pass};
    std::unique_ptr<model_test::active_root> active;
    sketch_feature* plate = nullptr;
    sketch_feature* rectangle = nullptr;
    sketch_feature* further = nullptr;
};

// The plate's vertex 1 typed 30 further right as the Sketch Variables
// panel types it (one undo step), then the part regenerated: from the
// plate's sketch, as its edits do, or as a whole. The rectangle follows
// its origin to (130, 0) in that regeneration, and the rectangle measured
// from it follows it (the change reaches it through the first one's
// projected side); one undo puts all three back.
TEST_F(SketchProjectedOrigin, TheRegenerationAloneTakesTheSketchToTheMovedOriginAndOneUndoBack)
{
    struct Case {
        const char* name;
        bool from_the_plate;
    };
    const Case cases[] = {{"from the plate's sketch", true}, {"the whole part", false}};
    history_manager* history = root->get_HistoryManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = model_test::save_text_undated(root);
        sketch_vertex_dimensions* corner = plate->get_VertexDimensions(1);
        ASSERT_NE(corner, nullptr);
        RegenerationResult result;
        ASSERT_TRUE(api_run([&] {
                        record_delta_state_event();
                        double taken = 0.0;
                        ASSERT_TRUE(corner->set_DoubleParameter(sketch_vertex_dimensions::distance_x_parameter,
                                                                130.0, taken, 0));
                        record_change_double_event(corner, sketch_vertex_dimensions::distance_x_parameter, 100.0,
                                                   130.0);
                        result = c.from_the_plate ? regenerate_part(part, plate) : regenerate_part(part);
                    }).ok());
        EXPECT_FALSE(result.status.is_error()) << (result.messages.empty() ? "" : result.messages.front());
        SPAposition origin;
        ASSERT_TRUE(rectangle->get_ReferencePosition(origin));
        expect_position_near(origin, 130.0, 0.0);
        expect_rectangles_at(135.0, 70.0);
        EXPECT_FALSE(rectangle->get_FollowOrigin()) << "no mark outlives the regeneration";

        ASSERT_TRUE(history->undo_last_group());
        history->clear_RedoList();
        ASSERT_TRUE(rectangle->get_ReferencePosition(origin));
        expect_position_near(origin, 100.0, 0.0);
        expect_rectangles_at(105.0, 70.0);
        const std::string after = model_test::save_text_undated(root);
        EXPECT_TRUE(after == before) << "the undo gives back the saved text";
    }
}

// The rectangle's fourth corner held by a fixed snap point: its other
// corners follow the origin, that one stays. The plate's corner typed 40
// to the left takes the rectangle's first three corners past the held one,
// so that its outline would cross itself: the change is refused with the
// rectangle's reason, and the part stays as it was.
TEST_F(SketchProjectedOrigin, AnOriginThatWouldMakeTheSketchCrossItselfIsRefusedWithItsReason)
{
    ASSERT_TRUE(api_run([&] { new snap_point_position(rectangle->get_VertexEntity(3), nullptr, true, {105, 80, 0}); })
                    .ok());
    ASSERT_TRUE(rectangle->is_VertexAttached(3));
    regenerate();
    const std::string before = model_test::save_text_undated(root);
    RegenerationResult result;
    const outcome edit = api_run([&] {
        double taken = 0.0;
        ASSERT_TRUE(plate->get_VertexDimensions(1)->set_DoubleParameter(sketch_vertex_dimensions::distance_x_parameter,
                                                                       60.0, taken, 0));
        result = regenerate_part(part, plate);
        if (result.status.is_error())
            sys_error(API_FAILED, "the part could not be regenerated");
    });
    EXPECT_FALSE(edit.ok());
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(result.messages.front(),
              "The sketch \"" + rectangle->get_FeatureName() + "\" cannot follow its origin: its outline would cross itself.");
    expect_rectangles_at(105.0, 70.0);
    const std::string after = model_test::save_text_undated(root);
    EXPECT_TRUE(after == before) << "the part as it was";
}

}  // namespace
