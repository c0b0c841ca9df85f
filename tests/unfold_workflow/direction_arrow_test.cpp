// The unfold direction arrow: where it stands and points, and that it
// leaves no trace in the model's file or undo history.

#include <cmath>
#include <string>

#include "model/part/smpart.h"
#include "model/root/model_file.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "saved_model_text.h"
#include "sheet_metal_parts.h"
#include "unfold_workflow/direction_arrow.h"
#include "unfold_workflow/unfold_service.h"
#include "unfold_workflow_test_support.h"

namespace {

using namespace unfold_workflow;

double length(const SPAvector& v) { return std::sqrt(v % v); }

TEST(DirectionArrowPlacement, TheArrowStandsOnTheOriginAndPointsAlongTheDirection)
{
    struct Case {
        SPAvector direction;
        double scale;
    };
    // The x axis and its opposite are framed with the y axis as reference.
    const Case cases[] = {{{0, 0, 1}, 1.0}, {{1, 0, 0}, 2.0}, {{-3, 0, 0}, 0.5}, {{1, 2, -2}, 4.0}};
    for (const Case& c : cases) {
        DirectionArrow arrow;
        const SPAposition origin(5, -2, 7);
        ASSERT_TRUE(arrow.Place(origin, c.direction, c.scale));
        ASSERT_NE(arrow.Body(), nullptr);
        EXPECT_GE(arrow.Faces().size(), 3u);
        EXPECT_TRUE(arrow.IsShown());
        // The arrow's own tip (0, 0, 1) lies one scale along the direction.
        const SPAposition tip = SPAposition(0, 0, 1) * arrow.Placement();
        const SPAvector expected = c.direction / length(c.direction) * c.scale;
        EXPECT_NEAR(length(tip - origin - expected), 0.0, 1e-9);
        EXPECT_NEAR(length(SPAposition(0, 0, 0) * arrow.Placement() - origin), 0.0, 1e-9);
        EXPECT_TRUE(arrow.Owns(arrow.Faces().front()));
        arrow.Hide();
        EXPECT_FALSE(arrow.IsShown());
        EXPECT_NEAR(length(SPAposition(0, 0, 1) * arrow.Placement() - SPAposition(0, 0, 0)), 0.001, 1e-12);
    }
    DirectionArrow arrow;
    EXPECT_FALSE(arrow.Place(SPAposition(0, 0, 0), SPAvector(0, 0, 0), 1.0));
    EXPECT_EQ(arrow.Body(), nullptr);
}

TEST(DirectionArrowPlacement, TheScaleFollowsTheViewForArrowKindsOnly)
{
    EXPECT_DOUBLE_EQ(GetDirectionArrowScale(1, 200.0, 5), 10.0);
    EXPECT_DOUBLE_EQ(GetDirectionArrowScale(2, 200.0, 10), 20.0);
    EXPECT_DOUBLE_EQ(GetDirectionArrowScale(0, 200.0, 5), 1.0);
    EXPECT_DOUBLE_EQ(GetDirectionArrowScale(3, 200.0, 5), 1.0);
}

class DirectionArrowInModel : public UnfoldWorkflowTest {};

TEST_F(DirectionArrowInModel, TheArrowLeavesNoTraceInTheSavedModelOrTheHistory)
{
    // A model with a built part and its history.
    const SheetPart part = make_sheet_part(staircase_shape(1));
    ASSERT_NE(part.body, nullptr);
    UnfoldService service;
    ASSERT_TRUE(service.PickFace(face_at(part.body, part.left_skin_probes.front())).analysed);
    ASSERT_NE(service.Unfold().part, nullptr);
    const auto saved = [&] {
        ENTITY_LIST list;
        list.add(root);
        return saved_model_text(list);
    };
    const std::string before = saved();
    event_qvl* const last = last_event();
    ASSERT_NE(last, nullptr);

    // A manual walk over another part shows the arrow on its faces, flips
    // it and hides it.
    const SheetPart other = make_sheet_part(staircase_shape(1));
    ASSERT_NE(other.body, nullptr);
    ASSERT_TRUE(service.AddManualFace(face_at(other.body, other.left_skin_probes[0])).taken);
    ASSERT_TRUE(service.AddManualFace(face_at(other.body, other.left_skin_probes[1])).taken);
    {
        DirectionArrow arrow;
        SPAposition origin;
        SPAvector direction;
        ASSERT_TRUE(service.GetDirectionArrow(origin, direction));
        ASSERT_TRUE(arrow.Place(origin, direction, 10.0));
        service.FlipDirection();
        ASSERT_TRUE(service.GetDirectionArrow(origin, direction));
        ASSERT_TRUE(arrow.Place(origin, direction, 10.0));
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(last_event(), last);
        arrow.Hide();
    }
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(last_event(), last);
    // One undo still takes exactly the built part away.
    ASSERT_TRUE(get_active_history_manager()->undo_last_group());
    EXPECT_EQ(part_count(), 0);
    api_delent(part.body);
    service.Reset();
    api_delent(other.body);
}

}  // namespace
