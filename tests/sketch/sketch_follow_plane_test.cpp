// The follow-plane flag of sketches: a regeneration from a changed sketch
// plane (or a sketch or construction entity on it) marks the sketches of
// its features drawn on that plane, and the marks go when it is over.

#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/sketch_feature.h"
#include "sketch_test_support.h"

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
        EXPECT_EQ(listed->get_FollowPlane(), c.marked);
        EXPECT_FALSE(left_out->get_FollowPlane()) << "not among the features";
        answers.clear_sketches_following_plane(features);
        EXPECT_FALSE(listed->get_FollowPlane());
    }
}

TEST_F(SketchFollowPlane, NoMarkOutlivesARegenerationFromThePlane)
{
    model_test::active_root active(root);
    sketch_feature* sketch = make_square_at(0, 0);
    ASSERT_NE(sketch, nullptr);
    sketch->set_FollowPlane(true);
    EXPECT_FALSE(regenerate_part(part, plane).status.is_error());
    EXPECT_FALSE(sketch->get_FollowPlane());
}

}  // namespace
