// The boolean input check runs on the tool every time and on the blank only
// until it has passed; any change to the blank asks for the check again.

#include "modeling_test_support.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/checked_bodies.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/point.h"

#include <numbers>
#include <string>
#include <vector>

namespace {

// Moves the lumps of donor into body (the donor ends).
void add_lumps(BODY* body, BODY* donor)
{
    LUMP* moved = donor->lump();
    donor->set_lump(nullptr);
    for (LUMP* l = moved; l != nullptr; l = l->next())
        l->set_body(body);
    LUMP* last = body->lump();
    while (last->next() != nullptr)
        last = last->next();
    last->set_next(moved);
    api_delent(donor);
}

TEST(boolean_input_check, blank_is_remembered_after_it_passed_and_after_each_result)
{
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    EXPECT_FALSE(passed_input_check(blank));
    ASSERT_TRUE(api_subtract(box({2, 2, -1}, {4, 4, 6}), blank).ok());
    EXPECT_TRUE(passed_input_check(blank));
    ASSERT_TRUE(api_subtract(box({6, 2, -1}, {8, 4, 6}), blank).ok());
    EXPECT_TRUE(passed_input_check(blank));
    EXPECT_NEAR(volume_of(blank), 1000 - 2 * 20, 1e-6);
    api_delent(blank);
}

TEST(boolean_input_check, a_blank_changed_after_its_check_is_checked_again)
{
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    ASSERT_TRUE(api_subtract(box({2, 2, -1}, {4, 4, 6}), blank).ok());
    ASSERT_TRUE(passed_input_check(blank));
    // A second lump overlapping the first: the blank now intersects itself.
    add_lumps(blank, box({10, 5, 2}, {25, 15, 8}));
    EXPECT_FALSE(passed_input_check(blank));
    const std::string before = sat_text(blank);
    BODY* tool = box({12, -1, -1}, {14, 3, 6});
    const outcome r = api_subtract(tool, blank);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message().find("the blank intersects itself"), std::string::npos) << r.message();
    EXPECT_EQ(sat_text(blank), before);
    EXPECT_FALSE(passed_input_check(blank));
    api_delent(tool);
    api_delent(blank);
}

TEST(boolean_input_check, a_failed_blank_is_refused_every_time)
{
    BODY* blank = box({0, 0, 0}, {4, 4, 4});
    add_lumps(blank, box({2, 2, 2}, {6, 6, 6}));
    for (int attempt = 0; attempt < 2; ++attempt) {
        BODY* tool = box({1, 1, -1}, {2, 2, 5});
        const outcome r = api_subtract(tool, blank);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.message().find("the blank intersects itself"), std::string::npos) << r.message();
        api_delent(tool);
    }
    api_delent(blank);
}

// A blank of many faces: a row of twelve separate cubes of side 4, 2 apart
// (72 faces), and where asked a further cube overlapping one of them.
BODY* row_of_cubes(int overlapped)
{
    BODY* row = box({0, 0, 0}, {4, 4, 4});
    for (int i = 1; i < 12; ++i)
        add_lumps(row, box({6.0 * i, 0, 0}, {6.0 * i + 4, 4, 4}));
    if (overlapped >= 0)
        add_lumps(row, box({6.0 * overlapped + 2, 2, 2}, {6.0 * overlapped + 5, 5, 5}));
    return row;
}

TEST(boolean_input_check, a_large_blank_is_checked_where_the_tool_reaches_and_between_its_lumps)
{
    struct refusal_case {
        const char* what;
        int overlapped;  // the cube another overlaps, or -1
        bool refused;
    };
    const refusal_case cases[] = {
        {"sound blank", -1, false},
        {"overlap under the tool", 0, true},
        {"overlap far from the tool", 10, true},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.what);
        BODY* blank = row_of_cubes(c.overlapped);
        const std::string before = sat_text(blank);
        BODY* tool = box({1, 1, -1}, {2, 2, 5});
        const outcome r = api_subtract(tool, blank);
        EXPECT_EQ(r.ok(), !c.refused) << r.message();
        if (c.refused) {
            EXPECT_NE(r.message().find("the blank intersects itself"), std::string::npos) << r.message();
            EXPECT_EQ(sat_text(blank), before);
            api_delent(tool);
        } else {
            EXPECT_NEAR(volume_of(blank), 12 * 64 - 4, 1e-6);
        }
        // Checked only round the tool: the next operation checks again.
        EXPECT_FALSE(passed_input_check(blank));
        api_delent(blank);
    }
}

TEST(boolean_input_check, a_moved_vertex_forgets_the_check)
{
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    remember_input_check(blank);
    ASSERT_TRUE(passed_input_check(blank));
    ENTITY_LIST vertices;
    get_vertices(blank, vertices);
    VERTEX* v = static_cast<VERTEX*>(vertices.first());
    v->geometry()->set_coords(v->position() + SPAvector(0, 0, 1));
    EXPECT_FALSE(passed_input_check(blank));
    forget_input_check(blank);
    api_delent(blank);
}

TEST(boolean_input_check, switched_off_checks_nothing_and_remembers_nothing)
{
    api_set_int_option("check_boolean_input", 0);
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    ASSERT_TRUE(api_subtract(box({2, 2, -1}, {4, 4, 6}), blank).ok());
    EXPECT_FALSE(passed_input_check(blank));
    api_set_int_option("check_boolean_input", 1);
    api_delent(blank);
}

}  // namespace

namespace {

// Several tools at once, from a blank 40 x 10 x 5: pins 2 x 2 through it at
// x = 2, 10, 18, 26 (apart) or with the second moved onto the first
// (overlapping one another, which is allowed); where asked, one pin carries
// a second lump overlapping its first, so that it intersects itself.
TEST(boolean_input_check, tools_are_checked_whether_they_lie_apart_or_overlap)
{
    struct tools_case {
        const char* what;
        bool overlapping;
        int self_intersecting;  // the pin with an overlapping lump, or -1
        double volume;          // of the result when not refused
    };
    const tools_case cases[] = {
        {"sound pins apart", false, -1, 2000 - 4 * 20},
        {"sound pins overlapping", true, -1, 2000 - 3 * 20 - 10},
        {"a pin apart intersects itself", false, 2, 0},
        {"a pin among overlapping ones intersects itself", true, 3, 0},
    };
    for (const tools_case& c : cases) {
        SCOPED_TRACE(c.what);
        BODY* blank = box({0, 0, 0}, {40, 10, 5});
        std::vector<BODY*> tools;
        for (int i = 0; i < 4; ++i) {
            const double x = (c.overlapping && i == 1) ? 3.0 : 2.0 + 8.0 * i;
            BODY* pin = box({x, 4, -1}, {x + 2, 6, 6});
            if (i == c.self_intersecting)
                add_lumps(pin, box({x + 1, 5, 0}, {x + 3, 7, 4}));
            tools.push_back(pin);
        }
        const outcome r = api_subtract_all(tools, blank);
        if (c.self_intersecting >= 0) {
            EXPECT_FALSE(r.ok());
            EXPECT_NE(r.message().find("the tool intersects itself"), std::string::npos) << r.message();
            for (BODY* tool : tools)
                api_delent(tool);
        } else {
            ASSERT_TRUE(r.ok()) << r.message();
            EXPECT_NEAR(volume_of(blank), c.volume, 1e-6);
        }
        api_delent(blank);
    }
}

}  // namespace

namespace {

// Solids that only touch along faces they share, here in part, join as
// glued pieces into the solid a full unite gives: the same volume, the same
// faces, and the option is read at each call only.
TEST(boolean_glue, touching_solids_glued_give_what_a_full_unite_gives)
{
    const auto joined = [](bool glue, int& faces) {
        api_set_int_option("boolean_glue", glue ? 1 : 0);
        BODY* blank = box({0, 0, 0}, {10, 10, 5});
        const bool ok = api_unite_all({box({10, 2, 0}, {20, 8, 5}), box({-4, 0, 0}, {0, 10, 5})}, blank).ok();
        api_set_int_option("boolean_glue", 0);
        ENTITY_LIST list;
        get_faces(blank, list);
        faces = list.count();
        const double volume = ok ? volume_of(blank) : -1.0;
        api_delent(blank);
        return volume;
    };
    int full_faces = 0, glued_faces = 0;
    const double full = joined(false, full_faces);
    const double glued = joined(true, glued_faces);
    EXPECT_NEAR(full, 500.0 + 300.0 + 200.0, 1e-6);
    EXPECT_NEAR(glued, full, 1e-9);
    EXPECT_EQ(glued_faces, full_faces);
}

}  // namespace

namespace {

// A plate of 100 x 70 x 5 with 10 x 7 round holes of radius 2, as its text:
// more faces than a blank is checked whole with, read in afresh so that no
// check or engine shape is remembered for it.
std::string holed_plate_text()
{
    BODY* plate = box({0, 0, 0}, {100, 70, 5});
    std::vector<BODY*> pins;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 7; ++j) {
            BODY* pin = nullptr;
            EXPECT_TRUE(api_solid_cylinder_cone({5.0 + 10 * i, 5.0 + 10 * j, -1}, {5.0 + 10 * i, 5.0 + 10 * j, 6}, 2, 2,
                                                2, nullptr, pin)
                            .ok());
            pins.push_back(pin);
        }
    EXPECT_TRUE(api_subtract_all(pins, plate).ok());
    ENTITY_LIST list;
    list.add(plate);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    api_delent(plate);
    return text;
}

BODY* read_in(const std::string& text)
{
    ENTITY_LIST top;
    EXPECT_TRUE(api_restore_entity_list_from_text(text, top).ok());
    return top.count() == 1 && is_BODY(top.first()) ? static_cast<BODY*>(top.first()) : nullptr;
}

// The pin of radius 0.5 at (1.5, 1.5), clear of the holes, through the
// plate: its flat faces round the pin pass the check without the engine,
// and the result is the one the punch gives unchecked.
TEST(boolean_input_check, a_plate_read_in_with_many_round_holes_is_punched_as_unchecked_after_a_check_round_the_pin)
{
    const std::string text = holed_plate_text();
    std::string punched[2];
    for (int checked : {1, 0}) {
        SCOPED_TRACE(checked ? "checked" : "unchecked");
        api_set_int_option("check_boolean_input", checked);
        BODY* plate = read_in(text);
        ASSERT_NE(plate, nullptr);
        BODY* pin = nullptr;
        ASSERT_TRUE(api_solid_cylinder_cone({1.5, 1.5, -1}, {1.5, 1.5, 6}, 0.5, 0.5, 0.5, nullptr, pin).ok());
        const outcome r = api_subtract(pin, plate);
        ASSERT_TRUE(r.ok()) << r.message();
        // The volume is measured by integration, to a few parts in 1e8 here.
        EXPECT_NEAR(volume_of(plate), 5 * (100 * 70 - 70 * std::numbers::pi * 4 - std::numbers::pi * 0.25), 1e-2);
        EXPECT_FALSE(passed_input_check(plate));
        punched[checked] = sat_text(plate);
        api_delent(plate);
    }
    api_set_int_option("check_boolean_input", 1);
    EXPECT_EQ(punched[1], punched[0]);
}

}  // namespace
