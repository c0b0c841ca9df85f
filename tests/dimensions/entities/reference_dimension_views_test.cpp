// Each view shows the dimensions it lists, with their end points' and
// plane's widgets, and none of the others.

#include "dimensions/entities/reference_dimension_drawing.h"
#include "reference_dimension_test_support.h"

#include <map>
#include <set>
#include <utility>

namespace {

using namespace dimensions;

// Two views, each with its own list; what each view holds now.
class TwoViews final : public ReferenceDimensionDrawing {
public:
    int view_count() override { return 2; }
    bool view_lists_dimension(int view, ENTITY* dimension) override { return listed[view].contains(dimension); }
    void add_to_view(int view, ENTITY* owner) override { held[view].insert(owner); }
    void remove_from_view(int view, ENTITY* owner) override
    {
        held[view].erase(owner);
        ++removals;
    }
    std::map<int, std::set<ENTITY*>> listed;
    std::map<int, std::set<ENTITY*>> held;
    int removals = 0;
};

class DimensionViews : public dimensions_test::ActiveModel {
protected:
    void SetUp() override
    {
        ActiveModel::SetUp();
        NeighbourSlot<ReferenceDimensionDrawing>::install(&views);
    }
    void TearDown() override
    {
        NeighbourSlot<ReferenceDimensionDrawing>::install(nullptr);
        ActiveModel::TearDown();
    }
    // The dimension and everything drawn for it.
    static std::set<ENTITY*> parts_of(reference_dimension* d)
    {
        return {d, d->get_StartPoint(), d->get_EndPoint(), d->get_Plane()};
    }
    TwoViews views;
};

TEST_F(DimensionViews, EachViewShowsOnlyTheDimensionsItLists)
{
    reference_dimension* in_flat = make_dimension(horizontal_dimension, plane_xy, {{0, 0, 0}}, {{100, 0, 0}});
    reference_dimension* in_model = make_dimension(vertical_dimension, plane_xy, {{0, 0, 0}}, {{0, 50, 0}});
    views.listed[0] = {in_flat};
    views.listed[1] = {in_flat, in_model};
    // A view still holding a dimension it no longer lists lets it go.
    views.held[0] = parts_of(in_model);

    manager()->update_views();

    EXPECT_EQ(views.held[0], parts_of(in_flat));
    std::set<ENTITY*> both = parts_of(in_flat);
    both.merge(parts_of(in_model));
    EXPECT_EQ(views.held[1], both);
    EXPECT_EQ(views.held[1].size(), 8u);
}

TEST_F(DimensionViews, AnEmptyListOrANegativeViewChangesNothing)
{
    manager()->update_views();
    EXPECT_TRUE(views.held.empty());
    EXPECT_EQ(views.removals, 0);

    reference_dimension* d = make_dimension(horizontal_dimension, plane_xy, {{0, 0, 0}}, {{100, 0, 0}});
    d->show_in_view(-1);
    d->hide_from_view(-1);
    EXPECT_TRUE(views.held.empty());
    EXPECT_EQ(views.removals, 0);
}

}  // namespace
