// A reference dimension between two corners of a plate follows the plate
// when its outline is edited and the part regenerates.

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/entities/reference_dimension_create_operations.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/operations/dimensions_of_model.h"
#include "model/framework/active_model_root.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_references.h"
#include "sketch_test_support.h"

#include <map>
#include <set>

namespace {

using namespace dimensions;

// Puts the model's dimensions and a lookup of the active root into the shared neighbour slots for
// the length of one test. A regeneration finds both through these slots, so they have to be filled
// before a test builds its plate.
class FollowingDimension : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        sketch_test::SketchPart::SetUp();
        dimensions::register_dimension_classes();
        NeighbourSlot<DimensionsNeighbour>::install(&model_dimensions);
        active() = root;
        // Static because the slot keeps its address. It is created only once, for the first test,
        // so it reads active() at each call; a captured root would still be the first test's root
        // in later ones.
        static ActiveModelRootFunction lookup([]() -> entity_qvl* { return active(); });
        NeighbourSlot<ActiveModelRoot>::install(&lookup);
    }
    void TearDown() override
    {
        // The slots are emptied before the fixture goes, as one of them points at its member
        // model_dimensions.
        NeighbourSlot<ActiveModelRoot>::install(nullptr);
        active() = nullptr;
        NeighbourSlot<DimensionsNeighbour>::install(nullptr);
    }
    // Returns a reference to the one stored root, so that SetUp and TearDown can assign to it and
    // the lookup can read it.
    static smpart_manager*& active()
    {
        static smpart_manager* root_in_use = nullptr;
        return root_in_use;
    }

    DimensionsOfModel model_dimensions;
};

TEST_F(FollowingDimension, AnOutlineEditTo120WideReads120AfterTheRegeneration)
{
    flat_object* flat = add_plate(100.0, 50.0);
    VERTEX* left = sketch_test::outline_vertex_at(flat, 0.0, 0.0);
    VERTEX* right = sketch_test::outline_vertex_at(flat, 100.0, 0.0);
    // Looked up now although it is used only for the edit, because vertices are found by their
    // position and the corner is still at 100, 50.
    VERTEX* right_top = sketch_test::outline_vertex_at(flat, 100.0, 50.0);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);

    reference_dimension_manager* manager = nullptr;
    ASSERT_TRUE(api_qvl_create_reference_dimension_manager(root, &manager).ok());
    reference_dimension* d = nullptr;
    reference_dimension_point* start = nullptr;
    reference_dimension_point* end = nullptr;
    reference_dimension_coordinat_system* plane = nullptr;
    ASSERT_TRUE(api_qvl_create_reference_dimension(manager, &d).ok());
    ASSERT_TRUE(api_qvl_create_reference_dimension_point(d, &start).ok());
    ASSERT_TRUE(api_qvl_create_reference_dimension_point(d, &end).ok());
    ASSERT_TRUE(api_qvl_create_reference_dimension_coordinat_system(d, &plane).ok());
    snap_point* at_left = make_snap_point(left, SPAposition(0, 0, 0), start);
    snap_point* at_right = make_snap_point(right, SPAposition(100, 0, 0), end);
    // Both ends must be tied to a vertex. A snap that held only coordinates would stay at 100 when
    // the corner moves.
    ASSERT_NE(dynamic_cast<snap_point_vertex*>(at_left), nullptr);
    ASSERT_NE(dynamic_cast<snap_point_vertex*>(at_right), nullptr);
    start->set_SnapPointParameter(parameter::snap_point_1, at_left, 0);
    end->set_SnapPointParameter(parameter::snap_point_1, at_right, 0);
    d->set_StartPoint(start);
    d->set_EndPoint(end);
    d->set_Plane(plane);
    // Halfway along the measured edge and 20 outside the plate.
    d->set_Location(SPAposition(50, -20, 0));
    (void)d->regenerate_end();
    // The reading before the edit, which shows that the later 120 comes from a change.
    EXPECT_NEAR(d->compute_Value(), 100.0, 1e-9);
    EXPECT_EQ(d->get_DisplayString(), "100");

    // Both right-hand corners move by 20, so the plate stays a rectangle, now 120 by 50. The
    // dimension measures only to the lower one.
    ASSERT_TRUE(flat->move_OutlineVertex(right, SPAposition(120, 0, 0), false));
    ASSERT_TRUE(flat->move_OutlineVertex(right_top, SPAposition(120, 50, 0), false));
    regenerate();
    // The regeneration rebuilt the dimensions: nothing else was asked of it.
    EXPECT_NEAR(end->get_Position(1).x(), 120.0, 1e-9);
    EXPECT_NEAR(d->compute_Value(), 120.0, 1e-9);
    EXPECT_EQ(d->get_DisplayString(), "120");
}

// Two views of the document, each with its own list of dimensions, and
// what each holds now.
class ListingViews final : public ReferenceDimensionDrawing {
public:
    int view_count() override { return 2; }
    // Asking about a view that has no entry creates an empty set, so a view the test never
    // mentions lists nothing.
    bool view_lists_dimension(int view, ENTITY* dimension) override { return listed[view].contains(dimension); }
    // Sets make it harmless to add an owner twice or to remove one that is not there.
    void add_to_view(int view, ENTITY* owner) override { held[view].insert(owner); }
    void remove_from_view(int view, ENTITY* owner) override { held[view].erase(owner); }
    // What the test says each view should show; the regeneration only reads it.
    std::map<int, std::set<ENTITY*>> listed;
    // What each view shows now; a test may fill it beforehand to stand for an earlier state.
    std::map<int, std::set<ENTITY*>> held;
};

TEST_F(FollowingDimension, ARegenerationShowsEachViewTheDimensionsItLists)
{
    flat_object* flat = add_plate(100.0, 50.0);
    VERTEX* left = sketch_test::outline_vertex_at(flat, 0.0, 0.0);
    VERTEX* right = sketch_test::outline_vertex_at(flat, 100.0, 0.0);
    reference_dimension_manager* manager = nullptr;
    ASSERT_TRUE(api_qvl_create_reference_dimension_manager(root, &manager).ok());
    reference_dimension* d = nullptr;
    reference_dimension_point* start = nullptr;
    reference_dimension_point* end = nullptr;
    reference_dimension_coordinat_system* plane = nullptr;
    ASSERT_TRUE(api_qvl_create_reference_dimension(manager, &d).ok());
    ASSERT_TRUE(api_qvl_create_reference_dimension_point(d, &start).ok());
    ASSERT_TRUE(api_qvl_create_reference_dimension_point(d, &end).ok());
    ASSERT_TRUE(api_qvl_create_reference_dimension_coordinat_system(d, &plane).ok());
    start->set_SnapPointParameter(parameter::snap_point_1, make_snap_point(left, SPAposition(0, 0, 0), start), 0);
    end->set_SnapPointParameter(parameter::snap_point_1, make_snap_point(right, SPAposition(100, 0, 0), end), 0);
    d->set_StartPoint(start);
    d->set_EndPoint(end);
    d->set_Plane(plane);

    ListingViews views;
    // Declared after the views, so it is destroyed first and the slot no longer points at them
    // when they go.
    ScopedNeighbour<ReferenceDimensionDrawing> drawing{&views};
    // The second view lists the dimension; the first does not, yet still
    // holds it from before its list changed.
    views.listed[1] = {d};
    // All four entities are put in by hand, so an empty set afterwards means that each was taken
    // out, not only the dimension.
    views.held[0] = {d, start, end, plane};
    regenerate();

    // The list names only the dimension, but its two points and its plane are shown along with it,
    // so the second view must hold four entities.
    const std::set<ENTITY*> all_of_it{d, start, end, plane};
    EXPECT_TRUE(views.held[0].empty());
    EXPECT_EQ(views.held[1], all_of_it);
    // The plate was not edited, so the reading is still 100.
    EXPECT_NEAR(d->compute_Value(), 100.0, 1e-9);

    // The second view drops it from its list: the next regeneration takes it away.
    views.listed[1].clear();
    regenerate();
    // The regeneration before had put all four in; with the dimension off the list they all leave
    // together.
    EXPECT_TRUE(views.held[1].empty());
}

}  // namespace
