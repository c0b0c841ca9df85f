// The codes a view's hits carry into the single pick, read from a real
// 100 x 50 x 2 plate (its sheet from z = -2 up to 0): its side faces 4, its top and bottom faces 8, its
// thickness edges (across the sheet) 2048, and its other edges none; then
// the choices the pick makes with them under the tools' filters, a special
// body picked whole, a bend-line edge that only its code lets through, and
// a pick that meets nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flange_plate.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "tool_harness.h"
#include "tools/pick_hit_codes.h"
#include "tools/single_pick.h"

namespace {

constexpr unsigned model_view_mask = 0xB81C;  // the manager's mask in the 3D view
constexpr unsigned flange_hover_filter = 4;

class PickHitCodes : public ::testing::Test {
protected:
    PickHitCodes() : plate(flange_test::make_plate(harness.root())) {}

    BODY* solid() const { return plate.flat()->get_Body3D(); }

    // The plate's face whose box middle is at p.
    FACE* face_at(const SPAposition& p) const
    {
        ENTITY_LIST faces;
        EXPECT_TRUE(api_get_faces(solid(), faces).ok());
        for (ENTITY* e : faces) {
            ENTITY_LIST edges;
            EXPECT_TRUE(api_get_edges(e, edges).ok());
            SPAposition low(1e9, 1e9, 1e9), high(-1e9, -1e9, -1e9);
            for (ENTITY* edge : edges)
                for (const SPAposition& q :
                     {static_cast<EDGE*>(edge)->start_pos(), static_cast<EDGE*>(edge)->end_pos()}) {
                    low = SPAposition(std::min(low.x(), q.x()), std::min(low.y(), q.y()), std::min(low.z(), q.z()));
                    high = SPAposition(std::max(high.x(), q.x()), std::max(high.y(), q.y()), std::max(high.z(), q.z()));
                }
            const SPAposition middle((low.x() + high.x()) / 2, (low.y() + high.y()) / 2, (low.z() + high.z()) / 2);
            if ((middle - p).len() < 1e-9)
                return static_cast<FACE*>(e);
        }
        return nullptr;
    }

    EDGE* edge_at(const SPAposition& middle) const
    {
        ENTITY_LIST edges;
        EXPECT_TRUE(api_get_edges(solid(), edges).ok());
        for (ENTITY* e : edges)
            if ((static_cast<EDGE*>(e)->mid_pos() - middle).len() < 1e-9)
                return static_cast<EDGE*>(e);
        return nullptr;
    }

    tool_harness::ToolHarness harness;
    flange_test::Plate plate;
};

TEST_F(PickHitCodes, ThePlatesFacesAndEdgesCarryTheirCodesAndTheirBody)
{
    struct Case {
        const char* name;
        ENTITY* entity;
        bool is_edge;
        int code;
    };
    const Case cases[] = {
        {"side face at y = 0", face_at({50, 0, -1}), false, entity_type_codes::side_face},
        {"side face at x = 100", face_at({100, 25, -1}), false, entity_type_codes::side_face},
        {"top face", face_at({50, 25, 0}), false, entity_type_codes::main_face},
        {"bottom face", face_at({50, 25, -2}), false, entity_type_codes::main_face},
        {"thickness edge at the origin", edge_at({0, 0, -1}), true, entity_type_codes::thickness_edge},
        {"thickness edge at (100, 50)", edge_at({100, 50, -1}), true, entity_type_codes::thickness_edge},
        {"outline edge on the top", edge_at({50, 0, 0}), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.entity, nullptr);
        const PickHit hit = pick_hit_of(c.entity, c.is_edge, 3.0, nullptr);
        EXPECT_EQ(hit.entity, c.entity);
        EXPECT_EQ(hit.is_edge, c.is_edge);
        EXPECT_DOUBLE_EQ(hit.depth, 3.0);
        EXPECT_EQ(hit.code, c.code);
        EXPECT_EQ(hit.body, solid());
        EXPECT_EQ(hit.body_code, 0);
    }
}

// Under the cursor at the plate's corner: the thickness edge in front of
// the side face. The 3D view's mask prefers the thickness edge; the flange
// tool's hover filter takes the side face; the top face alone is refused by
// that filter and nothing is picked.
TEST_F(PickHitCodes, TheFiltersChooseAmongThePlatesCodedHits)
{
    EDGE* corner = edge_at({0, 0, -1});
    FACE* side = face_at({50, 0, -1});
    FACE* top = face_at({50, 25, 0});
    const std::vector<PickHit> corner_hits = {pick_hit_of(corner, true, 1.0, nullptr),
                                              pick_hit_of(side, false, 1.5, nullptr)};
    EXPECT_EQ(choose_pick(corner_hits, model_view_mask, {}).entity, corner);
    EXPECT_EQ(choose_pick(corner_hits, flange_hover_filter, {}).entity, side);
    const std::vector<PickHit> top_only = {pick_hit_of(top, false, 1.0, nullptr)};
    EXPECT_EQ(choose_pick(top_only, model_view_mask, {}).entity, top);
    EXPECT_EQ(choose_pick(top_only, flange_hover_filter, {}).entity, nullptr);
}

// A body whose code marks it special (a coordinate system's arrow, 128) is
// picked whole, in front of the plate; a bend line's edge (code 16) passes
// the 3D view's mask, which refuses a plain edge.
TEST_F(PickHitCodes, ASpecialBodyIsPickedWholeAndABendLineByItsCode)
{
    BODY* arrow = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(40, -10, 0), SPAposition(60, -5, 5), arrow).ok());
    (void)new entity_type(arrow, 128);
    ENTITY_LIST arrow_faces;
    ASSERT_TRUE(api_get_faces(arrow, arrow_faces).ok());
    const std::vector<PickHit> hits = {pick_hit_of(arrow_faces[0], false, 1.0, nullptr),
                                       pick_hit_of(face_at({50, 0, -1}), false, 2.0, nullptr)};
    EXPECT_EQ(hits[0].body, arrow);
    EXPECT_EQ(hits[0].body_code, 128);
    EXPECT_EQ(choose_pick(hits, model_view_mask, {}).entity, arrow);

    EDGE* line = nullptr;
    ASSERT_TRUE(api_curve_line(SPAposition(0, 25, 2), SPAposition(100, 25, 2), line).ok());
    EDGE* edges[] = {line};
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(1, edges, wire).ok());
    const std::vector<PickHit> plain = {pick_hit_of(line, true, 1.0, nullptr)};
    EXPECT_EQ(plain[0].body, wire);
    EXPECT_EQ(choose_pick(plain, model_view_mask, {}).entity, nullptr);
    (void)new entity_type(line, entity_type_codes::bend_line_body);
    const std::vector<PickHit> coded = {pick_hit_of(line, true, 1.0, nullptr)};
    EXPECT_EQ(choose_pick(coded, model_view_mask, {}).entity, line);
}

// A free entity belongs to no body: the view's top entity stands for it.
TEST_F(PickHitCodes, AFreeEntityTakesTheViewsTopEntityAsItsBody)
{
    EDGE* line = nullptr;
    ASSERT_TRUE(api_curve_line(SPAposition(0, 0, 0), SPAposition(1, 0, 0), line).ok());
    const PickHit hit = pick_hit_of(line, true, 1.0, line);
    EXPECT_EQ(hit.body, line);
    EXPECT_EQ(hit.code, 0);
}

}  // namespace
