// The model's finders of the sketches' attributes find each class by its
// owner through the sketch library: snap points of every kind, join-corner
// snap points only as such, constraint marks one after another. Removing an
// owner's snap points keeps its join corners and undoes as one step.

#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/operations/feature_attribute_finders.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/make_edges.h"
#include "sketch/constraint_marks.h"
#include "sketch/snap_point_kinds.h"
#include "sketch_test_support.h"

#include <algorithm>
#include <vector>

namespace {

class SketchAttributeFinding : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        ASSERT_TRUE(api_curve_line(SPAposition(0, 0, 0), SPAposition(10, 0, 0), edge).ok());
    }

    // The kinds of the snap points in the list, in its order.
    static std::vector<int> kinds(const ENTITY_LIST& list)
    {
        std::vector<int> found;
        for (ENTITY* e : list)
            found.push_back(static_cast<snap_point*>(static_cast<ATTRIB*>(e))->get_SnapType());
        return found;
    }

    EDGE* edge = nullptr;
};

TEST_F(SketchAttributeFinding, EachKindIsFoundOnItsOwner)
{
    EXPECT_EQ(find_snap_point(edge), nullptr);
    EXPECT_EQ(find_const2d(edge), nullptr);
    EXPECT_EQ(find_constraint_dimension2d(edge), nullptr);
    EXPECT_EQ(find_snap_point(nullptr), nullptr);
    EXPECT_EQ(find_next_snap_point(nullptr), nullptr);
    EXPECT_EQ(find_next_constraint_dimension2d(nullptr), nullptr);

    snap_point_vertex* vertex_point = nullptr;
    snap_point_join_corner* join = nullptr;
    snap_point_position* position = nullptr;
    constraint_dimension2d* x_mark = nullptr;
    constraint_dimension2d* y_mark = nullptr;
    const2d* mark = nullptr;
    ASSERT_TRUE(api_run([&] {
                    x_mark = new constraint_dimension2d(edge, 3.0, 0);
                    vertex_point = new snap_point_vertex(edge, nullptr, true, VERTEX_REFERENCE());
                    mark = new const2d(edge, nullptr, 0, 0, 0.0, 0);
                    join = new snap_point_join_corner(edge, nullptr, nullptr, 1);
                    y_mark = new constraint_dimension2d(edge, 4.0, 1);
                    position = new snap_point_position(edge, nullptr, true, SPAposition(1, 2, 0));
                }).ok());

    // Snap points of every kind, in attribute order.
    EXPECT_EQ(find_snap_point(edge), vertex_point);
    EXPECT_EQ(find_next_snap_point(vertex_point), join);
    EXPECT_EQ(find_next_snap_point(join), position);
    EXPECT_EQ(find_next_snap_point(position), nullptr);
    // Only the join corner as a join corner.
    EXPECT_EQ(find_snap_point_join_corner(edge), join);
    EXPECT_EQ(find_const2d(edge), mark);
    EXPECT_EQ(find_constraint_dimension2d(edge), x_mark);
    EXPECT_EQ(find_next_constraint_dimension2d(x_mark), y_mark);
    EXPECT_EQ(find_next_constraint_dimension2d(y_mark), nullptr);
    // The join corners come last in the list.
    EXPECT_EQ(kinds(collect_snap_points(edge)), (std::vector<int>{64, 16384, 8192}));
}

TEST_F(SketchAttributeFinding, RemovingSnapPointsKeepsJoinCornersAndUndoes)
{
    model_test::active_root active(root);
    history_manager* history = root->get_HistoryManager();
    ASSERT_TRUE(api_run([&] {
                    new snap_point_vertex(edge, nullptr, true, VERTEX_REFERENCE());
                    new snap_point_join_corner(edge, nullptr, nullptr, 0);
                    new snap_point_position(edge, nullptr, true, SPAposition(1, 2, 0));
                    new const2d(edge, nullptr, 0, 0, 0.0, 0);
                }).ok());
    ASSERT_TRUE(api_run([&] {
                    record_delta_state_event();
                    remove_snap_points(edge);
                }).ok());
    EXPECT_EQ(kinds(collect_snap_points(edge)), (std::vector<int>{8192}));
    EXPECT_NE(find_const2d(edge), nullptr) << "only snap points go";

    // Undo hangs them on again (in the order it takes them back).
    ASSERT_TRUE(history->undo_last_group());
    std::vector<int> back = kinds(collect_snap_points(edge));
    std::sort(back.begin(), back.end() - 1);
    EXPECT_EQ(back, (std::vector<int>{64, 16384, 8192}));
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(kinds(collect_snap_points(edge)), (std::vector<int>{8192}));
}

}  // namespace
