// The plain punch features on a 100 x 100 x 2 plate: the material each
// takes from the sheet, where its hole lies and moves to, its record through
// a save and a reopen, and the undo of its creation and of its edits.

#include "punch/punch_centre_answers.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_feature_obround.h"
#include "punch/punch_feature_polygon.h"
#include "punch/punch_feature_rectangular.h"

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/punch_attribute.h"
#include "model/operations/edge_vertex_changes.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/neighbour_slot.h"
#include "root/model_test_support.h"
#include "options/visual_objects.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"
#include "united_sheet_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using flat_pattern_measure::united_sheet_area;

// The expected volumes start from 100 x 100 x 2 = 20000. Several tests write the factor 2 into
// their numbers, as in 20000 - 80, so a change of this constant needs those changed with it.
constexpr double plate_thickness = 2.0;

// Sets up one root, one part and one regenerated plate for each test. Tests make a punch with one
// of the make_ functions, put it in place with place(), and then measure the part or the outline.
// History is recorded only where a test opens an undo group itself.
class PunchFeatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, plate_thickness, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 100)).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }

    // The measure origin on the plate's corner vertex (0, 0).
    void measure_from_corner(punch_feature_ver2* punch)
    {
        // An ASSERT in a helper leaves only the helper. If the corner is not found the failure is
        // recorded, but the calling test goes on with a punch that has no measure origin.
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
        // Created for the punch and handed to it; the tests do not delete it.
        auto* origin = new snap_point_vertex(punch, punch, true, corner);
        ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(origin));
    }

    // Distances, outline and the part's regeneration, as the punch tool
    // places a punch.
    void place(punch_feature_ver2* punch, double d1, double d2)
    {
        // The origin comes first because the distances are counted from it, the outline is then
        // built from both, and only the regeneration at the end cuts the plate. The punch must
        // already have its sizes, which the make_ functions see to.
        measure_from_corner(punch);
        punch->set_Distances(d1, d2);
        // Its message is printed on failure, since the later checks would only report a missing
        // outline.
        const outcome outlined = punch->update_Outline();
        ASSERT_TRUE(outlined.ok()) << outlined.message();
        ASSERT_NE(punch->get_OutlineFlat(), nullptr);
        const RegenerationResult regenerated = regenerate_part(part);
        EXPECT_FALSE(regenerated.status.is_error());
    }

    // Measures the union of the part's bodies. unite_Bodies3D hands over a body that the caller
    // has to delete, which is done as soon as it is measured. Without a body a failure is recorded
    // and 0 is returned.
    static double part_volume(smpart* p)
    {
        BODY* solid = p->unite_Bodies3D();
        double volume = 0.0;
        EXPECT_NE(solid, nullptr);
        if (solid != nullptr) {
            EXPECT_TRUE(api_body_volume(solid, volume).ok());
            api_delent(solid);
        }
        return volume;
    }

    // The centre of a circular punch's outline edge.
    static SPAposition hole_centre(punch_feature_circular* punch)
    {
        // Reads only the first edge and takes it for a circle, so it suits the circular punch
        // alone. It measures the outline as it stands now and does not regenerate anything.
        ENTITY_LIST edges;
        EXPECT_TRUE(api_get_edges(punch->get_OutlineFlat()->get_Body1D(), edges).ok());
        SPAposition centre, start;
        EXPECT_TRUE(api_qvl_get_circle_edge(static_cast<EDGE*>(edges[0]), centre, start).ok());
        return centre;
    }

    // The sketch planes ask the punches for their centres.
    punch::PunchCentreAnswers punch_centres;
    // Declared after the answers it points to, so it is destroyed first and the slot never refers
    // to an object that is gone.
    ScopedNeighbour<PunchCentres> punch_centres_installed{&punch_centres};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

// One kind of punch for the parameterised suites. `make` creates it with its sizes but leaves it
// unplaced, and `removed_area` is the area of its hole in the flat sheet, to be multiplied by the
// thickness for a volume.
struct PunchCase {
    const char* what;
    std::function<punch_feature_ver2*(smpart*)> make;
    double removed_area;
};

// Runs the area check once for every PunchCase listed under Kinds.
class PunchArea : public PunchFeatureTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchArea, APunchAtThePlatesMiddleHolesThe2DAnd3DBodiesByItsArea)
{
    punch_feature_ver2* punch = GetParam().make(part);
    ASSERT_NE(punch, nullptr);
    // At the middle of the plate the whole hole lies inside the sheet, so the full area is lost.
    // Near an edge the closed form would no longer hold.
    place(punch, 50.0, 50.0);
    EXPECT_FALSE(punch->keeps_OutlineMaterial());
    const double area = GetParam().removed_area;
    // For the circle of diameter 10 the area is 25 pi, about 78.54, so the solid keeps 20000 -
    // 157.08 = 19842.92 and the sheet 10000 - 78.54 = 9921.46.
    EXPECT_NEAR(part_volume(part), 20000.0 - plate_thickness * area, 1e-6) << GetParam().what;
    EXPECT_NEAR(united_sheet_area(part), 10000.0 - area, 1e-6) << GetParam().what;
}

// Parameter 20 is the diameter, so the hole has radius 5 and area 25 pi. The base type is returned
// so that the function fits PunchCase::make; tests that need the circular interface cast it back.
punch_feature_ver2* make_circular(smpart* part)
{
    punch_feature_circular* punch = nullptr;
    EXPECT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
    double taken = 0.0;
    punch->set_DoubleParameter(static_cast<ParameterId>(20), 10.0, taken, 0);
    return punch;
}

// Serves the kinds with two sizes. The creating function is passed in, which lets the compiler
// deduce Kind from it. Parameters 21 and 22 are the sizes, 23 is the rotation in degrees and 24
// the insertion point.
template <class Kind>
punch_feature_ver2* make_stretched(smpart* part, outcome (*create)(smpart*, Kind**), double x, double y, double degrees)
{
    Kind* punch = nullptr;
    EXPECT_TRUE(create(part, &punch).ok());
    double taken = 0.0;
    int insertion = 0;
    punch->set_DoubleParameter(static_cast<ParameterId>(21), x, taken, 0);
    punch->set_DoubleParameter(static_cast<ParameterId>(22), y, taken, 0);
    punch->set_DoubleParameter(static_cast<ParameterId>(23), degrees, taken, 0);
    // Insertion point 4 puts the centre of the hole on the measured position; the corner test
    // relies on this when it expects corners symmetric about (50, 50).
    punch->set_IntegerParameter(static_cast<ParameterId>(24), 4, insertion, 0);
    return punch;
}

// Parameter 84 is the number of edges and 85 selects the inside form, where the corners lie on the
// circle of diameter 10. With r = 5 the area is 6 triangles of r^2 sqrt(3) / 4, or 64.9519.
punch_feature_ver2* make_hexagon(smpart* part)
{
    punch_feature_polygon* punch = nullptr;
    EXPECT_TRUE(api_qvl_create_punch_feature_polygon(part, &punch).ok());
    double taken = 0.0;
    bool inside = false;
    punch->set_DoubleParameter(static_cast<ParameterId>(20), 10.0, taken, 0);
    punch->set_DoubleParameter(static_cast<ParameterId>(84), 6.0, taken, 0);
    punch->set_BooleanParameter(static_cast<ParameterId>(85), true, inside, 0);
    return punch;
}

// The areas are closed forms independent of the code under test. A rotation does not change them,
// so the rectangle turned by 30 degrees still takes 10 x 4 = 40.
INSTANTIATE_TEST_SUITE_P(Kinds, PunchArea,
                         ::testing::Values(PunchCase{"circular 10", make_circular, 25.0 * std::numbers::pi},
                                           PunchCase{"rectangular 10 x 4 at 30",
                                                     [](smpart* p) {
                                                         return make_stretched(p,
                                                                               api_qvl_create_punch_feature_rectangular,
                                                                               10.0, 4.0, 30.0);
                                                     },
                                                     40.0},
                                           PunchCase{"obround 10 x 5",
                                                     [](smpart* p) {
                                                         // For an obround the first size is the straight
                                                         // length between the centres of its two ends and the
                                                         // second its width: 10 x 5 = 50 for the middle and a
                                                         // full circle of radius 2.5, or 6.25 pi, for the
                                                         // ends.
                                                         return make_stretched(p, api_qvl_create_punch_feature_obround,
                                                                               10.0, 5.0, 0.0);
                                                     },
                                                     50.0 + 6.25 * std::numbers::pi},
                                           PunchCase{"hexagon 10 inside", make_hexagon, 64.951905283832899}));

TEST_F(PunchFeatureTest, TheRectanglesCornersLieInClosedFormAndFollowARotationAtRegeneration)
{
    punch_feature_ver2* punch = make_stretched(part, api_qvl_create_punch_feature_rectangular, 10.0, 4.0, 30.0);
    place(punch, 50.0, 50.0);
    // Each corner is (±5, ±2) turned by 30 degrees and moved to (50, 50). The first, (-5, -2),
    // gives x = 50 - 4.330 + 1 = 46.670 and y = 50 - 2.5 - 1.732 = 45.768.
    const double c = std::cos(std::numbers::pi / 6.0), s = std::sin(std::numbers::pi / 6.0);
    const std::array<SPAposition, 4> expected = {
        SPAposition(50 - 5 * c + 2 * s, 50 - 5 * s - 2 * c, 0), SPAposition(50 + 5 * c + 2 * s, 50 + 5 * s - 2 * c, 0),
        SPAposition(50 + 5 * c - 2 * s, 50 + 5 * s + 2 * c, 0), SPAposition(50 - 5 * c - 2 * s, 50 - 5 * s + 2 * c, 0)};
    ENTITY_LIST vertices;
    ASSERT_TRUE(api_get_vertices(punch->get_OutlineFlat()->get_Body1D(), vertices).ok());
    // Checked before the loop, which indexes four vertices.
    ASSERT_EQ(vertices.count(), 4);
    for (int i = 0; i < 4; ++i) {
        // Compared by index, so the order of the outline is part of what is tested: it starts at
        // the corner (-x, -y) and goes round counterclockwise.
        const SPAposition at = static_cast<VERTEX*>(vertices[i])->position();
        EXPECT_NEAR(at.x(), expected[static_cast<std::size_t>(i)].x(), 1e-9) << "vertex " << i;
        EXPECT_NEAR(at.y(), expected[static_cast<std::size_t>(i)].y(), 1e-9) << "vertex " << i;
    }

    // Turned to 90 degrees the listed vertices follow the turned corners and
    // the hole keeps its area.
    double taken = 0.0;
    // Only the parameter is set; the outline follows in the regeneration, without a call to
    // update_Outline. Turned by 90 degrees the corner (-5, -2) becomes (2, -5), hence (52, 45) for
    // the first vertex.
    punch->set_DoubleParameter(static_cast<ParameterId>(23), 90.0, taken, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    ASSERT_TRUE(api_get_vertices(punch->get_OutlineFlat()->get_Body1D(), vertices).ok());
    const SPAposition first = static_cast<VERTEX*>(vertices[0])->position();
    EXPECT_NEAR(first.x(), 52.0, 1e-9);
    EXPECT_NEAR(first.y(), 45.0, 1e-9);
    // 80 is the area 10 x 4 times the thickness 2.
    EXPECT_NEAR(part_volume(part), 20000.0 - 80.0, 1e-6);
}

TEST_F(PunchFeatureTest, AnObroundsEndsAreRemadeWhenItsWidthChanges)
{
    punch_feature_ver2* punch = make_stretched(part, api_qvl_create_punch_feature_obround, 10.0, 5.0, 0.0);
    place(punch, 50.0, 50.0);
    double taken = 0.0;
    // The width also sets the radius of the ends, from 2.5 to 4. Moving the straight sides apart
    // is not enough: arcs left at the old radius would miss the expected volume.
    punch->set_DoubleParameter(static_cast<ParameterId>(22), 8.0, taken, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // 10 x 8 and two half circles of radius 4.
    EXPECT_NEAR(part_volume(part), 20000.0 - 2.0 * (80.0 + 16.0 * std::numbers::pi), 1e-6);
    double x = 0.0, y = 0.0;
    // The size covers the whole slot: in x the straight 10 plus a radius of 4 at each end gives
    // 18, in y the width is 8.
    punch->get_Size(x, y);
    EXPECT_DOUBLE_EQ(x, 18.0);
    EXPECT_DOUBLE_EQ(y, 8.0);
}

TEST_F(PunchFeatureTest, APolygonFollowsItsRotationAtRegeneration)
{
    punch_feature_ver2* punch = make_hexagon(part);
    place(punch, 50.0, 50.0);
    double taken = 0.0;
    // Turned by 30 degrees, vertex 0 moves to 30 degrees about the centre.
    punch->set_DoubleParameter(static_cast<ParameterId>(23), 30.0, taken, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    ENTITY_LIST vertices;
    ASSERT_TRUE(api_get_vertices(punch->get_OutlineFlat()->get_Body1D(), vertices).ok());
    const SPAposition first = static_cast<VERTEX*>(vertices[0])->position();
    // With r = 5 the vertex lies at x = 50 + 4.330 and y = 50 + 2.5. The hexagon's area is
    // unchanged by the turn, so the volume below is the same as for the unturned one.
    EXPECT_NEAR(first.x(), 50.0 + 5.0 * std::cos(std::numbers::pi / 6.0), 1e-9);
    EXPECT_NEAR(first.y(), 52.5, 1e-9);
    EXPECT_NEAR(part_volume(part), 20000.0 - 2.0 * 64.951905283832899, 1e-6);

    // Eight edges: the outline is made again with eight vertices, each
    // edge with the polygon's side code; area 2 r^2 sqrt 2 for r = 5.
    punch->set_DoubleParameter(static_cast<ParameterId>(84), 8.0, taken, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // A separate list, so that the count is that of the new outline and not mixed with the six
    // vertices collected before.
    ENTITY_LIST octagon;
    ASSERT_TRUE(api_get_vertices(punch->get_OutlineFlat()->get_Body1D(), octagon).ok());
    EXPECT_EQ(octagon.count(), 8);
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(punch->get_OutlineFlat()->get_Body1D(), edges).ok());
    for (ENTITY* edge : edges) {
        // Asserted before the attribute is used on the next line. New edges have to carry the
        // attribute too, not only those made at the first placement.
        ASSERT_NE(find_punch_attribute(edge), nullptr);
        EXPECT_EQ(find_punch_attribute(edge)->get_SideCode(), 0);
    }
    // 2 r^2 sqrt 2 is 50 sqrt 2, about 70.71; times the thickness it takes 141.42 from the plate.
    EXPECT_NEAR(part_volume(part), 20000.0 - 2.0 * 50.0 * std::sqrt(2.0), 1e-6);
}

TEST_F(PunchFeatureTest, AHoleMeasuredFromTheCornerMovesWithDistance1AndUndoMovesItBack)
{
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    // The cast relies on make_circular, which returns a punch of exactly this kind through its
    // base type.
    auto* punch = static_cast<punch_feature_circular*>(make_circular(part));
    place(punch, 20.0, 30.0);
    EXPECT_EQ(punch->get_FeatureName(), "Punch Circular 1");
    EXPECT_TRUE(is_equal(hole_centre(punch), SPAposition(20.0, 30.0, 0.0)));
    EXPECT_NEAR(part_volume(part), 20000.0 - 50.0 * std::numbers::pi, 1e-6);
    // The snapshot is taken before the undo group is opened, with the punch already placed and
    // regenerated, so an undo of the edit alone must lead back to it.
    history_manager* history = root->get_HistoryManager();
    const std::string before = model_test::save_text_undated(root);

    // As the panel edits it: one undo step, then the part's regeneration.
    record_delta_state_event();
    // Recorded before the value is set, because the old value is read from the punch in this very
    // call. In the other order old and new would both be 45 and an undo would change nothing.
    record_change_double_event(punch, 16, punch->get_Distance1(), 45.0);
    double taken = 0.0;
    punch->set_DoubleParameter(static_cast<ParameterId>(16), 45.0, taken, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_TRUE(is_equal(hole_centre(punch), SPAposition(45.0, 30.0, 0.0)));
    // The hole has radius 5 and stays well inside the plate at x = 45, so the move alters its
    // place but not the volume.
    EXPECT_NEAR(part_volume(part), 20000.0 - 50.0 * std::numbers::pi, 1e-6);
    const std::string after = model_test::save_text_undated(root);

    // The saved model reopens with its hole where the edit put it.
    smpart_manager* reopened = nullptr;
    // Opens a second model beside the first from its saved text. The original and its history stay
    // as they are and are used again for the undo below.
    ASSERT_TRUE(api_open_model_text(model_test::save_text(root), reopened).ok());
    smpart* read_part = reopened->get_FirstSMPart();
    // The plate is the first feature of the part and the punch the one after it. The kind is
    // confirmed on the next line before the pointer is used as a circular punch.
    auto* read_punch = static_cast<punch_feature_circular*>(read_part->get_FirstFeature()->get_NextFeature());
    ASSERT_TRUE(is_punch_feature_circular(read_punch));
    ASSERT_FALSE(regenerate_part(read_part).status.is_error());
    EXPECT_TRUE(is_equal(hole_centre(read_punch), SPAposition(45.0, 30.0, 0.0)));
    EXPECT_NEAR(part_volume(read_part), 20000.0 - 50.0 * std::numbers::pi, 1e-6);

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_DOUBLE_EQ(punch->get_Distance1(), 20.0);
    // The test does not regenerate after the undo, so the undo itself has to bring back the
    // outline as well as the number.
    EXPECT_TRUE(is_equal(hole_centre(punch), SPAposition(20.0, 30.0, 0.0)));
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_TRUE(is_equal(hole_centre(punch), SPAposition(45.0, 30.0, 0.0)));
    EXPECT_TRUE(model_test::save_text_undated(root) == after);
    ASSERT_TRUE(history->undo_last_group());
    // The redo list goes first because the undone events would otherwise still be part of the
    // saved text, and it could not equal the earlier one.
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

// An Origin drag as the widget ends it: one undo group with the change
// records of both distances, the punch moved through the Origin position.
TEST_F(PunchFeatureTest, AnOriginDragMovesTheHoleAndUndoesAndRedoesExactly)
{
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    auto* punch = static_cast<punch_feature_circular*>(make_circular(part));
    place(punch, 20.0, 30.0);
    history_manager* history = root->get_HistoryManager();
    const std::string before = model_test::save_text_undated(root);

    record_delta_state_event();
    // Kept before the move, since the change records written afterwards need the old distances and
    // the punch then holds only the new ones.
    const double d1 = punch->get_Distance1(), d2 = punch->get_Distance2();
    SPAposition taken;
    // With the measure origin at (0, 0) and no sketch plane, the position (60, 70) becomes the
    // distances 60 and 70. The flag 0 takes the position as given, without a snap.
    ASSERT_TRUE(punch->set_PositionParameter(static_cast<ParameterId>(25), SPAposition(60.0, 70.0, 0.0), taken, 0, 0));
    record_change_double_event(punch, 18, d1, punch->get_Distance1());
    record_change_double_event(punch, 19, d2, punch->get_Distance2());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_TRUE(is_equal(hole_centre(punch), SPAposition(60.0, 70.0, 0.0)));
    EXPECT_TRUE(is_equal(punch->get_PositionParameter(static_cast<ParameterId>(25)), SPAposition(60.0, 70.0, 0.0)));
    const std::string after = model_test::save_text_undated(root);

    ASSERT_TRUE(history->undo_last_group());
    // The distances were changed through one position but recorded as two values. One undo has to
    // put both back, or the hole would return in only one direction.
    EXPECT_TRUE(is_equal(hole_centre(punch), SPAposition(20.0, 30.0, 0.0)));
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_TRUE(model_test::save_text_undated(root) == after);
    ASSERT_TRUE(history->undo_last_group());
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

// A plane anchored on the plate's corners (100, 0) and (100, 100) turns the
// punch's axes and its outline's reference frame a quarter: the hole still
// lies where the position put it, and its centre is a snap point of the
// plane that follows the punch's distances.
TEST_F(PunchFeatureTest, APunchOnATurnedPlaneHolesAtItsPositionAndItsCentreIsASnapPoint)
{
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    VERTEX_REFERENCE origin;
    VERTEX_REFERENCE axis;
    VERTEX* vertex = nullptr;
    // Two references to corners of the plate: the first anchors the plane and the second gives its
    // x direction, here the plate's y.
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(100, 0, 0), origin, vertex));
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(100, 100, 0), axis, vertex));
    sketch_plane* plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, origin, axis, 0, &plane).ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    auto* punch = static_cast<punch_feature_circular*>(make_circular(part));
    // The plane is set before the position, because the distances are worked out along its axes.
    punch->set_SketchPlane(plane);
    measure_from_corner(punch);
    // Goes the other way from set_Distances: the point is given and the distances follow. From the
    // corner (0, 0) to (20, 30) they are 30 along the plane's x (the plate's y) and -20 along its
    // y (the plate's -x); their magnitudes add up to 50.
    ASSERT_TRUE(punch->set_PositionFromPoint(SPAposition(20.0, 30.0, 0.0), false, 0));
    EXPECT_NEAR(std::fabs(punch->get_Distance1()) + std::fabs(punch->get_Distance2()), 50.0, 1e-9);
    // The outline's first regeneration (inside update_Outline) already cuts
    // the hole in its place, and the next ones keep it there.
    ASSERT_TRUE(punch->update_Outline().ok());
    // The first pass looks at the outline as update_Outline left it, the second after one more
    // regeneration. A turn applied twice would show up in the second pass only.
    for (int pass_number = 0; pass_number < 2; ++pass_number) {
        EXPECT_TRUE(is_equal(hole_centre(punch), SPAposition(20.0, 30.0, 0.0))) << "pass " << pass_number;
        EXPECT_NEAR(part_volume(part), 20000.0 - 50.0 * std::numbers::pi, 1e-6);
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }

    // Has the plane collect its snap points anew; the centre of the punch is supplied through the
    // PunchCentres neighbour that the fixture installs.
    plane->update_SnapPoints(0xffff, nullptr);
    std::vector<snap_point_punch_center*> centres;
    for (snap_point* s : plane->get_SnapPoints())
        if (auto* c = dynamic_cast<snap_point_punch_center*>(s))
            centres.push_back(c);
    // Exactly one: the plane must neither miss the punch nor list it twice.
    ASSERT_EQ(centres.size(), 1u);
    snap_point_punch_center* centre = centres[0];
    EXPECT_EQ(centre->get_Punch(), punch);
    EXPECT_EQ(centre->get_SnapType(), 256);
    EXPECT_EQ(centre->get_SourceSketchPlane(), plane);
    SPAposition local, model;
    ASSERT_TRUE(centre->get_LocalPosition(local));
    EXPECT_TRUE(is_equal(local, SPAposition(20.0, 30.0, 0.0)));
    // The model position has to agree with the centre the punch itself reports in 3D, not merely
    // with the flat coordinates.
    ASSERT_TRUE(centre->get_ModelPosition(model));
    EXPECT_TRUE(is_equal(model, punch->get_PlacedCenter()));
    snap_point* nearest = nullptr;
    // The point lies 0.4 and 0.3 beside the centre, a distance of 0.5. The last argument is the
    // snap type reported above, and the answer must be the exact centre, not the point asked
    // about.
    ASSERT_TRUE(plane->find_nearest_SnapPoint(SPAposition(20.4, 30.3, 0.0), nearest, 256));
    ASSERT_NE(nearest, nullptr);
    ASSERT_TRUE(nearest->get_LocalPosition(local));
    EXPECT_TRUE(is_equal(local, SPAposition(20.0, 30.0, 0.0)));

    // Ten more along the plane's x axis (the plate's y): the centre follows.
    punch->set_Distances(punch->get_Distance1() + 10.0, punch->get_Distance2());
    // The same snap point object is asked again, without another update_SnapPoints: it works out
    // its position from the punch on each call. Ten along the plane's x moves it from (20, 30) to
    // (20, 40).
    ASSERT_TRUE(centre->get_LocalPosition(local));
    EXPECT_TRUE(is_equal(local, SPAposition(20.0, 40.0, 0.0)));
    // A punch whose measure origin is gone has no centre to snap to.
    punch->set_MeasureOriginSnapPoint(nullptr);
    EXPECT_FALSE(centre->get_LocalPosition(local));
    EXPECT_FALSE(centre->get_ModelPosition(model));
}

// The marker rings about the measure origin follow the active view's extent
// and the text size, and only while the display objects are on.
TEST_F(PunchFeatureTest, TheMarkerRingsAreMadeForTheViewWhileDisplayObjectsAreOn)
{
    auto* punch = make_circular(part);
    place(punch, 20.0, 30.0);
    punch->update_display();
    // With the display objects off, points 0 and 6 of the ring are both at the origin. On a real
    // ring they would lie a quarter turn apart.
    EXPECT_TRUE(is_equal(punch->get_PointArray(punch_feature_ver2::flat_outer_ring)[0], SPAposition(0, 0, 0)));
    EXPECT_TRUE(is_equal(punch->get_PointArray(punch_feature_ver2::flat_outer_ring)[6], SPAposition(0, 0, 0)));

    punch->set_ShowDisplayObjects(true);
    punch->update_display();
    double eye = 0.0;
    // The radius grows with the extent of the view and with the text size, here 14: extent x 14 x
    // 0.0005, or 0.007 of the extent.
    const double r = get_active_camera_extent(eye) * 14.0 * 0.125 * 0.004;
    ASSERT_GT(r, 0.0);
    const auto ring = [&](int array, int point) {
        return punch->get_PointArray(array)[static_cast<std::size_t>(point)];
    };
    // A ring has 24 steps of 15 degrees, so point 6 stands at 90 degrees and point 12 at 180. The
    // inner ring has a quarter of the radius. The rings lie 0.05 r off the plane, and those named
    // below lie on its other side.
    EXPECT_TRUE(is_equal(ring(punch_feature_ver2::flat_outer_ring, 6), SPAposition(0.0, r, 0.05 * r)));
    EXPECT_TRUE(is_equal(ring(punch_feature_ver2::flat_inner_ring, 0), SPAposition(r / 4.0, 0.0, 0.05 * r)));
    EXPECT_TRUE(is_equal(ring(punch_feature_ver2::model_outer_ring, 0), SPAposition(r, 0.0, 0.05 * r)));
    EXPECT_TRUE(is_equal(ring(punch_feature_ver2::model_outer_ring_below, 0), SPAposition(r, 0.0, -0.05 * r)));
    EXPECT_TRUE(is_equal(ring(punch_feature_ver2::model_inner_ring_below, 12), SPAposition(-r / 4.0, 0.0, -0.05 * r)));
}

// Without its measure origin the punch reports the missing input at
// placement and its outline stays where it was.
TEST_F(PunchFeatureTest, APunchWithoutItsMeasureOriginKeepsItsLastOutline)
{
    auto* punch = static_cast<punch_feature_circular*>(make_circular(part));
    place(punch, 20.0, 30.0);
    // Takes away the reference after the punch was placed, while its outline still exists.
    punch->set_MeasureOriginSnapPoint(nullptr);
    punch->set_Distances(80.0, 80.0);
    // The distances now say (80, 80), but without an origin there is nothing to count them from.
    // The regeneration reports the missing input, and the outline is neither moved nor dropped.
    EXPECT_TRUE(regenerate_part(part).status.has_missing_input());
    EXPECT_TRUE(is_equal(hole_centre(punch), SPAposition(20.0, 30.0, 0.0)));
}

TEST_F(PunchFeatureTest, TheCreationOfAPunchUndoesAndRedoesToTheSameText)
{
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    history_manager* history = root->get_HistoryManager();
    const std::string before = model_test::save_text_undated(root);

    // As the punch tool: one group for the punch, its origin and outline.
    record_delta_state_event();
    // Created after the group is opened, so that the creation and all that place() adds fall into
    // the same undo step.
    punch_feature_ver2* punch = make_stretched(part, api_qvl_create_punch_feature_obround, 10.0, 5.0, 0.0);
    // The creation is recorded before the punch is placed. The events of its origin and outline
    // then follow it, and an undo, which runs backwards, reaches the creation last.
    record_create_entity_event(punch);
    place(punch, 30.0, 40.0);
    const std::string after = model_test::save_text_undated(root);
    ASSERT_NE(after, before);

    ASSERT_TRUE(history->undo_last_group());
    // The full 20000 shows that the hole has gone from the plate, not only the feature from the
    // list.
    EXPECT_NEAR(part_volume(part), 20000.0, 1e-6);
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_TRUE(model_test::save_text_undated(root) == after);
    EXPECT_NEAR(part_volume(part), 20000.0 - 2.0 * (50.0 + 6.25 * std::numbers::pi), 1e-6);
    ASSERT_TRUE(history->undo_last_group());
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

// A plane anchored on the plate's corners (100, 0) and (100, 100) has its x
// axis along the plate's y and its y axis along the plate's -x. A punch
// measured from the corner (100, 0) by 30 and 20 stands at (80, 30). Pulling
// the plate's right edge out to x = 120 moves the corner, the plane and the
// measure origin by 20: one regeneration puts the hole at (100, 30), with no
// pass in which the outline still lags (or runs ahead of) the move.
class PunchOnTurnedPlane : public PunchFeatureTest, public ::testing::WithParamInterface<PunchCase> {
protected:
    // The plate's outline vertex at a position.
    VERTEX* plate_vertex_at(const SPAposition& at)
    {
        // Asks the flat body afresh on each call, because the vertices move. Positions are
        // compared with a tolerance, and null means that no vertex stands there.
        ENTITY_LIST vertices;
        EXPECT_TRUE(api_get_vertices(plate->get_FlatObject()->get_Body1D(), vertices).ok());
        for (ENTITY* v : vertices)
            if (is_equal(static_cast<VERTEX*>(v)->position(), at))
                return static_cast<VERTEX*>(v);
        return nullptr;
    }

    void pull_right_edge_to(double x)
    {
        // Each corner is looked up by its old place at x = 100. Moving the first leaves the second
        // where it was, so the second search still finds it. If one is missing the helper stops
        // there, and the test goes on to its own checks.
        for (double y : {0.0, 100.0}) {
            VERTEX* corner = plate_vertex_at(SPAposition(100.0, y, 0.0));
            ASSERT_NE(corner, nullptr) << y;
            ASSERT_TRUE(plate->get_FlatObject()->move_OutlineVertex(corner, SPAposition(x, y, 0.0), false)) << y;
        }
    }
};

TEST_P(PunchOnTurnedPlane, HolesAtItsPositionAndFollowsAMovedReferenceInOneRegeneration)
{
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    VERTEX_REFERENCE origin;
    VERTEX_REFERENCE axis;
    VERTEX* vertex = nullptr;
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(100, 0, 0), origin, vertex));
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(100, 100, 0), axis, vertex));
    sketch_plane* plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, origin, axis, 0, &plane).ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    punch_feature_ver2* punch = GetParam().make(part);
    punch->set_SketchPlane(plane);
    // Measured from the same vertex that anchors the plane, so a move of that corner carries both
    // along.
    ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, origin)));
    SPAvector x, y, z;
    // Confirms the premise of the test: x is the plate's y and y the plate's -x. If the plane were
    // oriented otherwise, the positions expected below would mean nothing.
    punch->get_Axes(x, y, z);
    ASSERT_TRUE(is_equal(SPAposition(0, 0, 0) + x, SPAposition(0, 1, 0)));
    ASSERT_TRUE(is_equal(SPAposition(0, 0, 0) + y, SPAposition(-1, 0, 0)));
    punch->set_Distances(30.0, 20.0);
    const outcome outlined = punch->update_Outline();
    ASSERT_TRUE(outlined.ok()) << outlined.message();
    const double area = GetParam().removed_area;
    for (int pass_number = 0; pass_number < 2; ++pass_number) {
        SCOPED_TRACE(pass_number);
        // From (100, 0), 30 along the plate's y and 20 along its -x give (80, 30). Every kind used
        // here is symmetric about its centre, so the middle of the outline's box serves for all of
        // them, turned or not.
        EXPECT_TRUE(is_equal(punch->get_OutlineFlat()->get_OutlineBox().mid(), SPAposition(80.0, 30.0, 0.0)));
        EXPECT_NEAR(part_volume(part), 20000.0 - plate_thickness * area, 1e-6);
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }

    pull_right_edge_to(120.0);
    // A single regeneration on purpose: a second one could hide an outline that follows the corner
    // one pass late.
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // The distances are unchanged and counted from the corner's new place (120, 0): 120 - 20 = 100
    // and 0 + 30 = 30. The centre is computed from the reference, the box below is measured on the
    // outline, and the two must agree.
    EXPECT_TRUE(is_equal(punch->get_CenterPosition(), SPAposition(100.0, 30.0, 0.0)));
    EXPECT_TRUE(is_equal(punch->get_OutlineFlat()->get_OutlineBox().mid(), SPAposition(100.0, 30.0, 0.0)));
    // The wider plate is 120 x 100 x 2 = 24000, and the hole still lies wholly inside it.
    EXPECT_NEAR(part_volume(part), 24000.0 - plate_thickness * area, 1e-6);
}

// The same four kinds as for the area test, because each builds and moves its outline in its own
// way: a circle, straight edges, arcs with edges, and a polygon from points.
INSTANTIATE_TEST_SUITE_P(Kinds, PunchOnTurnedPlane,
                         ::testing::Values(PunchCase{"circular 10", make_circular, 25.0 * std::numbers::pi},
                                           PunchCase{"rectangular 10 x 4 at 30",
                                                     [](smpart* p) {
                                                         return make_stretched(p,
                                                                               api_qvl_create_punch_feature_rectangular,
                                                                               10.0, 4.0, 30.0);
                                                     },
                                                     40.0},
                                           PunchCase{"obround 10 x 5",
                                                     [](smpart* p) {
                                                         return make_stretched(p, api_qvl_create_punch_feature_obround,
                                                                               10.0, 5.0, 0.0);
                                                     },
                                                     50.0 + 6.25 * std::numbers::pi},
                                           PunchCase{"hexagon 10 inside", make_hexagon, 64.951905283832899}));

// The polygon's outline is built from points in sketch coordinates on a
// plane turned a quarter: vertex i stands at 60 i degrees from the plane's
// x axis (the plate's y) about the centre (80, 30), and stays there.
TEST_F(PunchFeatureTest, APolygonOnATurnedPlaneKeepsItsVerticesWhereTheyWereBuilt)
{
    VERTEX_REFERENCE origin;
    VERTEX_REFERENCE axis;
    VERTEX* vertex = nullptr;
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(100, 0, 0), origin, vertex));
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(100, 100, 0), axis, vertex));
    sketch_plane* plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, origin, axis, 0, &plane).ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    punch_feature_ver2* punch = make_hexagon(part);
    punch->set_SketchPlane(plane);
    ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, origin)));
    punch->set_Distances(30.0, 20.0);
    // Calls build_Outline directly instead of update_Outline, which already includes a
    // regeneration. The first pass of the loop therefore sees the vertices just as they were
    // built.
    ASSERT_TRUE(punch->build_Outline().ok());
    for (int pass_number = 0; pass_number < 3; ++pass_number) {
        SCOPED_TRACE(pass_number);
        ENTITY_LIST vertices;
        ASSERT_TRUE(api_get_vertices(punch->get_OutlineFlat()->get_Body1D(), vertices).ok());
        ASSERT_EQ(vertices.count(), 6);
        for (int i = 0; i < 6; ++i) {
            // Vertex 0 stands at (80, 35). Vertex 1, at 60 degrees, has x = 80 - 4.330 = 75.670
            // and y = 30 + 2.5 = 32.5.
            const double a = i * std::numbers::pi / 3.0;
            // x along the plate's y, y along the plate's -x.
            const SPAposition expected(80.0 - 5.0 * std::sin(a), 30.0 + 5.0 * std::cos(a), 0.0);
            EXPECT_TRUE(is_equal(static_cast<VERTEX*>(vertices[i])->position(), expected)) << "vertex " << i;
        }
        // Follows the check, so the passes see the outline after none, one and two regenerations.
        // An error that adds up from pass to pass would appear from the second on.
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }
    EXPECT_NEAR(part_volume(part), 20000.0 - plate_thickness * 64.951905283832899, 1e-6);
}

// Runs the save and reopen check once for each kind, since each writes its own values into the
// record.
class PunchRecord : public PunchFeatureTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchRecord, ASavedPunchReopensHoledAndSavesByteForByte)
{
    punch_feature_ver2* punch = GetParam().make(part);
    place(punch, 35.0, 60.0);
    const std::string text = model_test::save_text(root);
    // A record carries the type name followed by a hyphen; the search for the punch's line below
    // depends on this form.
    EXPECT_NE(text.find(std::string(punch->type_name()) + "-"), std::string::npos);

    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    // The punch's own record comes back byte for byte; the whole text does
    // from the first reopening on (the kernel reads a line's direction as a
    // unit vector, which may move its last digit once).
    const std::string again = model_test::save_text(reopened);
    // Returns the first line that holds the punch's type name, with a space before it so that a
    // longer name ending the same way does not match. Without such a line the result is empty.
    const auto punch_record = [&](const std::string& of) {
        for (const std::string& line : model_test::lines_of(of))
            if (line.find(std::string(" ") + punch->type_name() + "-") != std::string::npos)
                return line;
        return std::string();
    };
    // Guards the comparison that follows, since two empty strings would be equal as well.
    EXPECT_FALSE(punch_record(text).empty());
    EXPECT_EQ(punch_record(again), punch_record(text)) << GetParam().what;
    smpart_manager* third = nullptr;
    ASSERT_TRUE(api_open_model_text(again, third).ok());
    // The date is taken out of both sides, as it may differ from one save to the next. `again`
    // already went through one reopening, so from here the whole text has to be stable.
    EXPECT_TRUE(model_test::save_text_undated(third) == model_test::without_save_date(again)) << GetParam().what;

    smpart* read_part = reopened->get_FirstSMPart();
    feature* read = read_part->get_FirstFeature()->get_NextFeature();
    // Checked before the cast below, which does not test the kind itself.
    ASSERT_TRUE(is_punch_feature_ver2(read));
    auto* read_punch = static_cast<punch_feature_ver2*>(read);
    EXPECT_EQ(read_punch->get_ToolKind(), punch->get_ToolKind());
    EXPECT_DOUBLE_EQ(read_punch->get_Distance1(), 35.0);
    EXPECT_DOUBLE_EQ(read_punch->get_Distance2(), 60.0);
    ASSERT_NE(read_punch->get_OutlineFlat(), nullptr);
    // The outline must point back to the punch read from the text, not merely exist.
    EXPECT_EQ(read_punch->get_OutlineFlat()->get_OwningFeature(), read_punch);
    ASSERT_FALSE(regenerate_part(read_part).status.is_error());
    // Measured after a regeneration of the reopened part, so it shows that the restored values are
    // enough to cut the hole again.
    EXPECT_NEAR(part_volume(read_part), 20000.0 - plate_thickness * GetParam().removed_area, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PunchRecord,
                         ::testing::Values(PunchCase{"circular", make_circular, 25.0 * std::numbers::pi},
                                           PunchCase{"rectangular",
                                                     [](smpart* p) {
                                                         return make_stretched(p,
                                                                               api_qvl_create_punch_feature_rectangular,
                                                                               10.0, 4.0, 30.0);
                                                     },
                                                     40.0},
                                           PunchCase{"obround",
                                                     [](smpart* p) {
                                                         return make_stretched(p, api_qvl_create_punch_feature_obround,
                                                                               10.0, 5.0, 0.0);
                                                     },
                                                     50.0 + 6.25 * std::numbers::pi},
                                           PunchCase{"polygon", make_hexagon, 64.951905283832899}));

// Restored values the arrays and tables cannot take are brought into range:
// an edge count of 1000 or 0, an insertion point of 9 or -1.
TEST_F(PunchFeatureTest, RestoredEdgeCountsAndInsertionPointsAreBroughtIntoRange)
{
    // The order counts: the polygon is made first and the obround second, and the reopened
    // features are reached in that order further down.
    place(make_hexagon(part), 30.0, 30.0);
    place(make_stretched(part, api_qvl_create_punch_feature_obround, 10.0, 5.0, 0.0), 70.0, 70.0);
    const std::string text = model_test::save_text(root);

    // The first two members are the texts written into the record, the last two the numbers
    // expected after reading it.
    struct Case {
        std::string edges;
        std::string insertion;
        int read_edges;
        int read_insertion;
    };
    // Edge counts are held between 3 and 24, so 1000 reads as 24 and 0 as 3. An insertion point
    // outside 0 to 8 reads as 4; it does not wrap as it does in the setter, where -1 becomes 8.
    // The last pair is valid and must come through unchanged.
    const std::vector<Case> cases = {{"1000", "9", 24, 4}, {"0", "-1", 3, 4}, {"5", "8", 5, 8}};
    for (const Case& c : cases) {
        // Starts from the untouched text for each case, so the changes of one do not reach the
        // next.
        std::vector<std::string> lines = model_test::lines_of(text);
        for (std::string& line : lines) {
            std::vector<std::string> tokens = model_test::record_tokens(line);
            if (line.find(" punch_feature_polygon-") != std::string::npos)
                tokens[tokens.size() - 4] = c.edges;  // edges, inside, rotation, '#'
            else if (line.find(" punch_feature_obround-") != std::string::npos)
                tokens[tokens.size() - 2] = c.insertion;  // insertion, '#'
            else
                continue;
            // The record is put together again from its tokens with single spaces, and since
            // `line` is a reference this changes the list itself. Records of other kinds were
            // skipped above and stay as they were.
            line.clear();
            for (const std::string& token : tokens)
                line += (line.empty() ? "" : " ") + token;
        }
        smpart_manager* reopened = nullptr;
        const outcome opened = api_open_model_text(model_test::join_lines(lines), reopened);
        // Values out of range must not make the opening fail; they are corrected while the model
        // is read.
        ASSERT_TRUE(opened.ok()) << opened.message();
        feature* first = reopened->get_FirstSMPart()->get_FirstFeature()->get_NextFeature();
        ASSERT_TRUE(is_punch_feature_polygon(first));
        EXPECT_EQ(static_cast<punch_feature_polygon*>(first)->get_NumberOfEdges(), c.read_edges) << c.edges;
        ASSERT_TRUE(is_punch_feature_obround(first->get_NextFeature()));
        EXPECT_EQ(static_cast<punch_feature_obround*>(first->get_NextFeature())->get_InsertionPoint(), c.read_insertion)
            << c.insertion;
    }
}

TEST_F(PunchFeatureTest, SettersClampAndReportWhatTheyApplied)
{
    punch_feature_ver2* rectangle = make_stretched(part, api_qvl_create_punch_feature_rectangular, 10.0, 4.0, 0.0);
    punch_feature_ver2* polygon = make_hexagon(part);
    punch_feature_ver2* circle = make_circular(part);
    // `value` is what the setter is given and `applied` what it must both report and store.
    struct Case {
        punch_feature_ver2* punch;
        int id;
        double value;
        double applied;
    };
    // Angles outside 0 to 360 become 0 and are not reduced: 400 gives 0, not 40. An angle within a
    // hair of 360 counts as 360 and gives 0 too, while 359.9 stays. Edge counts lose their
    // fraction (23.7 gives 23) and are held between 3 and 24, and sizes do not go below 0.0001.
    const std::vector<Case> cases = {
        {rectangle, 23, 360.0, 0.0},     {rectangle, 23, 359.9, 359.9}, {rectangle, 23, 400.0, 0.0},
        {rectangle, 23, -5.0, 0.0},      {rectangle, 21, -3.0, 0.0001}, {rectangle, 22, 0.0, 0.0001},
        {polygon, 84, 2.9, 3.0},         {polygon, 84, 30.0, 24.0},     {polygon, 84, 23.7, 23.0},
        {polygon, 23, 359.9999999, 0.0}, {circle, 20, 0.0, 0.0001},     {circle, 20, 0.0001, 0.0001},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so a setter that does not report anything is
        // noticed.
        double taken = -1.0;
        EXPECT_TRUE(c.punch->set_DoubleParameter(static_cast<ParameterId>(c.id), c.value, taken, 0));
        EXPECT_DOUBLE_EQ(taken, c.applied) << c.id << " " << c.value;
        EXPECT_DOUBLE_EQ(c.punch->get_DoubleParameter(static_cast<ParameterId>(c.id)), c.applied)
            << c.id << " " << c.value;
    }
    // NaN changes nothing.
    double taken = 0.0;
    // The diameter is still 0.0001 from the last case of the table, so that is the value a NaN
    // must leave in place.
    circle->set_DoubleParameter(static_cast<ParameterId>(20), std::nan(""), taken, 0);
    EXPECT_DOUBLE_EQ(circle->get_DoubleParameter(static_cast<ParameterId>(20)), 0.0001);
    // The insertion point wraps: 13 is 4, -1 is 8; a round kind always reads 4.
    int applied = 0;
    // There are nine insertion points, 0 to 8, and the value is taken modulo 9: 13 - 9 = 4 and -1
    // + 9 = 8.
    rectangle->set_IntegerParameter(static_cast<ParameterId>(24), 13, applied, 0);
    EXPECT_EQ(applied, 4);
    rectangle->set_IntegerParameter(static_cast<ParameterId>(24), -1, applied, 0);
    EXPECT_EQ(applied, 8);
    EXPECT_EQ(rectangle->get_IntegerParameter(static_cast<ParameterId>(24)), 8);
    circle->set_IntegerParameter(static_cast<ParameterId>(24), 2, applied, 0);
    EXPECT_EQ(circle->get_IntegerParameter(static_cast<ParameterId>(24)), 4);
    // The angle shown is the 0 left by the last angle case above, -5.
    EXPECT_EQ(rectangle->get_ParameterText(23), "Angle (0)");
}

TEST_F(PunchFeatureTest, SizesAtAnAngleArePositiveAndKindsAnswerTheirToolKind)
{
    punch_feature_ver2* rectangle = make_stretched(part, api_qvl_create_punch_feature_rectangular, 10.0, 4.0, 0.0);
    punch_feature_ver2* slot = make_stretched(part, api_qvl_create_punch_feature_obround, 10.0, 5.0, 90.0);
    double x = 0.0, y = 0.0;
    // At an angle the size is that of the turned box, with the parts of both sides added as
    // magnitudes. At 135 degrees this is 10 x 0.7071 + 4 x 0.7071 = 9.899 in both directions; with
    // signs kept, one of them would come out smaller or negative.
    rectangle->get_SizeAtAngle(135.0, x, y);
    const double diagonal = 14.0 * std::sqrt(0.5);
    EXPECT_NEAR(x, diagonal, 1e-12);
    EXPECT_NEAR(y, diagonal, 1e-12);
    rectangle->get_SizeAtAngle(0.0, x, y);
    EXPECT_DOUBLE_EQ(x, 10.0);
    EXPECT_DOUBLE_EQ(y, 4.0);
    // The slot's own rotation of 90 degrees is included even at angle 0. Its full length of 10 + 5
    // = 15 therefore lies along y and its width of 5 along x.
    slot->get_SizeAtAngle(0.0, x, y);
    EXPECT_NEAR(x, 5.0, 1e-12);
    EXPECT_NEAR(y, 15.0, 1e-12);
    // The numbers of the kinds are spelled out here, so that a change in their order is noticed.
    EXPECT_EQ(make_circular(part)->get_ToolKind(), 0);
    EXPECT_EQ(rectangle->get_ToolKind(), 1);
    EXPECT_EQ(slot->get_ToolKind(), 2);
    EXPECT_EQ(make_hexagon(part)->get_ToolKind(), 3);
}

TEST_F(PunchFeatureTest, DisplayArraysCloseTheirOutlines)
{
    punch_feature_ver2* hexagon = make_hexagon(part);
    punch_feature_ver2* slot = make_stretched(part, api_qvl_create_punch_feature_obround, 10.0, 5.0, 0.0);
    punch_feature_ver2* circle = make_circular(part);
    punch_feature_ver2* rectangle = make_stretched(part, api_qvl_create_punch_feature_rectangular, 10.0, 4.0, 0.0);
    struct Case {
        punch_feature_ver2* punch;
        int count;
    };
    // The count includes the point that closes the outline: 6 + 1 for the hexagon and 4 + 1 for
    // the rectangle. The circle's 24 points span 23 steps, as the last repeats the first.
    for (const Case& c : std::vector<Case>{{hexagon, 7}, {slot, 25}, {circle, 24}, {rectangle, 5}}) {
        // Gives the punch a measure origin, but no distances are set, so each stands at the
        // plate's corner (0, 0). No outline is built either: the display arrays come from the
        // parameters alone.
        measure_from_corner(c.punch);
        ASSERT_TRUE(c.punch->rebuild_DisplayObjects());
        ASSERT_EQ(c.punch->get_PointCount(), c.count);
        const auto& flat = c.punch->get_PointArray(punch_feature_ver2::flat_outline);
        EXPECT_TRUE(is_equal(flat[0], flat[static_cast<std::size_t>(c.count - 1)])) << c.count;
        // The upper 3D contour lies one thickness from the lower one.
        const auto& lower = c.punch->get_PointArray(punch_feature_ver2::lower_outline);
        const auto& upper = c.punch->get_PointArray(punch_feature_ver2::upper_outline);
        EXPECT_NEAR((upper[0] - lower[0]).len(), plate_thickness, 1e-12);
    }
    // The obround's first arc ends at 66.5 degrees about (5, 0).
    const auto& flat = slot->get_PointArray(punch_feature_ver2::flat_outline);
    // The arc starts at -90 degrees and advances by 360 / 23 degrees a step; ten steps give -90 +
    // 156.52 = 66.52. Its centre is half the straight length, 5, from the slot's middle, and its
    // radius half the width, 2.5.
    const double a = (-90.0 + 10.0 * 360.0 / 23.0) * std::numbers::pi / 180.0;
    EXPECT_NEAR(flat[11].x(), 5.0 + 2.5 * std::cos(a), 1e-12);
    EXPECT_NEAR(flat[11].y(), 2.5 * std::sin(a), 1e-12);

    punch_feature_ver2::PointArray outer{}, inner{};
    // Called with a fixed extent of 1000 and text size 14, so no view is needed: the radius is
    // 1000 x 14 x 0.0005 = 7, the inner one 7 / 4 = 1.75 and the lift 0.05 x 7 = 0.35.
    punch_feature_ver2::compute_MarkerRings(SPAposition(0, 0, 0), SPAvector(1, 0, 0), SPAvector(0, 1, 0),
                                            SPAvector(0, 0, 1), 1000.0, 14, outer, inner);
    EXPECT_NEAR(outer[0].x(), 7.0, 1e-12);
    EXPECT_NEAR(inner[0].x(), 1.75, 1e-12);
    EXPECT_NEAR(outer[0].z(), 0.35, 1e-12);
    // Point 24 repeats point 0, so a line drawn through the array closes the ring.
    EXPECT_TRUE(is_equal(outer[24], outer[0]));
}

}  // namespace
