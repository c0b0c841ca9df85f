// Previews drawn from their owners' data: chamfer, fillet, flange, punch
// and the plane marker.

#include <cmath>
#include <numbers>

#include "display/chamfer_display_object.h"
#include "display/display_geometry.h"
#include "display/flange_display_objects.h"
#include "display/owner_sources.h"
#include "display/plane_display_object.h"
#include "display/punch_display_object.h"
#include "display_test_support.h"

using namespace display_test;

namespace {

// Owns one object of a class for the test's scope.
template <class Owner>
struct owned_object {
    // The owner is already allocated when this body runs, because its member initializer comes
    // first. The object is created hidden or visible as its class decides, so visibility is set
    // explicitly before any drawing.
    explicit owned_object(const vm_guid& clsid)
    {
        entity = create<EntityDisplayObject>(clsid);
        object = entity.template query<IVMDisplayObject>();
        entity->set_Entity(owner);
        entity->set_Visible(true);
    }
    ~owned_object()
    {
        // The display object is detached before its owner is ended, so it is not left bound to an
        // owner that has gone.
        entity->set_Entity(nullptr);
        owner->lose();
    }
    // Each call draws afresh from the owner's current data, so a test can change the owner between
    // two calls and compare the results.
    std::vector<vm_recorded_primitive> draw_in(IVMDisplayObjectFilter* filter) { return draw(object.get(), filter); }
    Owner* owner = new Owner;
    InterfacePtr<EntityDisplayObject> entity;
    InterfacePtr<IVMDisplayObject> object;
};

// The cut runs along the diagonal from (0, 0, 0) to (1, 1, 0), and the face is that cut raised by
// 1 in z. The corners come as bottom pair, then top pair, each in cut direction, and not as a loop
// around the face.
class chamfer_owner : public owner_entity, public display::ChamferSource {
public:
    vm_vec3 cut_start() const override { return {0, 0, 0}; }
    vm_vec3 cut_end() const override { return {1, 1, 0}; }
    std::array<vm_vec3, 4> face_corners() const override { return {vm_vec3{0, 0, 0}, {1, 1, 0}, {0, 0, 1}, {1, 1, 1}}; }
};

TEST(Chamfer, FaceInTheModelCutElsewhereAndPaleYellowWhenLocked)
{
    fixed_options options;
    owned_object<chamfer_owner> chamfer(CLSID_qvl_chamfer);
    const auto model = chamfer.draw_in(model_filter().get());
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(model[0].points.size(), 8u);
    EXPECT_EQ(model[0].look.color, options.values.widgets);
    const auto bend = chamfer.draw_in(bend_filter().get());
    ASSERT_EQ(bend.size(), 1u);
    // The two points are the ends of the cut; the face corners are left out in this view.
    EXPECT_EQ(bend[0].points.size(), 2u) << "the bend simulator shows the flat cut";
    // Locking changes the colour taken from the options to a fixed one, and it stays on for the
    // rest of the test.
    chamfer.entity->set_Locked(true);
    EXPECT_EQ(chamfer.draw_in(model_filter().get())[0].look.color, (rgb_color{1.0, 1.0, 0.8}));
    double distance = 0;
    EXPECT_FALSE(chamfer.entity->HitTest(nullptr, {}, 3, 5, distance));
}

// Holds 25 points per arc, one more than is drawn. Each point's x is its index, so the last drawn
// x tells where the drawing stopped.
class fillet_owner : public owner_entity, public display::FilletSource {
public:
    std::vector<vm_vec3> flat, m1, m2;
    fillet_owner()
    {
        for (int i = 0; i < 25; ++i) {
            flat.push_back({double(i), 0, 0});
            m1.push_back({double(i), 1, 0});
            m2.push_back({double(i), 1, 2});
        }
    }
    // The spans view the vectors directly and are made anew on each call, so resizing a vector
    // between draws changes what the next draw sees.
    std::span<const vm_vec3> flat_arc() const override { return flat; }
    std::span<const vm_vec3> model_arc1() const override { return m1; }
    std::span<const vm_vec3> model_arc2() const override { return m2; }
};

TEST(Fillet, DrawsTheFirst24PointsOfEachArcAndTheirEnds)
{
    fixed_options options;
    owned_object<fillet_owner> fillet(CLSID_qvl_fillet);
    const auto model = fillet.draw_in(model_filter().get());
    // The arcs on both faces and the lines joining their ends; the markers
    // of the tangent points are objects of their own in the model.
    ASSERT_EQ(model.size(), 4u);
    EXPECT_EQ(model[0].points.size(), 24u);
    // The last joining line ends at index 23 of the second arc, so the 25th point, with x = 24, is
    // used neither for the arc nor for its end line.
    EXPECT_EQ(model[3].points[1], (vm_vec3{23, 1, 2}));
    // A short array from the owner is drawn as far as it reaches.
    fillet.owner->m1.resize(5);
    const auto short_arc = fillet.draw_in(model_filter().get());
    // The drawn length is the smaller of 24 and what the span holds, here 5, so nothing is read
    // past the owner's data.
    EXPECT_EQ(short_arc[0].points.size(), 5u);
    const auto flat = fillet.draw_in(flat_filter().get());
    // In the flat view there is one arc and the chord between its drawn ends, from index 0 to
    // index 23.
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_EQ(flat[0].points.size(), 24u);
    EXPECT_EQ(flat[1].points, (std::vector<vm_vec3>{{0, 0, 0}, {23, 0, 0}}));
}

// Describes a 90 degree bend with inner radius 2 and thickness 1 whose numbers fit together: the
// bend starts at the q1 edge on y = 0 and ends at q2. A change to the radius, the thickness or q1
// needs q2 and the expected arc ends changed with it.
class flange_owner : public owner_entity, public display::FlangeSource {
public:
    bool preview_on = true, reversed = false;
    double angle = 90;
    bool preview() const override { return preview_on; }
    bool bend_zone() const override { return true; }
    bool plate() const override { return true; }
    bool reversed_normals() const override { return reversed; }
    // The first flat runs along -y to y = 0; its edge Q1[2]–Q1[3] lies at y = 0.
    std::array<vm_vec3, 4> q1() const override { return {vm_vec3{10, -5, 0}, {0, -5, 0}, {0, 0, 0}, {10, 0, 0}}; }
    // Lies where the bend ends: y = 2 is the inner radius past the q1 edge, and z runs from the
    // inner radius 2 to the outer radius 3.
    std::array<vm_vec3, 4> q2() const override { return {vm_vec3{10, 2, 2}, {0, 2, 2}, {0, 2, 3}, {10, 2, 3}}; }
    // All corners are at the origin. The tests count the plate's faces and do not look at their
    // shape.
    std::array<vm_vec3, 8> plate_corners() const override { return {}; }
    std::array<std::array<vm_vec3, 4>, 3> flat_outlines() const override { return {}; }
    double bend_angle_degrees() const override { return angle; }
    double inner_radius() const override { return 2; }
    double thickness() const override { return 1; }
    vm_vec3 bend_plane_direction() const override { return {0, 0, 1}; }
    vm_vec3 bend_axis_direction() const override { return {-1, 0, 0}; }
    int end_mode() const override { return 0; }
    double end_value1() const override { return 0; }
    double end_value2() const override { return 0; }
    // Reports that there is no allowance and leaves the argument untouched.
    bool bend_allowance(double&) const override { return false; }
};

TEST(Flange, A90DegreeFlangeDrawsQuarterArcsFromTheFirstFlatsCorner)
{
    fixed_options options;
    owned_object<flange_owner> flange(CLSID_qvl_flange);
    // Computed straight from the owner, so the arc geometry is checked apart from the drawing.
    const FlangeBendArcs arcs = compute_flange_bend_arcs(*flange.owner);
    // d = (Q1[3] − Q1[0]) normalised = ... the edge direction from corner 0 to 3 (+y here).
    expect_near(arcs.inner1.front(), {10, 0, 0});
    // A quarter turn about the axis 2 beyond Q1[3] along d ends 2 up along v.
    expect_near(arcs.inner1.back(), {10, 2, 2});
    // The outer arc shares the centre (10, 2, 0) but has radius 2 + 1 = 3, so it ends at z = 3, on
    // the far edge of q2.
    expect_near(arcs.outer1.back(), {10, 2, 3});
    // The centre is Q1[3] moved by the inner radius along +y: (10, 0, 0) becomes (10, 2, 0).
    for (const auto& p : arcs.inner1)
        EXPECT_NEAR(length(p - vm_vec3{10, 2, 0}), 2, 1e-9);
    const auto p = flange.draw_in(model_filter().get());
    // 23 steps × 4 strips, Q2, five plate faces: each a filled quad with normals.
    EXPECT_EQ(count_of(p, vm_primitive_kind::triangles), 23u * 4 + 1 + 5);
    for (const auto& q : p) {
        if (q.kind == vm_primitive_kind::triangles) {
            // A quad is recorded as two triangles with one normal per vertex, hence six.
            EXPECT_EQ(q.normals.size(), 6u) << "shaded previews pass their normals";
        }
    }
    EXPECT_DOUBLE_EQ(p[0].look.opacity, options.values.transparency);
    flange.entity->set_Locked(true);
    // A locked flange is drawn at half the opacity that the options give.
    EXPECT_DOUBLE_EQ(flange.draw_in(model_filter().get())[0].look.opacity, options.values.transparency / 2);
    // Without the preview flag nothing is drawn in either view, although the object is still
    // visible.
    flange.owner->preview_on = false;
    EXPECT_TRUE(flange.draw_in(model_filter().get()).empty());
    EXPECT_TRUE(flange.draw_in(flat_filter().get()).empty());
}

TEST(Flange, ReversedNormalsTurnTheBendStripsButNotQ2)
{
    fixed_options options;
    owned_object<flange_owner> flange(CLSID_qvl_flange);
    const auto straight = flange.draw_in(model_filter().get());
    flange.owner->reversed = true;
    const auto reversed = flange.draw_in(model_filter().get());
    // The indices collected below from the first drawing are also used on the second, which needs
    // both to have the same length and order.
    ASSERT_EQ(straight.size(), reversed.size());
    std::vector<std::size_t> triangles;
    for (std::size_t i = 0; i < straight.size(); ++i)
        if (straight[i].kind == vm_primitive_kind::triangles)
            triangles.push_back(i);
    // The bend strips come first, 23 steps of 4, and take positions 0 to 91 among the triangles.
    // Position 92 is therefore Q2.
    const std::size_t first = triangles.front(), q2 = triangles[92];
    expect_near(reversed[first].normals[0], -straight[first].normals[0]);
    expect_near(reversed[q2].normals[0], straight[q2].normals[0]);
}

// The copies a pattern makes, in blocks of 25 positions.
struct pattern_data : display::PatternSource {
    int copies = 2, per_copy = 4;
    // Two blocks of 25, so the second copy starts at index 25 even though per_copy is only 4.
    std::vector<vm_vec3> blocks = std::vector<vm_vec3>(50, vm_vec3{4, 4, 4});
    bool suppressed() const override { return true; }
    int copy_count() const override { return copies; }
    int points_per_outline() const override { return per_copy; }
    std::span<const vm_vec3> model_top() const override { return blocks; }
    std::span<const vm_vec3> model_bottom() const override { return blocks; }
    std::span<const vm_vec3> flat() const override { return blocks; }
};

// A plain punch with every optional part switched off, so the polylines counted in the tests come
// from the outline, the pattern copies and the rings. Count and suppression can be changed between
// draws.
class punch_owner : public owner_entity, public display::PunchSource {
public:
    // May be set apart from the 25 points really held, which lets a test claim more points than
    // exist or a negative number.
    int count = 5;
    bool is_suppressed = false;
    pattern_data pattern;
    std::vector<vm_vec3> outline = std::vector<vm_vec3>(25, vm_vec3{1, 2, 3});
    std::vector<vm_vec3> ring = std::vector<vm_vec3>(25, vm_vec3{0, 0, 0});

    bool preview() const override { return true; }
    bool is_second_generation() const override { return true; }
    bool suppressed() const override { return is_suppressed; }
    int outline_count() const override { return count; }
    std::span<const vm_vec3> model_top() const override { return outline; }
    std::span<const vm_vec3> model_bottom() const override { return outline; }
    std::span<const vm_vec3> flat() const override { return outline; }
    bool is_countersink() const override { return false; }
    std::span<const vm_vec3> countersink_top() const override { return {}; }
    std::span<const vm_vec3> countersink_bottom() const override { return {}; }
    std::span<const vm_vec3> countersink_flat() const override { return {}; }
    bool is_polygon() const override { return false; }
    std::span<const vm_vec3> polygon_model() const override { return {}; }
    std::span<const vm_vec3> polygon_flat() const override { return {}; }
    // Four rings in the model view against two in the flat view; these are the four that the
    // expected model counts include.
    std::array<std::span<const vm_vec3>, 4> model_rings() const override { return {ring, ring, ring, ring}; }
    std::array<std::span<const vm_vec3>, 2> flat_rings() const override { return {ring, ring}; }
    // Points at a member, so the pointer is good for as long as this owner lives.
    std::vector<const display::PatternSource*> patterns() const override { return {&pattern}; }
};

// One row of the table below. The first three numbers are what the owner claims, which may
// disagree with the data it holds.
struct punch_case {
    const char* name;
    int count, copies, per_copy;
    bool suppressed;
    std::size_t polylines;  // in the model view
};

class Punch : public ::testing::TestWithParam<punch_case> {};

TEST_P(Punch, CountsOverCapacityAreBoundedAndTheWheelFollowsSuppression)
{
    fixed_options options;
    owned_object<punch_owner> punch(CLSID_qvl_punch);
    const punch_case c = GetParam();
    // The claims are set before the first draw, since drawing reads them from the owner.
    punch.owner->count = c.count;
    punch.owner->pattern.copies = c.copies;
    punch.owner->pattern.per_copy = c.per_copy;
    punch.owner->is_suppressed = c.suppressed;
    const auto p = punch.draw_in(model_filter().get());
    EXPECT_EQ(count_of(p, vm_primitive_kind::polyline), c.polylines) << c.name;
    // No polyline may exceed one block, even where the owner claims 1000 points.
    for (const auto& q : p)
        EXPECT_LE(q.points.size(), 25u);
}

// The sums read as outline rows, copy rows and rings. Two copies with two rows each give 4.
// Claiming 1000 copies still gives 4, as the 50 positions hold two blocks. Negative counts leave
// no outline and no copies, so just the 4 rings remain.
INSTANTIATE_TEST_SUITE_P(Counts, Punch,
                         ::testing::Values(punch_case{"plain", 5, 2, 4, false, 2 + 4 + 4},
                                           punch_case{"suppressed: no wheel", 5, 2, 4, true, 2 + 4},
                                           punch_case{"over capacity", 1000, 1000, 1000, false, 2 + 4 + 4},
                                           punch_case{"negative", -3, -1, -5, false, 4}));

TEST(Plane, MarkerReachesATenthOfEachSidePastItsEdges)
{
    fixed_options options;
    // The plane, entity and drawing interfaces below all belong to this one object, so a change
    // made through one is seen through the others.
    auto plane = create<IQVLPlaneDisplayObject>(CLSID_qvl_plane);
    auto entity = plane.query<EntityDisplayObject>();
    auto object = plane.query<IVMDisplayObject>();
    entity->set_Visible(true);
    EXPECT_TRUE(draw(object.get(), model_filter().get()).empty()) << "no rectangle before SetPlane";
    const std::array<vm_vec3, 4> corners{vm_vec3{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}};
    plane->SetPlane(corners, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5, 3);
    const auto c = plane->get_Corners();
    // The sides are 20 and 10 long, so the margins are 2 and 1: corner (0, 0) moves to (-2, -1)
    // and (20, 10) to (22, 11). The 0.5 passed to SetPlane lifts the rectangle along the normal of
    // the two axes, here z.
    expect_near(c[0], {-2, -1, 0.5});
    expect_near(c[2], {22, 11, 0.5});
    const auto p = draw(object.get(), model_filter().get());
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].kind, vm_primitive_kind::polygon);
    EXPECT_EQ(p[0].look.color, plane_marker_color);
    EXPECT_NEAR(p[0].look.color.blue, 0.690196, 1e-6);
    EXPECT_DOUBLE_EQ(p[0].look.opacity, 0.15);
    EXPECT_TRUE(draw(object.get(), flat_filter().get()).empty()) << "display kind 3 only";
    // Suppression hides the marker although the object's visible flag stays set.
    plane->set_Suppressed(true);
    EXPECT_TRUE(draw(object.get(), model_filter().get()).empty());
    plane->SetPlane({vm_vec3{1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}}, {}, {1, 0, 0}, {0, 1, 0}, 0, 3);
    EXPECT_TRUE(draw(object.get(), model_filter().get()).empty()) << "a degenerate rectangle";
    double distance = 0;
    EXPECT_FALSE(entity->HitTest(nullptr, {}, 3, 5, distance));
}

}  // namespace
