/*
 * Checks how one pick is chosen from plain hit records, without a window or a model. The free
 * functions choose_pick and choose_widget are tested first, table by table, since they decide from
 * their arguments alone: the hits, the filter bits, the entity lists and the pick size. The last
 * test runs vm_qvl_single_pick on the same kind of input, with a recording highlighter attached,
 * to check that a reset takes back both the entity and the widget part of a pick.
 */
#include "tools/single_pick.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Multiples of 16 give distinct, aligned addresses. No ENTITY exists behind them, so the tests may
// only compare these pointers. An n of 0 would give null, which the expectations read as "nothing
// picked".
ENTITY* fake(std::uintptr_t n) { return reinterpret_cast<ENTITY*>(n * 16); }

ENTITY* const edge = fake(1);
ENTITY* const face = fake(2);
ENTITY* const body = fake(3);
ENTITY* const other_body = fake(4);

// The default depths put the edge (1.0) in front of the face (2.0), so a case that yields the face
// shows that the filter decided and not the depth.
PickHit edge_hit(int code = 0, double depth = 1.0, ENTITY* owner = body, int body_code = 0)
{
    return {edge, true, depth, code, owner, body_code};
}
PickHit face_hit(int code = 0, double depth = 2.0, ENTITY* owner = body, int body_code = 0)
{
    return {face, false, depth, code, owner, body_code};
}

TEST(SinglePickChoice, EdgeOrFaceByFilterBits)
{
    struct Case {
        const char* name;
        std::vector<PickHit> hits;
        unsigned filter;
        ENTITY* expected;
    };
    // The first two masks differ only in bit 0x0001, which turns the choice from face to edge.
    // Codes are matched against filter bits: 2048 is 0x0800 and 1024 is 0x0400, so 0x0C00 admits
    // both bend edge and face, and the face wins.
    const Case cases[] = {
        {"plain flat, 3D mask: face", {edge_hit(), face_hit()}, 0xB81C, face},
        {"edge bit: edge", {edge_hit(), face_hit()}, 0xB81D, edge},
        {"bend edge over face 4 with 0x0800", {edge_hit(2048), face_hit(4)}, 0x0804 | 0x0800, edge},
        {"bend edge over face 1024", {edge_hit(2048), face_hit(1024)}, 0x0C00 | 0x0800, face},
        {"bend edge without 0x0800", {edge_hit(2048), face_hit(4)}, 0x0004 | 0x0002, face},
        {"face refused falls back to edge", {edge_hit(), face_hit(8)}, 0x0001, edge},
        {"both refused", {edge_hit(2), face_hit(8)}, 0x0004, nullptr},
        {"special body whole", {edge_hit(0, 1.0, other_body, 128), face_hit()}, 0x0004, other_body},
        {"nothing", {}, 0xFFFF, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(choose_pick(c.hits, c.filter, {}).entity, c.expected);
    }
}

TEST(SinglePickChoice, InclusionAndExclusionLists)
{
    const std::vector<PickHit> hits = {edge_hit(0, 1.0, other_body), face_hit(0, 2.0, body)};
    PickLists excluding;
    excluding.exclusion.insert(other_body);
    const PickChoice excluded = choose_pick(hits, 0x0001 | 0x1000, excluding);
    EXPECT_EQ(excluded.entity, face);  // the nearest edge's body is excluded
    EXPECT_EQ(excluded.nearest_edge, nullptr);

    PickLists including;
    // A filled inclusion list refuses whatever it doesn't name, even with all filter bits set.
    // Adding the edge itself is enough to admit it.
    including.inclusion.insert(fake(9));
    EXPECT_EQ(choose_pick(hits, 0xFFFF, including).entity, nullptr);
    including.inclusion.insert(edge);
    EXPECT_EQ(choose_pick(hits, 0xFFFF, including).entity, edge);
}

TEST(SinglePickWidgets, HitTestAndDistanceBothCountAndTheLaterWins)
{
    EXPECT_EQ(choose_widget(std::vector<WidgetHit>{{.hit = true, .distance = 2.0}, {.hit = true, .distance = 5.0}}, 8),
              1u);
    // Close but refused by its hit test: not picked.
    EXPECT_EQ(choose_widget(std::vector<WidgetHit>{{.hit = true, .distance = 2.0}, {.hit = false, .distance = 1.0}}, 8),
              0u);
    // A distance equal to the size of 8 is already too far, while 5.0 above still counts.
    EXPECT_EQ(choose_widget(std::vector<WidgetHit>{{.hit = true, .distance = 8.0}}, 8), std::nullopt);
    const PickSquare square = pick_square(100, 50, 8);
    EXPECT_EQ(square.left, 96);
    EXPECT_EQ(square.top, 46);  // centred on the cursor
    EXPECT_EQ(square.size, 8);
}

// A widget whose drawn text lies under the cursor is taken only where no
// widget is hit by its hit test: a handle under a dimension's text wins.
TEST(SinglePickWidgets, AWidgetsTextYieldsToAnyWidgetHitAndOtherwiseTheLaterTextWins)
{
    struct Case {
        const char* what;
        std::vector<WidgetHit> widgets;
        std::optional<std::size_t> chosen;
    };
    const WidgetHit handle{.hit = true, .distance = 1.5};
    // At 30.0 the text is well beyond the size of 8, so only over_text can get it chosen.
    const WidgetHit text{.hit = false, .distance = 30.0, .over_text = true};
    const WidgetHit text_near_its_anchor{.hit = true, .distance = 3.0, .over_text = true};
    const WidgetHit nothing{.hit = false, .distance = 30.0};
    const Case cases[] = {
        {"a handle under a later text", {handle, text}, 0u},
        {"a handle under an earlier text", {text, handle}, 1u},
        {"a text alone", {nothing, text, nothing}, 1u},
        {"two texts", {text, text}, 1u},
        {"a text also hit near its anchor", {handle, text_near_its_anchor}, 1u},
        {"no text, no hit", {nothing}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_widget(c.widgets, 8), c.chosen) << c.what;
}

struct RecordingHighlighter : vm_qvl_single_pick::Highlighter {
    std::vector<std::pair<ENTITY*, bool>> entities;
    std::vector<std::pair<std::size_t, bool>> widgets;
    void highlight_entity(ENTITY* e, bool on) override { entities.emplace_back(e, on); }
    void highlight_widget(std::size_t w, bool on) override { widgets.emplace_back(w, on); }
};

TEST(SinglePick, ResetUnhighlightsEverything)
{
    // Declared before the pick, so it is destroyed after the pick that points to it.
    RecordingHighlighter highlighter;
    vm_qvl_single_pick pick;
    pick.set_Highlighter(&highlighter);
    const PickInput input{.hits = {edge_hit(), face_hit()}, .widgets = {{.hit = true, .distance = 1.0}}};
    ASSERT_TRUE(pick.Pick(input, 0xB81C | pick_widgets, 8));
    EXPECT_EQ(pick.get_PickedEntity(), face);
    EXPECT_EQ(pick.get_PickedWidget(), 0u);
    // With highlighting switched off before the reset, the last recorded call for the face and for
    // widget 0 must still be an "off", or they would stay lit.
    pick.set_HighlightOn(false);
    pick.Reset();
    EXPECT_EQ(pick.get_PickedEntity(), nullptr);
    EXPECT_EQ(pick.get_HighlightedEntity(), nullptr);
    EXPECT_EQ(highlighter.entities.back(), std::make_pair(face, false));
    EXPECT_EQ(highlighter.widgets.back(), std::make_pair(std::size_t{0}, false));
}

}  // namespace
