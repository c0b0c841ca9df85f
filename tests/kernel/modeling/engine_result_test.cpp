// Operations that go through the engine report success only with a result:
// an empty or meaningless answer fails, leaves the operands exactly as
// they were and says why in the kernel's words.

#include "modeling_test_support.h"

#include "platform/kernel/attribs/colour_attribs.h"
#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/face_copy.h"
#include "platform/kernel/topology/surface_entity.h"

#include <functional>

namespace {

struct empty_case {
    const char* name;
    outcome (*operation)(BODY*, BODY*, AcisOptions*);
    SPAposition tool_low, tool_high;
};

// Blank: the block (0,0,0)-(10,10,10).
const empty_case empty_cases[] = {
    {"intersect_apart", &api_intersect, {20, 20, 20}, {30, 30, 30}},
    {"subtract_swallowing", &api_subtract, {-5, -5, -5}, {15, 15, 15}},
};

TEST(EngineResult, EmptyBooleanFailsAndLeavesBothOperandsAsTheyWere)
{
    for (const empty_case& c : empty_cases) {
        SCOPED_TRACE(c.name);
        BODY* blank = box(SPAposition(0, 0, 0), SPAposition(10, 10, 10));
        BODY* tool = box(c.tool_low, c.tool_high);
        ASSERT_TRUE(api_rh_set_entity_rgb(blank, 1, 0, 0).ok());
        const std::string blank_before = sat_text(blank);
        const std::string tool_before = sat_text(tool);

        const outcome r = c.operation(tool, blank, nullptr);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.message().find("the result is empty"), std::string::npos) << r.message();
        EXPECT_EQ(sat_text(blank), blank_before);
        EXPECT_EQ(sat_text(tool), tool_before);
        api_delent(blank);
        api_delent(tool);
    }
}

// The engine refuses to unite a solid with a sheet; the user reads why in
// the kernel's words, never the engine's alert name.
TEST(EngineResult, EngineErrorsAreWorded)
{
    BODY* blank = box(SPAposition(0, 0, 0), SPAposition(10, 10, 10));
    BODY* tool = rectangle_sheet(2, 2, 8, 8, 5);
    const std::string blank_before = sat_text(blank);
    const outcome r = api_unite(tool, blank);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message().find("BOPAlgo"), std::string::npos) << r.message();
    EXPECT_EQ(r.message().find("Alert"), std::string::npos) << r.message();
    EXPECT_NE(r.message().find("unite failed: "), std::string::npos) << r.message();
    EXPECT_EQ(sat_text(blank), blank_before);
    api_delent(blank);
    api_delent(tool);
}

// A plane face without loops has no boundary the engine can mesh: the
// faceter says so instead of handing back an empty picture.
TEST(EngineResult, BodyWithFacesThatMeshesToNothingFails)
{
    BODY* body = nullptr;
    ASSERT_TRUE(api_run([&] {
                    body = make_body_from_faces({new FACE(
                        nullptr, nullptr, new PLANE(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1)), FORWARD)});
                }).ok());
    std::shared_ptr<const body_facets> facets;
    const outcome r = api_facet_body(body, 0.1, facets);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message().find("no triangles"), std::string::npos) << r.message();
    api_delent(body);
}

}  // namespace
