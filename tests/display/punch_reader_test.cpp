// A punch feature drawn by its display object: the outline and the measure
// origin's marker in numbers, as the feature placed them on a 100 x 100 x 2
// plate.

#include <cmath>
#include <numbers>

#include "display/punch_display_object.h"
#include "display/punch_owner_source.h"
#include "display_test_support.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_countersink.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_feature_polygon.h"
#include "root/model_test_support.h"
#include "sketch/snap_point_kinds.h"

using namespace display_test;

namespace {

// Handed to the part as its sheet thickness and used again as the expected depth of the far face:
// the model view draws at z 0 and at z -2, so the sheet lies below the plane the square is drawn
// in.
constexpr double thickness = 2.0;

// Walks the corners counter-clockwise in the z 0 plane. The modulo joins the last corner to the
// first, so edge 3 runs from (0, 100) back to (0, 0) and the loop is closed. The checks are EXPECT
// because a fatal ASSERT needs a function that returns void.
std::vector<EDGE*> square_of_100()
{
    const SPAposition corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], e).ok());
        edges.push_back(e);
    }
    return edges;
}

// SetUp builds a regenerated plate and one visible display object with no entity. A test then
// creates its punch, sets its parameters and attaches it, mostly through place, and draws the same
// object through a flat or a model filter. The primitives come back in drawing order, and the
// tests rely on that order when they index into them.
class PunchDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        // Built from the root, so the root has to exist first; the part is created while this
        // holder is alive.
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, thickness, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        // The square goes into the flat object before the regeneration below. Its corner at (0, 0,
        // 0) is the vertex the tests look up as measure origin.
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(square_of_100()).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        object = create<EntityDisplayObject>(CLSID_qvl_punch);
        // A second interface on the same object: entity and visibility are set through one
        // pointer, and drawing goes through the other.
        drawn = object.query<IVMDisplayObject>();
        object->set_Visible(true);
    }
    // Lets go of the punch while the fixture's members still exist; they are destroyed only after
    // TearDown has run.
    void TearDown() override { object->set_Entity(nullptr); }

    // Measured from the plate's corner (0, 0), placed and regenerated as the
    // punch tool leaves it, its marker for a view 1000 across and text size
    // 14 (outer ring radius 7, inner 1.75).
    void place(punch_feature_ver2* punch, double d1, double d2)
    {
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
        // The distances count from this snap point, so both it and the distances are set before
        // the outline is updated. With the corner at (0, 0), distances 20 and 30 put the centre at
        // (20, 30).
        ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        punch->set_Distances(d1, d2);
        ASSERT_TRUE(punch->update_Outline().ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
        punch->update_MarkerRings(1000.0, 14);
        // Attached last, so the first draw after place finds the outline, the regenerated part and
        // the marker rings already in place.
        object->set_Entity(punch);
    }

    // Keeps the drawing order, since the tests tell outline, rings and extra circles apart by
    // index. The marker's spokes are of the lines kind, so they drop out here and are counted
    // separately.
    static std::vector<vm_recorded_primitive> polylines(const std::vector<vm_recorded_primitive>& all)
    {
        std::vector<vm_recorded_primitive> lines;
        for (const auto& p : all)
            if (p.kind == vm_primitive_kind::polyline)
                lines.push_back(p);
        return lines;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    std::unique_ptr<model_test::active_root> active;
    InterfacePtr<EntityDisplayObject> object;
    InterfacePtr<IVMDisplayObject> drawn;
};

// Parameter 20 acts as the diameter: the value 10 gives outline points 5 from the centre. The
// punch has no outline yet when it is returned; place does that.
punch_feature_circular* circle_of_10(smpart* part)
{
    punch_feature_circular* punch = nullptr;
    EXPECT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
    double taken = 0.0;
    punch->set_DoubleParameter(static_cast<ParameterId>(20), 10.0, taken, 0);
    return punch;
}

// Non-fatal checks, so a wrong point reports all its coordinates. The tolerance leaves room for
// rounding in the sines and cosines behind the points.
void expect_at(const vm_vec3& point, double x, double y, double z)
{
    EXPECT_NEAR(point.x, x, 1e-9);
    EXPECT_NEAR(point.y, y, 1e-9);
    EXPECT_NEAR(point.z, z, 1e-9);
}

TEST_F(PunchDrawing, ACircleOf10At20And30ShowsItsOutlineAndTheCornersMarker)
{
    fixed_options options;
    punch_feature_circular* punch = circle_of_10(part);
    place(punch, 20.0, 30.0);

    // Flat pattern: the 24-point outline about (20, 30), then the outer and
    // inner ring about the corner (lifted 5% of the outer radius) and the
    // four spokes between them.
    const auto flat = draw(drawn.get(), flat_filter().get());
    const auto flat_lines = polylines(flat);
    // The outline and the two rings. The spokes are not polylines and are checked by count below.
    ASSERT_EQ(flat_lines.size(), 3u);
    ASSERT_EQ(flat_lines[0].points.size(), 24u);
    for (const vm_vec3& p : flat_lines[0].points) {
        EXPECT_NEAR(std::hypot(p.x - 20.0, p.y - 30.0), 5.0, 1e-9);
        EXPECT_NEAR(p.z, 0.0, 1e-12);
    }
    // The outline starts at angle 0, so its first point is the centre plus the radius along x: 20
    // + 5 = 25.
    expect_at(flat_lines[0].points[0], 25.0, 30.0, 0.0);
    ASSERT_EQ(flat_lines[1].points.size(), 25u);
    // The lift is 5% of the outer radius, 7 x 0.05 = 0.35, and the inner ring has the same lift
    // rather than 5% of its own radius.
    expect_at(flat_lines[1].points[0], 7.0, 0.0, 0.35);
    // The 25 points make 24 steps of 15 degrees, so point 6 lies at 90 degrees, straight up the y
    // axis.
    expect_at(flat_lines[1].points[6], 0.0, 7.0, 0.35);
    expect_at(flat_lines[2].points[0], 1.75, 0.0, 0.35);
    // The four spokes come as a single lines primitive, hence a count of 1 and not 4.
    EXPECT_EQ(count_of(flat, vm_primitive_kind::lines), 1u);

    // Model: the outline on both faces of the sheet (z 0 and -2), then four
    // rings, two on each side of the plate's plane.
    const auto model_lines = polylines(draw(drawn.get(), model_filter().get()));
    ASSERT_EQ(model_lines.size(), 6u);
    // The far face is drawn before the near one here, so index 0 is at z -2 and index 1 at z 0.
    expect_at(model_lines[0].points[0], 25.0, 30.0, -thickness);
    expect_at(model_lines[1].points[0], 25.0, 30.0, 0.0);
    // The outline's 24 points span the circle in 23 steps, the last point closing on the first.
    // Point 12 is therefore at 12 x 360 / 23, about 187.8 degrees, and not at 180: roughly (15.05,
    // 29.32).
    expect_at(model_lines[1].points[12], 20.0 + 5.0 * std::cos(12 * 2.0 * std::numbers::pi / 23.0),
              30.0 + 5.0 * std::sin(12 * 2.0 * std::numbers::pi / 23.0), 0.0);
    // Rings come in pairs of equal radius, above and then below the plane: outer at +0.35 and
    // -0.35, then inner at the same two heights.
    expect_at(model_lines[2].points[0], 7.0, 0.0, 0.35);
    expect_at(model_lines[3].points[0], 7.0, 0.0, -0.35);
    expect_at(model_lines[4].points[0], 1.75, 0.0, 0.35);
    expect_at(model_lines[5].points[0], 1.75, 0.0, -0.35);

    // Distance 1 = 45 moves the drawn outline with the next regeneration.
    double taken = 0.0;
    // Parameter 16 is distance 1. The centre moves from x 20 to 45, so the first outline point is
    // at 45 + 5 = 50 while y stays 30. The entity is not attached again; the same display object
    // picks up the change.
    punch->set_DoubleParameter(static_cast<ParameterId>(16), 45.0, taken, 0);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    expect_at(polylines(draw(drawn.get(), flat_filter().get()))[0].points[0], 50.0, 30.0, 0.0);
}

TEST_F(PunchDrawing, NothingBeforeTheShapeIsBuiltAndNoMarkerWhileSuppressed)
{
    fixed_options options;
    punch_feature_circular* punch = circle_of_10(part);
    // Attached before any outline update, so the object has a punch but no shape to draw. An empty
    // drawing is the expected result, not an error.
    object->set_Entity(punch);
    EXPECT_TRUE(draw(drawn.get(), model_filter().get()).empty()) << "no shape yet";
    EXPECT_TRUE(draw(drawn.get(), flat_filter().get()).empty()) << "no shape yet";

    // Builds the shape and attaches the same punch a second time.
    place(punch, 20.0, 30.0);
    // No regeneration follows, so the next draw has to respect the flag by itself. The six model
    // polylines shrink to the two outlines, and the spokes go with the rings.
    punch->set_Suppressed(true);
    const auto model = draw(drawn.get(), model_filter().get());
    EXPECT_EQ(polylines(model).size(), 2u) << "the outline, no wheel";
    EXPECT_EQ(count_of(model, vm_primitive_kind::lines), 0u);
}

TEST_F(PunchDrawing, APolygonAlsoShowsItsDiameterCircle)
{
    fixed_options options;
    punch_feature_polygon* punch = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_polygon(part, &punch).ok());
    double taken = 0.0;
    bool inside = false;
    // Parameter 20 is the diameter, 84 the number of sides, and 85, set to true, goes with a
    // polygon whose vertices lie on the diameter circle, as the expected points below show.
    punch->set_DoubleParameter(static_cast<ParameterId>(20), 10.0, taken, 0);
    punch->set_DoubleParameter(static_cast<ParameterId>(84), 6.0, taken, 0);
    punch->set_BooleanParameter(static_cast<ParameterId>(85), true, inside, 0);
    place(punch, 40.0, 50.0);

    const auto flat_lines = polylines(draw(drawn.get(), flat_filter().get()));
    // Polygon, outer ring, inner ring, then the diameter circle, which comes last and is read at
    // index 3.
    ASSERT_EQ(flat_lines.size(), 4u);
    ASSERT_EQ(flat_lines[0].points.size(), 7u) << "six vertices and the first again";
    expect_at(flat_lines[0].points[0], 45.0, 50.0, 0.0);
    // The second vertex is 60 degrees on from the first: x is 40 + 5 x 0.5 = 42.5 and y is 50 + 5
    // x sin 60, which is 50 + 2.5 times the root of 3.
    expect_at(flat_lines[0].points[1], 42.5, 50.0 + 2.5 * std::sqrt(3.0), 0.0);
    const auto& circle = flat_lines[3].points;
    ASSERT_EQ(circle.size(), 23u);
    for (const vm_vec3& p : circle)
        EXPECT_NEAR(std::hypot(p.x - 40.0, p.y - 50.0), 5.0, 1e-9);
    const auto model_lines = polylines(draw(drawn.get(), model_filter().get()));
    // Two outlines, four rings and one diameter circle. Unlike the outline, the circle is drawn
    // once in the model and not on both faces.
    ASSERT_EQ(model_lines.size(), 7u);
    EXPECT_EQ(model_lines[6].points.size(), 23u);
    EXPECT_NEAR(model_lines[6].points[0].x, 45.0, 1e-9);
}

// Top 10, bottom 4 at (40, 50): the outline is the top circle, and the
// bottom circle of radius 2 is drawn beside it, flat about the centre and
// in the model on both faces of the sheet.
TEST_F(PunchDrawing, ACountersinkAlsoShowsItsBottomCircle)
{
    fixed_options options;
    punch_feature_countersink* punch = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_countersink(part, &punch).ok());
    double taken = 0.0;
    // Parameter 93 is the top diameter and 94 the bottom one, so the radii to expect are 5 and 2.
    punch->set_DoubleParameter(static_cast<ParameterId>(93), 10.0, taken, 0);
    punch->set_DoubleParameter(static_cast<ParameterId>(94), 4.0, taken, 0);
    // Its formed body is no concern of the drawing: no form library is
    // installed, so the regeneration's alignment stage is not waited for.
    VERTEX_REFERENCE corner;
    VERTEX* vertex = nullptr;
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
    ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
    // These steps repeat what place does up to the outline, but without its check of the outline's
    // result or its regeneration of the part.
    punch->set_Distances(40.0, 50.0);
    (void)punch->update_Outline();
    punch->update_MarkerRings(1000.0, 14);
    // Takes the place of the regeneration, which this test leaves out, so that the punch has
    // display data before it is attached.
    ASSERT_TRUE(punch->rebuild_DisplayObjects());
    object->set_Entity(punch);

    const auto flat_lines = polylines(draw(drawn.get(), flat_filter().get()));
    ASSERT_EQ(flat_lines.size(), 4u) << "outline, bottom circle, two rings";
    expect_at(flat_lines[0].points[0], 45.0, 50.0, 0.0);
    // The bottom circle sits right after the outline and before the rings, whereas the polygon's
    // extra circle follows them.
    ASSERT_EQ(flat_lines[1].points.size(), 24u);
    for (const vm_vec3& p : flat_lines[1].points) {
        EXPECT_NEAR(std::hypot(p.x - 40.0, p.y - 50.0), 2.0, 1e-9);
        EXPECT_NEAR(p.z, 0.0, 1e-12);
    }
    const auto model_lines = polylines(draw(drawn.get(), model_filter().get()));
    ASSERT_EQ(model_lines.size(), 8u) << "outline and bottom circle on both faces, four rings";
    // Indexes 0 and 1 are the outlines, so the bottom circle starts at 2. It is drawn on the z 0
    // face first, the reverse of the outline's order in the circle test. Its first point is 40 + 2
    // = 42.
    expect_at(model_lines[2].points[0], 42.0, 50.0, 0.0);
    expect_at(model_lines[3].points[0], 42.0, 50.0, -thickness);
}

// Both a null entity and one that is no punch give a null source, and neither call may fill one of
// the reader slots.
TEST(PunchReaderOwners, OnlyPunchFeaturesAreRead)
{
    display::PunchReaders readers;
    EXPECT_EQ(display::punch_source(nullptr, readers), nullptr);
    scoped_owner other;
    EXPECT_EQ(display::punch_source(other.get(), readers), nullptr);
    EXPECT_FALSE(readers.newer.has_value());
    EXPECT_FALSE(readers.older.has_value());
}

}  // namespace
