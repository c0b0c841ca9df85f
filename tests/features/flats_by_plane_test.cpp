// The flats of a part found by the sketch plane they lie on: walked through
// the part's features, or read once while a scope is open, with the same
// answer; a flat made while the scope is open is found too.

#include <gtest/gtest.h>

#include <vector>

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/flat_object.h"
#include "model/part/flats_by_plane.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model/objects/topology_references.h"

namespace {

class FlatsByPlane : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 2.0, "").ok());
        // Two features stand in for two sketch planes: a flat keeps its
        // plane as a plain link.
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plane_a).ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plane_b).ok());
    }

    flat_object* flat_on(feature* plane)
    {
        flat_feature* made = nullptr;
        EXPECT_TRUE(api_qvl_create_flat_feature(part, &made).ok());
        EXPECT_TRUE(made->create_FlatObject(VERTEX_REFERENCE(), VERTEX_REFERENCE(), 0, true, plane).ok());
        return made->get_FlatObject();
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plane_a = nullptr;
    flat_feature* plane_b = nullptr;
};

TEST_F(FlatsByPlane, TheScopeAnswersAsTheWalkDoesAndSeesFlatsMadeWhileOpen)
{
    const flat_object* first_a = flat_on(plane_a);
    const flat_object* only_b = flat_on(plane_b);
    const flat_object* second_a = flat_on(plane_a);
    (void)flat_on(nullptr);
    using flats = std::vector<flat_object*>;
    const flats on_a = flats_on_plane(part, plane_a);
    ASSERT_EQ(on_a.size(), 2u);
    EXPECT_EQ(on_a[0], first_a);
    EXPECT_EQ(on_a[1], second_a);
    EXPECT_EQ(flats_on_plane(part, plane_b), flats{const_cast<flat_object*>(only_b)});
    EXPECT_TRUE(flats_on_plane(nullptr, plane_a).empty());

    const flats_by_plane_scope scope(part);
    EXPECT_EQ(flats_on_plane(part, plane_a), on_a);
    EXPECT_EQ(flats_on_plane(part, plane_b), flats{const_cast<flat_object*>(only_b)});
    // A third on the first plane, made while the scope is open.
    const flat_object* third_a = flat_on(plane_a);
    const flats now_on_a = flats_on_plane(part, plane_a);
    ASSERT_EQ(now_on_a.size(), 3u);
    EXPECT_EQ(now_on_a[2], third_a);
    // A plane no flat lies on.
    flat_feature* bare = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &bare).ok());
    EXPECT_TRUE(flats_on_plane(part, bare).empty());
}

}  // namespace
