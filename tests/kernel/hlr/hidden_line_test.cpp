/*
 * Checks hidden line computation from outside, through its api calls and the segments they return.
 * The geometry tests follow one path: build a body, put it in an ENTITY_LIST, call api_ihl_compute
 * with an eye point and a target, then measure the projected segments. lose_all disposes of the
 * segments and api_delent of the body, so a test hands back both. The helpers cast list entries to
 * IHL_SEGMENT without asking their type, so they must be given nothing but segment lists.
 */
#include "platform/kernel/hlr/hidden_line.h"

#include "platform/kernel/hlr/ihl_segment.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct segment_counts {
    int visible = 0, hidden = 0;
};

segment_counts count(const ENTITY_LIST& segments)
{
    segment_counts c;
    for (ENTITY* e : segments)
        (static_cast<IHL_SEGMENT*>(e)->is_visible() ? c.visible : c.hidden)++;
    return c;
}

// Clearing after the loop drops the pointers to the lost entities, so the same list can take the
// result of another computation.
void lose_all(ENTITY_LIST& l)
{
    for (ENTITY* e : l)
        e->lose();
    l.clear();
}

double length(const IHL_SEGMENT* s) { return (s->end() - s->start()).len(); }

TEST(hidden_line, component_start_and_stop_balance)
{
    EXPECT_FALSE(is_hidden_line_initialized());
    ASSERT_TRUE(api_initialize_interactive_hidden_line().ok());
    EXPECT_TRUE(is_hidden_line_initialized());
    ASSERT_TRUE(api_terminate_interactive_hidden_line().ok());
    EXPECT_FALSE(is_hidden_line_initialized());
    // The one start has already been matched by a stop, so a further stop must report failure.
    EXPECT_FALSE(api_terminate_interactive_hidden_line().ok());
}

TEST(hidden_line, cube_seen_from_a_corner_has_nine_visible_and_three_hidden_edges)
{
    BODY* cube = nullptr;
    ASSERT_TRUE(api_solid_block({-1, -1, -1}, {1, 1, 1}, cube).ok());
    ENTITY_LIST bodies, segments;
    bodies.add(cube);
    ASSERT_TRUE(api_ihl_compute(bodies, 0, {10, 10, 10}, {0, 0, 0}, 0, 0, 1, 0, 0, segments).ok());
    const segment_counts c = count(segments);
    // The three faces that meet at the near corner (1, 1, 1) have nine edges between them. The
    // other three of the cube's twelve meet at (-1, -1, -1), behind those faces.
    EXPECT_EQ(c.visible, 9);
    EXPECT_EQ(c.hidden, 3);
    // Every edge of the cube (length 2) is seen at the angle whose cosine
    // is 1/sqrt(3) to the view: projected length 2 * sqrt(2/3).
    for (ENTITY* e : segments)
        EXPECT_NEAR(length(static_cast<IHL_SEGMENT*>(e)), 2 * std::sqrt(2.0 / 3.0), 1e-9);
    std::vector<SPAposition> hidden_far_ends;
    // The hidden edges run from the hidden corner (-1, -1, -1), seen at the
    // centre, to the corners with one coordinate +1.
    for (ENTITY* e : segments) {
        auto* s = static_cast<IHL_SEGMENT*>(e);
        if (s->is_visible())
            continue;
        // Squared distance from the view centre of whichever end is nearer to it. The hidden
        // corner lies on the line of sight, so it projects to the centre.
        const double at_centre = std::min(s->start().x() * s->start().x() + s->start().y() * s->start().y(),
                                          s->end().x() * s->end().x() + s->end().y() * s->end().y());
        EXPECT_NEAR(at_centre, 0, 1e-12);
        // Keeps the end with the larger |x|. For the edge to (-1, -1, 1) both ends have x = 0 and
        // either may be kept, which does not disturb the search below for x = -sqrt 2.
        hidden_far_ends.push_back(s->start().x() * s->start().x() > s->end().x() * s->end().x() ? s->start()
                                                                                                : s->end());
    }
    // View frame: x = (-1, 1, 0)/sqrt 2 to the right, y = (-1, -1, 2)/sqrt 6 up.
    // The corner (1, -1, -1) is hidden; its mirror (-1, 1, 1) is in front.
    bool found = false;
    for (const SPAposition& p : hidden_far_ends)
        found = found || (std::abs(p.x() + std::sqrt(2.0)) < 1e-9 && std::abs(p.y() + 2 / std::sqrt(6.0)) < 1e-9);
    EXPECT_TRUE(found);
    lose_all(segments);

    // The same view with the 1 among the trailing arguments set to 0: hidden edges are then left
    // out of the result and the nine visible ones stay.
    ASSERT_TRUE(api_ihl_compute(bodies, 0, {10, 10, 10}, {0, 0, 0}, 0, 0, 0, 0, 0, segments).ok());
    EXPECT_EQ(count(segments).hidden, 0);
    EXPECT_EQ(count(segments).visible, 9);
    lose_all(segments);
    api_delent(cube);
}

TEST(hidden_line, top_view_keeps_model_axes_and_transforms)
{
    BODY* plate = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {20, 10, 1}, plate).ok());
    ASSERT_TRUE(api_apply_transf(plate, translate_transf(SPAvector(5, 0, 0))).ok());
    ENTITY_LIST bodies, segments;
    bodies.add(plate);
    ASSERT_TRUE(api_ihl_compute(bodies, 7, {0, 0, 1}, {0, 0, 0}, 0, 0, 1, 0, 0, segments).ok());
    // Start values lie far outside the plate, so the first end point replaces them, and an empty
    // result fails the checks below.
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    for (ENTITY* e : segments) {
        auto* s = static_cast<IHL_SEGMENT*>(e);
        EXPECT_EQ(s->token(), 7);
        for (const SPAposition& p : {s->start(), s->end()}) {
            xmin = std::min(xmin, p.x());
            xmax = std::max(xmax, p.x());
            ymin = std::min(ymin, p.y());
            ymax = std::max(ymax, p.y());
        }
    }
    // The block spans 0 to 20 in x and the body's transform moves it by 5, giving 5 to 25.
    EXPECT_NEAR(xmin, 5, 1e-9);
    EXPECT_NEAR(xmax, 25, 1e-9);
    EXPECT_NEAR(ymin, 0, 1e-9);
    EXPECT_NEAR(ymax, 10, 1e-9);
    lose_all(segments);
    api_delent(plate);
}

TEST(hidden_line, circles_arrive_as_runs_of_equal_chords)
{
    BODY* cylinder = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 2}, 5, 5, 5, nullptr, cylinder).ok());
    ENTITY_LIST bodies, segments;
    bodies.add(cylinder);
    ASSERT_TRUE(api_ihl_compute(bodies, 0, {0, 0, 10}, {0, 0, 0}, 0, 0, 1, 0, 0, segments).ok());
    // Must come before first() is used, since the chord length below needs a segment to measure.
    ASSERT_GE(segments.iteration_count(), 8);
    const double chord = length(static_cast<IHL_SEGMENT*>(segments.first()));
    for (ENTITY* e : segments) {
        auto* s = static_cast<IHL_SEGMENT*>(e);
        EXPECT_NEAR(length(s), chord, 1e-9);
        EXPECT_NEAR(std::hypot(s->start().x(), s->start().y()), 5, 1e-9);
    }
    lose_all(segments);
    api_delent(cylinder);
}

TEST(hidden_line, segments_read_back_from_sat)
{
    IHL_SEGMENT* s = new IHL_SEGMENT({1, 2, 0}, {3, 4, 0}, IHL_SEGMENT::hidden_edge, 5);
    ENTITY_LIST l;
    l.add(s);
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(l, text).ok());
    ENTITY_LIST back;
    ASSERT_TRUE(api_restore_entity_list_from_text(text, back).ok());
    ASSERT_EQ(back.iteration_count(), 1);
    // The type is confirmed before the cast; the restored entity is known only as an ENTITY until
    // then.
    ASSERT_TRUE(is_IHL_SEGMENT(back.first()));
    auto* r = static_cast<IHL_SEGMENT*>(back.first());
    EXPECT_EQ(r->start().y(), 2);
    EXPECT_EQ(r->end().x(), 3);
    EXPECT_FALSE(r->is_visible());
    EXPECT_EQ(r->token(), 5);
    s->lose();
    r->lose();
}

TEST(hidden_line, bad_view_fails_and_adds_nothing)
{
    BODY* cube = nullptr;
    ASSERT_TRUE(api_solid_block({-1, -1, -1}, {1, 1, 1}, cube).ok());
    ENTITY_LIST bodies, segments;
    bodies.add(cube);
    // Eye and target coincide, so there is no viewing direction.
    EXPECT_FALSE(api_ihl_compute(bodies, 0, {1, 1, 1}, {1, 1, 1}, 0, 0, 1, 0, 0, segments).ok());
    EXPECT_EQ(segments.iteration_count(), 0);
    api_delent(cube);
}

}  // namespace
