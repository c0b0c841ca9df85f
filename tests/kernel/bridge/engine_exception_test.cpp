// The geometry engine raises its own exceptions, which are no standard
// ones: an API block that meets one, or any other foreign exception, must
// still end in a failed outcome that says what happened and roll the model
// back, instead of letting the exception escape into the caller.

#include "test_entities.h"
#include "test_support.h"

#include "platform/kernel/bb/api_block.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct EngineThrowCase {
    const char* name;
    std::function<void()> body;
    err_mess_type expected;
    const char* words;  // part of the outcome's message
};

// Each body makes the engine (or something else) throw for real.
const EngineThrowCase engine_throw_cases[] = {
    // A zero direction: a construction error, from the values given.
    {"zero direction", [] { (void)gp_Dir(0.0, 0.0, 0.0); }, KERN_BAD_ARGUMENT, "the geometry engine failed"},
    // An edge between two equal points is not done; asking for it raises.
    {"degenerate edge",
     [] {
         BRepBuilderAPI_MakeEdge edge(gp_Pnt(1, 2, 3), gp_Pnt(1, 2, 3));
         (void)edge.Edge();
     },
     KERN_INTERNAL_ERROR, "the geometry engine failed"},
    // An index out of range is a fault of the algorithm, not of the input.
    {"index out of range",
     [] {
         TColStd_Array1OfReal values(1, 3);
         (void)values.Value(7);
     },
     KERN_INTERNAL_ERROR, "the geometry engine failed"},
    {"foreign exception", [] { throw 42; }, KERN_INTERNAL_ERROR, "unknown type"},
};

TEST(EngineExceptions, ApiBlockTurnsThemIntoFailedOutcomesAndRollsBack)
{
    for (const EngineThrowCase& c : engine_throw_cases) {
        SCOPED_TRACE(c.name);
        test_node* a = new test_node(1, "alpha");
        test_node* b = new test_node(2, "beta");
        ENTITY_LIST list;
        list.add(a);
        list.add(b);
        const std::string before = saved_text(list);
        const int objects_before = live_test_objects();

        outcome result;
        EXPECT_NO_THROW(result = api_run([&] {
                            a->set_count(99);
                            a->set_other(b);
                            b->set_other(new test_node(7, "made inside"));
                            c.body();
                        }));
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error_number(), c.expected);
        EXPECT_NE(result.message().find(c.words), std::string::npos) << result.message();
        ASSERT_NE(get_global_error_info(), nullptr);
        EXPECT_EQ(get_global_error_info()->error_number(), c.expected);
        EXPECT_EQ(saved_text(list), before);
        EXPECT_EQ(live_test_objects(), objects_before);
        EXPECT_EQ(bb_depth(), 0);
        EXPECT_EQ(error_depth(), 0);
        lose_all(list);
    }
}

// The macro form nested in an outer block: the inner failure is the inner
// block's alone, and the outer block goes on and commits.
TEST(EngineExceptions, InnerBlockKeepsTheFailureToItself)
{
    test_node* n = new test_node(1, "outer");
    outcome inner;
    const outcome outer = api_run([&] {
        n->set_count(5);
        API_BEGIN
        n->set_count(6);
        (void)gp_Dir(0.0, 0.0, 0.0);
        API_END
        inner = result;
    });
    EXPECT_TRUE(outer.ok()) << outer.message();
    EXPECT_EQ(inner.error_number(), KERN_BAD_ARGUMENT);
    EXPECT_EQ(n->count(), 5);
    EXPECT_EQ(bb_depth(), 0);
    ENTITY_LIST list;
    list.add(n);
    lose_all(list);
}

}  // namespace
