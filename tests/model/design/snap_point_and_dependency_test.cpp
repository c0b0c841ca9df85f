/*
 * Checks the chain of snap points that a feature keeps and the search for entities that depend on
 * a feature. Two small entity types serve the tests: a snap point that stores its links and a list
 * of users, and a feature that references one target. The feature links snap points through their
 * virtual setters, and the tests read the chain back from the head. For dependents, the tests put
 * a starting entity in a list and check what the feature or the root adds to it.
 */
#include "model/design/feature.h"
#include "model/design/feature_snap_point.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <set>

// A snap point as the sketches will make them: an attribute in its
// feature's chain.
class test_snap_point : public attrib_qvl, public feature_snap_point {
    KERNEL_ENTITY_DECL(test_snap_point, attrib_qvl)
public:
    // Each point made here is entered in live(), so that a test can later ask whether it still
    // exists.
    explicit test_snap_point(ENTITY* owner = nullptr) : attrib_qvl(owner) { live().insert(this); }
    test_snap_point(const test_snap_point&) = default;
    test_snap_point& operator=(const test_snap_point&) = default;
    ~test_snap_point() override { live().erase(this); }

    ATTRIB* get_NextSnapPoint() const override { return next_; }
    ATTRIB* get_PreviousSnapPoint() const override { return previous_; }
    // In this setter and the two below, backup() has to come before the assignment. It records the
    // old state for the open transaction, and a later call would record the value already changed.
    void set_NextSnapPoint(ATTRIB* next) override
    {
        backup();
        next_ = next;
    }
    void set_PreviousSnapPoint(ATTRIB* previous) override
    {
        backup();
        previous_ = previous;
    }
    void set_Feature(feature* owner) override
    {
        backup();
        feature_ = owner;
    }
    // Adds the entities that a test put into users. The integer argument plays no part here.
    void collect_Users(ENTITY_LIST& list, int) override
    {
        for (ENTITY* user : users)
            list.add(user);
    }
    feature* get_Feature() const { return feature_; }
    // Filled directly by the tests, without backup(). The entities are only pointed to, not owned.
    std::vector<ENTITY*> users;

    // Addresses of the points that exist at the moment, one set for all tests in the program.
    // Looking an address up does not touch the object, so it can be asked about a point that has
    // been destroyed.
    static std::set<const test_snap_point*>& live()
    {
        static std::set<const test_snap_point*> points;
        return points;
    }

private:
    ATTRIB* next_ = nullptr;
    ATTRIB* previous_ = nullptr;
    feature* feature_ = nullptr;
};

KERNEL_ENTITY_DEF_NO_FIELDS(test_snap_point, "model_test_snap_point")

// A feature that references one other entity.
class referencing_feature : public feature {
    KERNEL_ENTITY_DECL(referencing_feature, feature)
public:
    referencing_feature() = default;
    referencing_feature(smpart* part, std::string name, ENTITY* target)
        : feature(part, std::move(name)), target_(target)
    {}
    // True when the target is in the list. A feature therefore counts as a dependent only once the
    // entity it references has been gathered.
    bool references(const ENTITY_LIST& list, int) const override { return list.contains(target_); }

private:
    ENTITY* target_ = nullptr;
};

KERNEL_ENTITY_DEF_NO_FIELDS(referencing_feature, "model_test_referencing_feature")

namespace {

class SnapPointTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
        f = new feature(part, "Sketch 1");
    }

    // The chain from head to last. ATTRIB itself has no snap point links, so each step goes
    // through as_feature_snap_point to reach them.
    std::vector<ATTRIB*> chain() const
    {
        std::vector<ATTRIB*> points;
        for (ATTRIB* a = f->get_SnapPoint(); a != nullptr; a = as_feature_snap_point(a)->get_NextSnapPoint())
            points.push_back(a);
        return points;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    feature* f = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(SnapPointTest, ChainGrowsAtTheHeadAndKeepsItsLast)
{
    auto* a = new test_snap_point(f);
    auto* b = new test_snap_point(f);
    auto* c = new test_snap_point(f);
    f->add_SnapPoint(a);
    f->add_SnapPoint(b);
    f->add_SnapPoint(c);
    EXPECT_EQ(chain(), (std::vector<ATTRIB*>{c, b, a}));
    // New points go in at the head, so the last one is the first that was added.
    EXPECT_EQ(f->get_LastSnapPoint(), a);
    EXPECT_EQ(a->get_Feature(), f);

    f->remove_SnapPoint(a);  // the last: the stored last moves to its predecessor
    EXPECT_EQ(f->get_LastSnapPoint(), b);
    EXPECT_EQ(chain(), (std::vector<ATTRIB*>{c, b}));
    f->remove_SnapPoint(c);  // the first: the head moves on
    EXPECT_EQ(chain(), (std::vector<ATTRIB*>{b}));
    EXPECT_EQ(f->get_SnapPoint(), b);
}

// A copy of a member (as the kernel copies a body's snap points with their
// links) names the member's neighbours without being in the chain; losing
// it leaves the chain whole, while a member taken out still closes the gap.
TEST_F(SnapPointTest, RemovingACopyOfAMemberLeavesTheChainWhole)
{
    auto* a = new test_snap_point(f);
    auto* b = new test_snap_point(f);
    auto* c = new test_snap_point(f);
    f->add_SnapPoint(a);
    f->add_SnapPoint(b);
    f->add_SnapPoint(c);
    ASSERT_EQ(chain(), (std::vector<ATTRIB*>{c, b, a}));
    // The copy names c and a as its neighbours, but c's next link and a's previous link still name
    // b. Those links are what shows that the copy is not a member.
    auto* copy_of_b = new test_snap_point(f);
    copy_of_b->set_Feature(f);
    copy_of_b->set_PreviousSnapPoint(c);
    copy_of_b->set_NextSnapPoint(a);

    // Joining the copy's neighbours here would link c straight to a and drop b from the chain.
    f->remove_SnapPoint(copy_of_b);
    EXPECT_EQ(chain(), (std::vector<ATTRIB*>{c, b, a}));
    EXPECT_EQ(a->get_PreviousSnapPoint(), b);
    EXPECT_EQ(c->get_NextSnapPoint(), b);
    EXPECT_EQ(f->get_LastSnapPoint(), a);

    // b is a real member, so c and a are now joined, and the check on a's previous link covers the
    // backward direction too.
    f->remove_SnapPoint(b);
    EXPECT_EQ(chain(), (std::vector<ATTRIB*>{c, a}));
    EXPECT_EQ(a->get_PreviousSnapPoint(), c);
}

TEST_F(SnapPointTest, LastSnapPointIsFoundFromTheHeadWhenNotStored)
{
    auto* a = new test_snap_point(f);
    auto* b = new test_snap_point(f);
    f->add_SnapPoint(a);
    f->add_SnapPoint(b);
    // With no last point stored, the getter has to walk from the head b along the next links until
    // it reaches a.
    f->set_LastSnapPoint(nullptr);  // as read from a version-117 file
    EXPECT_EQ(f->get_LastSnapPoint(), a);
}

TEST_F(SnapPointTest, LosingAFeatureErasesItsSnapPoints)
{
    auto* a = new test_snap_point(f);
    auto* b = new test_snap_point(f);
    f->add_SnapPoint(a);
    f->add_SnapPoint(b);
    // From here on a, b and f may no longer be followed as pointers. The checks below only compare
    // the addresses of a and b with the set.
    part->erase_Feature(f);
    EXPECT_EQ(test_snap_point::live().count(a), 0u);
    EXPECT_EQ(test_snap_point::live().count(b), 0u);
    EXPECT_EQ(part->get_FirstFeature(), nullptr);
}

TEST_F(SnapPointTest, SnapPointsAndTheirUsersJoinTheDependents)
{
    auto* a = new test_snap_point(f);
    f->add_SnapPoint(a);
    auto* user = new feature(part, "Flange 1");
    a->users.push_back(user);

    ENTITY_LIST list;
    list.add(f);
    // The list holds only the feature, and its snap point has to join it.
    f->collect_if_depends(list);
    EXPECT_TRUE(list.contains(a));

    ENTITY_LIST following;
    following.add(f);
    // This goes one step further: the user is tied to the feature only through the point's users
    // list.
    f->collect_following_dependents(following);
    EXPECT_TRUE(following.contains(user));

    // The feature counts as being in the list even though only its snap point is there.
    ENTITY_LIST only_point;
    only_point.add(a);
    EXPECT_TRUE(f->is_in_list(only_point));
}

TEST_F(SnapPointTest, DependentsAreGatheredUntilAPassAddsNothing)
{
    // C references B, B references A; C stands before B in the list, so a
    // second pass is needed to find it.
    auto* a = new feature(part, "A");
    // Built without a part so that it is not listed yet. Adding it after C gives the order A, C,
    // B, D. Had it been given the part here, B would stand before C and a single pass would find
    // both.
    auto* b_holder = new referencing_feature(nullptr, "B", a);
    auto* c = new referencing_feature(part, "C", b_holder);
    part->add_Feature(b_holder);
    auto* unrelated = new feature(part, "D");

    // The first pass meets C before B has been gathered and adds only B. The second pass adds C,
    // and the third finds nothing new and ends the search. D references nothing and stays out.
    ENTITY_LIST dependents = root->get_Dependents(a, 0);
    EXPECT_EQ(dependents.iteration_count(), 3);
    EXPECT_TRUE(dependents.contains(b_holder));
    EXPECT_TRUE(dependents.contains(c));
    EXPECT_FALSE(dependents.contains(unrelated));
    // Asking for the dependents of no feature gives an empty list.
    EXPECT_EQ(root->get_DependentFeatures(nullptr, 0).iteration_count(), 0);
}

}  // namespace
