/*
 * Exercises the entity and attribute roots of the model framework: class identity, state flags,
 * save and restore, copying, rollback, dependents and ownership defaults. Small classes derived
 * from those roots give the tests records and type chains that reach below them. Entities are
 * allocated with new and ended through lose() or erase(), not delete. Several settings used here
 * belong to the whole process, namely the file model version, the bend line flag and the active
 * root slot, so a test that changes one affects whatever runs after it unless the value is set
 * again.
 */
#include "model/framework/active_model_root.h"
#include "model/framework/attrib_qvl.h"
#include "model/framework/entity_qvl.h"
#include "model/framework/model_version.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/pointer_fix.h"
#include "platform/kernel/sat/sat_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A class two levels below entity_qvl, as the system's features are.
class test_design : public entity_qvl {
    KERNEL_ENTITY_DECL(test_design, entity_qvl)
public:
    test_design() = default;
    bool get_DisplayText(IVMDisplayObject*, std::string& text, int) override
    {
        // A fixed text lets AttributeSideDefaults see that an attribute hands the question on to
        // its owner.
        text = "design";
        return true;
    }
};
// Adds no fields, so its record holds only those of entity_qvl under a longer chain. With kvp at
// level 1 and entity_qvl at 2, this class stands at level 4.
class test_feature : public test_design {
    KERNEL_ENTITY_DECL(test_feature, test_design)
public:
    test_feature() = default;
};
class test_marker : public attrib_qvl {
    KERNEL_ENTITY_DECL(test_marker, attrib_qvl)
public:
    explicit test_marker(ENTITY* owner = nullptr) : attrib_qvl(owner) {}
};

// Keep the "test_" prefix on these names: the audit in entity_links_test.cpp skips registered
// chains that begin with it.
KERNEL_ENTITY_DEF_NO_FIELDS(test_design, "test_design")
KERNEL_ENTITY_DEF_NO_FIELDS(test_feature, "test_feature")
KERNEL_ENTITY_DEF_NO_FIELDS(test_marker, "test_marker")

bool is_test_feature(const ENTITY* e) { return is_type<test_feature>(e); }

void lose_all(const ENTITY_LIST& list)
{
    // One api_run covers the whole list. The is_lost() test is needed because losing one entry may
    // already have lost a later one, such as its attribute.
    api_run([&] {
        for (ENTITY* e : list)
            if (!e->is_lost())
                e->lose();
    });
}

// Wraps a single record in the smallest complete save text: three header lines, the record, the
// end marker. The model version is not part of it, so callers choose that separately with
// set_file_model_version().
std::string record_file(const std::string& record)
{
    // In the second header line each string follows its own length, so a changed string needs a
    // changed count: "ACIS 14.0 NT" has 12 characters.
    return "1400 0 1 0\n7 Korvane 12 ACIS 14.0 NT 24 Mon Jan 13 10:00:00 2025\n1 1e-06 1e-10\n" + record +
           "\nEnd-of-ACIS-data\n";
}

class ModelFramework : public ::testing::Test {
protected:
    // Tests here lower the file version; setting it again before each one keeps the results
    // independent of the order in which they run.
    void SetUp() override { set_file_model_version(get_current_model_version()); }
};

TEST_F(ModelFramework, StateAndHiddenAreReadByFileModelVersion)
{
    struct case_t {
        int version;
        const char* fields;  // after the kernel's data
        std::uint32_t state;
        bool hidden;
    };
    // The rows stand on both sides of each boundary. Version 106 holds neither field and reads as
    // state 0, 107 adds the state, 145 still ends there, and 146 adds the hidden flag.
    const case_t cases[] = {
        {0, "", 0, false},          {106, "", 0, false},     {107, " 6", 6, false},
        {145, " 6", 6, false},      {146, " 6 0", 6, false}, {146, " 6 3", 6, true},  // any non-zero integer is true
        {159, " 246 1", 246, true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.version);
        // Must come before the restore: the same header is used for each row, and only this value
        // tells the reader which fields to expect.
        set_file_model_version(c.version);
        ENTITY_LIST top;
        sat_restore_report report;
        const std::string text = record_file(std::string("-0 entity_qvl-kvp $-1 -1") + c.fields + " #");
        const outcome result = api_restore_entity_list_from_text(text, top, &report);
        ASSERT_TRUE(result.ok()) << result.message();
        ASSERT_TRUE(is_entity_qvl(top[0]));
        auto* e = static_cast<entity_qvl*>(top[0]);
        EXPECT_EQ(e->get_State(), c.state);
        EXPECT_EQ(e->get_Hidden(), c.hidden);
        // The record has no field for this flag, so a restored entity starts with its display
        // objects off.
        EXPECT_FALSE(e->get_ShowDisplayObjects());
        lose_all(report.all);
    }
}

TEST_F(ModelFramework, RecordsCarryTheChainAndRoundTrip)
{
    auto* f = new test_feature;
    f->set_SuppressedBit(true);
    f->set_Hidden(true);
    auto* m = new test_marker(f);
    ENTITY_LIST list;
    list.add(f);
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(list, text).ok());
    // The marker is the second record, hence $1 as the attribute pointer. The last two fields are
    // the state, 2 for the suppressed bit alone, and 1 for hidden.
    EXPECT_NE(text.find("-0 test_feature-test_design-entity_qvl-kvp $1 -1 2 1 #"), std::string::npos) << text;
    // Only the feature was put in the list; its marker is saved because the feature points to it.
    // $0 is the way back to the owner, and $-1 is a null pointer.
    EXPECT_NE(text.find("-1 test_marker-attrib_qvl-attrib $-1 -1 $-1 $-1 $0 #"), std::string::npos) << text;

    ENTITY_LIST back;
    sat_restore_report report;
    ASSERT_TRUE(api_restore_entity_list_from_text(text, back, &report).ok());
    auto* g = static_cast<test_feature*>(back[0]);
    EXPECT_TRUE(is_test_feature(g));
    EXPECT_EQ(g->get_Suppressed(), 1);
    EXPECT_TRUE(g->get_Hidden());
    EXPECT_TRUE(is_attrib_qvl(g->attrib()));
    lose_all(report.all);
    (void)m;
    f->lose();
}

TEST_F(ModelFramework, IdentityAndTypeTests)
{
    auto* f = new test_feature;
    auto* plain = new entity_qvl;
    // Level 0 asks for the object's own class, a higher number for the class at that level of its
    // chain. Past the object's own level, here at 5, the answer is -1.
    EXPECT_EQ(f->identity(0), test_feature::id());
    EXPECT_EQ(f->identity(test_feature::LEVEL), test_feature::id());
    EXPECT_EQ(f->identity(test_feature::LEVEL + 1), -1);
    EXPECT_EQ(f->identity(2), entity_qvl::id());
    EXPECT_EQ(f->identity(1), kvp::id());
    EXPECT_EQ(entity_qvl::LEVEL, 2);
    EXPECT_EQ(attrib_qvl::LEVEL, 2);
    EXPECT_TRUE(is_entity_qvl(f));
    EXPECT_TRUE(is_kvp(f));
    EXPECT_FALSE(is_test_feature(plain));
    EXPECT_FALSE(is_entity_qvl(nullptr));
    EXPECT_FALSE(f->is_deepcopyable());
    f->lose();
    plain->lose();
}

TEST_F(ModelFramework, StateBitsChangeOnlyTheirOwnBit)
{
    auto* e = new entity_qvl;
    e->set_StateBit0(true);
    e->set_SuppressedBit(true);
    e->set_InvalidBit(true);
    // The bits are worth 1, 2 and 4, together 7; clearing the suppressed bit takes away 2 and
    // leaves 5.
    EXPECT_EQ(e->get_State(), 7u);
    e->set_SuppressedBit(false);
    EXPECT_EQ(e->get_State(), 5u);
    EXPECT_EQ(e->get_StateBit0(), 1);
    EXPECT_EQ(e->get_Suppressed(), 0);
    EXPECT_EQ(e->get_Invalid(), 1);

    e->set_ShowDisplayObjects(true);
    // Setting invalid through this call also turns the display objects off, while clearing it
    // touches the bit alone.
    EXPECT_TRUE(e->set_Invalid(true));
    EXPECT_FALSE(e->get_ShowDisplayObjects());
    EXPECT_TRUE(e->set_Invalid(false));
    EXPECT_FALSE(e->get_ShowDisplayObjects());  // clearing does not show again
    EXPECT_EQ(e->get_Invalid(), 0);
    e->lose();
}

TEST_F(ModelFramework, BooleanParameterSuppressesOnlyForItsId)
{
    auto* e = new entity_qvl;
    bool taken = false;
    EXPECT_TRUE(e->set_BooleanParameter(PARAMETER_SUPPRESSED, true, taken, 1));
    EXPECT_TRUE(taken);
    EXPECT_EQ(e->get_Suppressed(), 1);
    // Another id is accepted too, and its value comes back in taken, but the suppressed bit set
    // above stays: the state is still 2.
    EXPECT_TRUE(e->set_BooleanParameter(PARAMETER_NAME, false, taken, 0));
    EXPECT_FALSE(taken);
    EXPECT_EQ(e->get_Suppressed(), 1);
    EXPECT_EQ(e->get_State(), 2u);
    double d = 1;
    // By default a double parameter is refused on writing and reads as 0.0.
    EXPECT_FALSE(e->set_DoubleParameter(1, 2.0, d, 1));
    EXPECT_EQ(e->get_DoubleParameter(1), 0.0);
    EXPECT_EQ(e->get_Cursor(), qvl_cursor::arrow);
    EXPECT_TRUE(e->get_TransformParameter(3).identity());
    EXPECT_TRUE(e->regenerate_solid().is_done());
    EXPECT_EQ(e->regenerate_flat().get_Entity(), e);
    e->lose();
}

TEST_F(ModelFramework, CopiesKeepTheRightFlags)
{
    auto* e = new entity_qvl;
    e->set_ShowDisplayObjects(true);
    e->set_Highlighted(true);
    e->set_Hidden(true);
    e->set_StateBit0(true);

    // make_copy() duplicates the single entity with its display flags. The list copy below drops
    // shown and highlighted but keeps hidden and the state.
    auto* shallow = static_cast<entity_qvl*>(e->make_copy());
    EXPECT_TRUE(shallow->get_ShowDisplayObjects());
    EXPECT_TRUE(shallow->get_Highlighted());
    EXPECT_TRUE(shallow->get_Hidden());
    EXPECT_EQ(shallow->get_State(), 1u);

    ENTITY_LIST from, copies;
    from.add(e);
    ASSERT_TRUE(api_copy_entity_list(from, copies).ok());
    auto* deep = static_cast<entity_qvl*>(copies[0]);
    EXPECT_FALSE(deep->get_ShowDisplayObjects());
    EXPECT_FALSE(deep->get_Highlighted());
    EXPECT_TRUE(deep->get_Hidden());
    EXPECT_EQ(deep->get_State(), 1u);
    for (entity_qvl* x : {e, shallow, deep})
        x->lose();
}

entity_qvl* installed_root = nullptr;
// The lookup handed to ActiveModelRootFunction is a plain function without arguments, so the root
// it returns has to sit in a variable at namespace scope.
entity_qvl* lookup_root() { return installed_root; }

// Collects every candidate that is not yet listed, one per pass, so the
// two passes are visible.
class test_root : public entity_qvl {
    KERNEL_ENTITY_DECL(test_root, entity_qvl)
public:
    test_root() = default;
    std::vector<entity_qvl*> candidates;
    void collect_following_dependents(ENTITY_LIST& list) override
    {
        for (entity_qvl* c : candidates)
            if (!list.contains(c)) {
                // Adding one candidate and returning makes the number of candidates in the result
                // equal to the number of passes.
                list.add(c);
                return;
            }
    }
};
KERNEL_ENTITY_DEF_NO_FIELDS(test_root, "test_root")

TEST_F(ModelFramework, FollowingDependentsNeedAnActiveDocument)
{
    // A null entity gives an empty list, not an error, before any root is needed.
    EXPECT_EQ(get_FollowingDependents(nullptr).iteration_count(), 0);
    auto* e = new entity_qvl;
    // Empties the slot first, so that the failure below comes from the absent root whatever ran
    // earlier.
    NeighbourSlot<ActiveModelRoot>::install(nullptr);
    const outcome missing = api_run([&] { (void)get_FollowingDependents(e); });
    EXPECT_EQ(missing.error_number(), KERN_NOT_AVAILABLE);

    auto* root = new test_root;
    auto* d1 = new entity_qvl;
    auto* d2 = new entity_qvl;
    auto* d3 = new entity_qvl;
    root->candidates = {d1, d2, d3};
    installed_root = root;
    // The slot keeps the address of this object. Being static, it outlives the function even when
    // the ASSERT below returns before the slot is cleared.
    static ActiveModelRootFunction active_root_lookup(&lookup_root);
    NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    // The first pass adds d1; the second finds d1 listed and adds d2; there is no third, so d3
    // stays out. The result runs backwards from the order of collection: d2, d1, e.
    const ENTITY_LIST deps = get_FollowingDependents(e);
    ASSERT_EQ(deps.iteration_count(), 3);
    EXPECT_EQ(deps[0], d2);
    EXPECT_EQ(deps[1], d1);
    EXPECT_EQ(deps[2], e);  // the entity stands last
    NeighbourSlot<ActiveModelRoot>::install(nullptr);

    // Asked with the slot empty again: this direction needs no active root here and yields the
    // entity alone.
    const ENTITY_LIST preceding = get_PrecedingDependents(e);
    ASSERT_EQ(preceding.iteration_count(), 1);
    EXPECT_EQ(preceding[0], e);
    // The cast gives the braced list one element type; with a test_root* among the others the loop
    // would not compile.
    for (entity_qvl* x : {e, static_cast<entity_qvl*>(root), d1, d2, d3})
        x->lose();
}

TEST_F(ModelFramework, DependencyAndMembershipDefaults)
{
    auto* e = new entity_qvl;
    ENTITY_LIST list;
    // An empty list gives nothing to depend on, so the entity does not add itself. Once it is in
    // the list, it counts as depending on it.
    e->collect_if_depends(list);
    EXPECT_EQ(list.iteration_count(), 0);
    list.add(e);
    EXPECT_TRUE(e->depends_on(list));
    EXPECT_TRUE(e->references(list, 0));
    EXPECT_TRUE(e->move_between_owners(nullptr, nullptr, nullptr));
    // Detaching switches the display objects off and attaching switches them on, even with a null
    // owner.
    e->detach();
    EXPECT_FALSE(e->get_ShowDisplayObjects());
    e->attach(nullptr, 0);
    EXPECT_TRUE(e->get_ShowDisplayObjects());
    EXPECT_TRUE(e->edit(1));
    e->erase();  // lost and gone
}

TEST_F(ModelFramework, AttributeSideDefaults)
{
    auto* owner = new test_design;
    auto* other = new entity_qvl;
    auto* a = new test_marker(owner);
    std::string text;
    EXPECT_TRUE(a->get_DisplayText(nullptr, text, 0));
    EXPECT_EQ(text, "design");

    a->set_ShowDisplayObjects(true);
    // Detaching unhooks the attribute from its owner's chain and also switches its display objects
    // off.
    a->detach();
    EXPECT_EQ(owner->attrib(), nullptr);
    EXPECT_FALSE(a->get_ShowDisplayObjects());
    EXPECT_FALSE(a->get_DisplayText(nullptr, text, 0));  // no owner
    a->attach(other);
    EXPECT_EQ(other->attrib(), a);
    EXPECT_EQ(a->entity(), other);
    ENTITY_LIST list;
    list.add(a);
    // Unlike an entity, an attribute does not count as depending on a list that contains it.
    EXPECT_FALSE(a->depends_on(list));
    // Erasing also takes the attribute off its present owner, which therefore holds no pointer to
    // it afterwards.
    a->erase();
    EXPECT_EQ(other->attrib(), nullptr);
    owner->lose();
    other->lose();
}

TEST_F(ModelFramework, RollbackRestoresFlags)
{
    auto* e = new entity_qvl;
    e->set_Hidden(true);
    // The error ends the block, and api_run turns it into a failed outcome and undoes the changes
    // made inside. The hidden flag was set before the block, so it returns to true, not to its
    // initial value.
    const outcome result = api_run([&] {
        e->set_Hidden(false);
        e->set_Suppressed(true);
        e->set_ShowDisplayObjects(true);
        sys_error(KERN_BAD_ARGUMENT);
    });
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(e->get_Hidden());
    EXPECT_EQ(e->get_State(), 0u);
    EXPECT_FALSE(e->get_ShowDisplayObjects());
    e->lose();
}

TEST(RegenStatus, FlagsAndPredicates)
{
    regen_status s;
    // A fresh status already carries 16, the done flag, and no entity.
    EXPECT_EQ(s.get_Flags(), 16);
    EXPECT_EQ(s.get_Entity(), nullptr);
    EXPECT_TRUE(s.is_done());
    struct case_t {
        int flags;
        bool error, missing, abort, repeat, part_failed;
    };
    // Flag 1 answers to two predicates, since missing input is also an error; each other flag here
    // answers to one.
    const case_t cases[] = {
        {1, true, true, false, false, false},   {2, true, false, false, false, false},
        {4, false, false, true, false, false},  {8, false, false, false, true, false},
        {32, false, false, false, false, true},
    };
    for (const case_t& c : cases) {
        regen_status r(c.flags, nullptr);
        EXPECT_EQ(r.is_error(), c.error) << c.flags;
        EXPECT_EQ(r.has_missing_input(), c.missing) << c.flags;
        EXPECT_EQ(r.is_abort(), c.abort) << c.flags;
        EXPECT_EQ(r.is_repeat(), c.repeat) << c.flags;
        EXPECT_EQ(r.is_part_failed(), c.part_failed) << c.flags;
    }
    regen_status merged(2, nullptr);
    merged.merge_Flags(regen_status(8, nullptr));
    EXPECT_EQ(merged.get_Flags(), 10);
    regen_status assigned;
    // Assigning replaces the flags: had it merged, the initial 16 would remain and the result
    // would be 26, not 10.
    assigned.assign(merged);
    EXPECT_EQ(assigned.get_Flags(), 10);
}

TEST(ModelVersion, ProcessWideValues)
{
    EXPECT_EQ(get_current_model_version(), 159);
    set_file_model_version(120);
    EXPECT_EQ(get_file_model_version(), 120);
    EXPECT_TRUE(get_BendLineDisplayFlag());
    set_BendLineDisplayFlag(false);
    EXPECT_FALSE(get_BendLineDisplayFlag());
    // The flag is shared by the whole process, so it goes back to the value found at the start.
    set_BendLineDisplayFlag(true);
}

}  // namespace
