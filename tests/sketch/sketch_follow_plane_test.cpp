// The follow-plane flag of sketches: a regeneration from a changed sketch
// plane (or a sketch or construction entity on it) marks the sketches of
// its features drawn on that plane, and the marks go when it is over.

#include "model/design/pass_solver.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/sketch_feature.h"
#include "sketch_test_support.h"

#include <vector>

namespace {

class SketchFollowPlane : public sketch_test::SketchPart {
protected:
    sketch_feature* make_square_at(double x, double y)
    {
        sketch_feature* sketch = nullptr;
        EXPECT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
        EXPECT_TRUE(api_run([&] {
                        sketch->reset_Vertices();
                        sketch->set_VertexCount(4);
                        const SPAposition corners[] = {{x, y, 0}, {x + 10, y, 0}, {x + 10, y + 10, 0}, {x, y + 10, 0}};
                        for (int i = 0; i < 4; ++i)
                            sketch->move_Vertex(i, corners[i]);
                        sketch->create_VertexDimensions(4);
                    }).ok());
        EXPECT_TRUE(sketch->rebuild_Wire(true).ok());
        return sketch;
    }
};

TEST_F(SketchFollowPlane, TheSketchesOfTheRegeneratedFeaturesOnTheChangedPlaneAreMarked)
{
    model_test::active_root active(root);
    sketch_feature* listed = make_square_at(0, 0);
    sketch_feature* left_out = make_square_at(50, 0);
    ASSERT_NE(listed, nullptr);
    ASSERT_NE(left_out, nullptr);
    ENTITY_LIST features;
    features.add(listed);

    struct Case {
        const char* name;
        ENTITY* changed;
        bool marked;
    };
    const Case cases[] = {
        {"the plane itself", plane, true},
        {"a sketch on it", listed, true},
        {"nothing", nullptr, false},
        {"the part", part, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.mark_sketches_following_plane(c.changed, features);
        EXPECT_EQ(listed->get_FollowOrigin(), c.marked);
        EXPECT_FALSE(left_out->get_FollowOrigin()) << "not among the features";
        answers.clear_sketches_following_plane(features);
        EXPECT_FALSE(listed->get_FollowOrigin());
    }
}

TEST_F(SketchFollowPlane, NoMarkOutlivesARegenerationFromThePlane)
{
    model_test::active_root active(root);
    sketch_feature* sketch = make_square_at(0, 0);
    ASSERT_NE(sketch, nullptr);
    sketch->set_FollowOrigin(true);
    EXPECT_FALSE(regenerate_part(part, plane).status.is_error());
    EXPECT_FALSE(sketch->get_FollowOrigin());
}

// A feature stepping after the sketches: at each of its end stages it notes
// the follow-plane flags of the sketches it watches.
class flag_watcher : public feature {
public:
    flag_watcher(smpart* part, std::vector<sketch_feature*> watched)
        : feature(part, "Watcher"), watched_(std::move(watched))
    {
    }
    regen_status regenerate_end() override
    {
        std::vector<bool> flags;
        for (sketch_feature* s : watched_)
            flags.push_back(s->get_FollowOrigin());
        seen.push_back(flags);
        return {regen_status::DONE, this};
    }

    std::vector<std::vector<bool>> seen;

protected:
    std::vector<sketch_feature*> watched_;
};

// A solver that, after noting the flags, turns each of them over and asks
// for one more pass. What it notes in the second pass is what the
// regeneration made of the flags after its step asked for it.
class flag_watching_solver : public flag_watcher, public pass_solver {
public:
    using flag_watcher::flag_watcher;
    void begin_PassSolve() override { steps_left_ = 1; }
    regen_status regenerate_end() override
    {
        (void)flag_watcher::regenerate_end();
        for (sketch_feature* s : watched_)
            s->set_FollowOrigin(!s->get_FollowOrigin());
        if (steps_left_ == 0)
            return {regen_status::DONE, this};
        --steps_left_;
        return {regen_status::REPEAT, this};
    }
    // It reads everything, so that any change reaches it.
    bool references(const ENTITY_LIST& list, int) const override { return list.count() > 0; }

private:
    int steps_left_ = 0;
};

// A feature whose end stage asks for as many more passes as it is told
// (its geometry moved), then settles.
class repeating_feature : public feature {
public:
    explicit repeating_feature(smpart* part) : feature(part, "Repeater") {}
    regen_status regenerate_end() override
    {
        if (repeats_left == 0)
            return {regen_status::DONE, this};
        --repeats_left;
        return {regen_status::REPEAT, this};
    }
    int repeats_left = 0;
};

// Two planes with a square each, and a solver after them. The sketches on
// the plane a regeneration starts from follow it in every pass, also when a
// solver in the part makes the whole part regenerate and when its step
// turned the flags over in between; a regeneration from nothing (or from
// anything that is no plane, sketch or construction entity) marks none; no
// mark outlives the regeneration.
TEST_F(SketchFollowPlane, TheSketchesOnTheStartPlaneFollowItInEveryPassOfTheRegeneration)
{
    model_test::active_root active(root);
    sketch_feature* first = make_square_at(0, 0);
    sketch_plane* second_plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &second_plane).ok());
    sketch_plane* kept_plane = plane;
    plane = second_plane;
    sketch_feature* second = make_square_at(50, 0);
    plane = kept_plane;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* watcher = new flag_watching_solver(part, {first, second});

    struct Case {
        const char* name;
        ENTITY* changed;
        std::vector<bool> marked;  // first, second
    };
    const Case cases[] = {
        {"the first plane", plane, {true, false}},
        {"the first sketch", first, {true, false}},
        {"the second plane", second_plane, {false, true}},
        {"the second sketch", second, {false, true}},
        {"nothing", nullptr, {false, false}},
        {"the part", part, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watcher->seen.clear();
        const RegenerationResult result = regenerate_part(part, c.changed);
        EXPECT_FALSE(result.status.is_error()) << (result.messages.empty() ? "" : result.messages.front());
        ASSERT_EQ(watcher->seen.size(), 2u) << "two passes";
        EXPECT_EQ(watcher->seen[0], c.marked) << "first pass";
        EXPECT_EQ(watcher->seen[1], c.marked) << "after the solver's step asked for another pass";
        EXPECT_FALSE(first->get_FollowOrigin());
        EXPECT_FALSE(second->get_FollowOrigin());
    }
}

// A feature whose end stage asks for another pass marks the sketch right
// after it to follow from then on (a feature after both sees the mark in
// the same pass and the next); a sketch further on is not marked, nor the
// first when nothing asked again; no mark outlives the regeneration.
TEST_F(SketchFollowPlane, TheSketchAfterAFeatureThatAsksForAnotherPassFollowsFromThen)
{
    model_test::active_root active(root);
    auto* repeater = new repeating_feature(part);
    sketch_feature* next = make_square_at(0, 0);
    sketch_feature* further = make_square_at(50, 0);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(further, nullptr);
    auto* watcher = new flag_watcher(part, {next, further});

    struct Case {
        const char* name;
        int repeats;
        std::vector<std::vector<bool>> seen;  // per pass: next, further
    };
    const Case cases[] = {
        {"asking once", 1, {{true, false}, {true, false}}},
        {"asking for nothing", 0, {{false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watcher->seen.clear();
        repeater->repeats_left = c.repeats;
        const RegenerationResult result = regenerate_part(part);
        EXPECT_FALSE(result.status.is_error()) << (result.messages.empty() ? "" : result.messages.front());
        EXPECT_EQ(watcher->seen, c.seen);
        EXPECT_FALSE(next->get_FollowOrigin());
        EXPECT_FALSE(further->get_FollowOrigin());
    }
}

}  // namespace
