// The formed punch kinds' own dimensions on a 100 x 100 x 1 plate: the round
// kinds' diameter across the punch centre, the stretched kinds' size X,
// size Y and rotation between their extent points (the open-end louver's
// end angle too), in the flat-pattern and the model views; and the
// countersink's bottom circle, drawn beside its outline and copied with it.

#include "punch/active_punch_tool_library.h"
#include "punch/formed_punch_bodies_of_forms.h"
#include "punch/punch_display_seam.h"
#include "punch/punch_feature_anchorage.h"
#include "punch/punch_feature_ball_imprint.h"
#include "punch/punch_feature_countersink.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_feature_dimple_circular.h"
#include "punch/punch_feature_dimple_obround.h"
#include "punch/punch_feature_louver_1.h"
#include "punch/punch_feature_louver_2.h"
#include "punch/punch_formed_parameters.h"
#include "punch/punch_tool_library.h"

#include "features/feature_create_operations.h"
#include "features/feature_dimension_rows.h"
#include "features/flat_feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/services/neighbour_slot.h"
#include "root/model_test_support.h"
#include "sketch/snap_point_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace formed_punch_dimensions_test {

constexpr int flat_view = FeatureDimensionRows::flat_pattern_view;
constexpr int model_view = FeatureDimensionRows::model_view;

ParameterId id_of(int id) { return static_cast<ParameterId>(id); }

// The punch display objects with one object standing for the Origin widget
// of every punch, so that a press on it starts an Origin drag.
class OriginWidgetOnly : public PunchDisplayObjects {
public:
    bool is_origin_widget(ENTITY*, IVMDisplayObject* object) override { return object == widget(); }
    static IVMDisplayObject* widget() { return reinterpret_cast<IVMDisplayObject*>(&marker); }
    static inline char marker = 0;
};

// The part keeps a punch's region when the kind says so; the formed
// bodies come from the form library through one tool library.
class PunchKinds : public FeatureKindsNeighbour {
public:
    bool is_punch_feature_kind(const ENTITY* e) override { return is_punch_feature_ver2(e); }
};

class OneLibrary : public punch::ActivePunchToolLibrary {
public:
    punch::punch_tool_library* get_punch_tool_library() override { return &library; }
    punch::punch_tool_library library;
};

double angle_between(const DimensionLeg& a, const DimensionLeg& b)
{
    const SPAvector u = a.end - a.start, v = b.end - b.start;
    return std::acos((u % v) / (u.len() * v.len())) * 180.0 / std::numbers::pi;
}

void expect_at(const SPAposition& actual, const SPAposition& wanted, const std::string& what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual.coordinate(i), wanted.coordinate(i), 1e-9) << what << " coordinate " << i;
}

void expect_along(const SPAvector& actual, const SPAvector& wanted, const std::string& what)
{
    expect_at(SPAposition(0, 0, 0) + actual, SPAposition(0, 0, 0) + wanted, what);
}

class FormedPunchDimensionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 100)).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }

    // The punch centre at (d1, d2), its dimensions placed.
    void place(punch_feature_ver2* punch, double d1, double d2)
    {
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
        ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        punch->set_Distances(d1, d2);
        ASSERT_TRUE(punch->update_Outline().ok());
        punch->set_ShowDisplayObjects(true);
        ASSERT_FALSE(punch->get_Invalid());
    }

    static void set(punch_feature_ver2* punch, int id, double value)
    {
        double taken = 0.0;
        ASSERT_TRUE(punch->set_DoubleParameter(id_of(id), value, taken, 0));
        ASSERT_DOUBLE_EQ(taken, value) << id;
    }

    static const FeatureDimension& row(const punch_feature_ver2* punch, int view, int parameter)
    {
        const FeatureDimension* d = punch->get_DimensionRows().find(view, parameter);
        static const FeatureDimension none;
        EXPECT_NE(d, nullptr) << "view " << view << " parameter " << parameter;
        return d != nullptr ? *d : none;
    }

    // A linear dimension of the flat-pattern view between two points.
    static void expect_linear(const punch_feature_ver2* punch, int parameter, const SPAposition& from,
                              const SPAposition& to, const SPAvector& offset_direction)
    {
        const FeatureDimension& d = row(punch, flat_view, parameter);
        const std::string what = "parameter " + std::to_string(parameter);
        EXPECT_TRUE(d.placed) << what;
        EXPECT_FALSE(d.angular) << what;
        expect_at(d.from, from, what + " from");
        expect_at(d.to, to, what + " to");
        expect_along(d.offset_direction, offset_direction, what + " offset direction");
        EXPECT_DOUBLE_EQ(d.offset, feature_dimension_offset()) << what;
        // The model view's row measures the same length.
        const FeatureDimension& m = row(punch, model_view, parameter);
        EXPECT_TRUE(m.placed) << what;
        EXPECT_NEAR((m.to - m.from).len(), (to - from).len(), 1e-9) << what;
    }

    punch::FormBuilderBodies forms;
    ScopedNeighbour<punch::FormedPunchBodies> forms_installed{&forms};
    PunchKinds kinds;
    ScopedNeighbour<FeatureKindsNeighbour> kinds_installed{&kinds};
    OneLibrary library;
    ScopedNeighbour<punch::ActivePunchToolLibrary> library_installed{&library};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

// Each round kind measures the diameter of its outline circle (the hole
// for the anchorage, the top for the countersink) across the centre (30,
// 40) along x, set off along y; in the model view across the placed centre
// along the placed x axis.
TEST_F(FormedPunchDimensionsTest, RoundKindsMeasureTheirOutlineDiameterAcrossTheCentre)
{
    punch_feature_dimple_circular* dimple = nullptr;
    punch_feature_anchorage* anchorage = nullptr;
    punch_feature_ball_imprint* ball = nullptr;
    punch_feature_countersink* countersink = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_dimple_circular(part, &dimple).ok());
    ASSERT_TRUE(api_qvl_create_punch_feature_anchorage(part, &anchorage).ok());
    ASSERT_TRUE(api_qvl_create_punch_feature_ball_imprint(part, &ball).ok());
    ASSERT_TRUE(api_qvl_create_punch_feature_countersink(part, &countersink).ok());
    set(dimple, punch_feature_ver2::diameter_id, 5.0);
    set(anchorage, punch_feature_ver2::diameter_id, 5.0);
    set(ball, punch_feature_ver2::diameter_id, 8.0);
    set(countersink, punch::countersink_top_id, 6.0);
    set(countersink, punch::countersink_bottom_id, 2.5);
    const struct {
        punch_feature_ver2* punch;
        int parameter;
        double radius;
    } cases[] = {{dimple, punch_feature_ver2::diameter_id, 2.5},
                 {anchorage, punch_feature_ver2::diameter_id, 2.5},
                 {ball, punch_feature_ver2::diameter_id, 4.0},
                 {countersink, punch::countersink_top_id, 3.0}};
    for (const auto& c : cases) {
        place(c.punch, 30.0, 40.0);
        expect_linear(c.punch, c.parameter, SPAposition(30.0 - c.radius, 40, 0), SPAposition(30.0 + c.radius, 40, 0),
                      SPAvector(0, 1, 0));
        SPAvector x, y, z;
        c.punch->get_PlacedAxes(x, y, z);
        const SPAposition centre = c.punch->get_CenterPosition() * c.punch->get_SketchToModelTransform();
        const FeatureDimension& m = row(c.punch, model_view, c.parameter);
        expect_at(m.from, centre - c.radius * x, "model from");
        expect_at(m.to, centre + c.radius * x, "model to");
        expect_along(m.offset_direction, y, "model offset direction");
    }
    // The countersink measures its top, not its bottom.
    EXPECT_EQ(countersink->get_DimensionRows().find(flat_view, punch_feature_ver2::diameter_id), nullptr);
}

// While the Origin widget is dragged the dimple's and the countersink's
// diameters are hidden; the anchorage's and the ball imprint's stay.
TEST_F(FormedPunchDimensionsTest, DimpleAndCountersinkHideTheirDiameterWhileTheOriginIsDragged)
{
    OriginWidgetOnly widgets;
    ScopedNeighbour<PunchDisplayObjects> installed{&widgets};
    punch_feature_dimple_circular* dimple = nullptr;
    punch_feature_countersink* countersink = nullptr;
    punch_feature_anchorage* anchorage = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_dimple_circular(part, &dimple).ok());
    ASSERT_TRUE(api_qvl_create_punch_feature_countersink(part, &countersink).ok());
    ASSERT_TRUE(api_qvl_create_punch_feature_anchorage(part, &anchorage).ok());
    const struct {
        punch_feature_ver2* punch;
        int parameter;
        bool hidden_while_dragged;
    } cases[] = {{dimple, punch_feature_ver2::diameter_id, true},
                 {countersink, punch::countersink_top_id, true},
                 {anchorage, punch_feature_ver2::diameter_id, false}};
    for (const auto& c : cases) {
        place(c.punch, 50.0, 50.0);
        ASSERT_TRUE(row(c.punch, flat_view, c.parameter).placed);
        (void)c.punch->on_widget_press(nullptr, OriginWidgetOnly::widget());
        ASSERT_TRUE(c.punch->get_OriginDragging());
        EXPECT_EQ(row(c.punch, flat_view, c.parameter).placed, !c.hidden_while_dragged) << c.parameter;
        EXPECT_EQ(row(c.punch, model_view, c.parameter).placed, !c.hidden_while_dragged) << c.parameter;
        // The Distance dimensions stay in every kind.
        EXPECT_TRUE(row(c.punch, flat_view, punch_feature_ver2::distance1_id).placed);
        (void)c.punch->on_widget_drag(nullptr, OriginWidgetOnly::widget());
        EXPECT_TRUE(row(c.punch, flat_view, c.parameter).placed) << c.parameter;
    }
}

// The countersink's bottom circle (diameter 2.5) has the outline's 24
// points, 360/23 degrees apart, the last on the first: flat about the
// centre, and in the model on the sketch plane's side and one thickness
// (1) off it. A copy keeps all three.
TEST_F(FormedPunchDimensionsTest, CountersinkBottomCircleIsDrawnBesideItsOutlineAndCopiedWithIt)
{
    punch_feature_countersink* countersink = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_countersink(part, &countersink).ok());
    set(countersink, punch::countersink_top_id, 6.0);
    set(countersink, punch::countersink_bottom_id, 2.5);
    place(countersink, 30.0, 40.0);
    ASSERT_TRUE(countersink->rebuild_DisplayObjects());
    ASSERT_EQ(countersink->get_PointCount(), 24);
    const auto& flat = countersink->get_BottomCircle(punch_feature_countersink::bottom_flat);
    const auto& first = countersink->get_BottomCircle(punch_feature_countersink::bottom_model_first);
    const auto& second = countersink->get_BottomCircle(punch_feature_countersink::bottom_model_second);
    const SPAposition centre(30, 40, 0);
    const SPAposition placed = countersink->get_PlacedCenterPosition();
    for (std::size_t i = 0; i < 24; ++i) {
        const double a = static_cast<double>(i) * 2.0 * std::numbers::pi / 23.0;
        expect_at(flat[i], centre + SPAvector(1.25 * std::cos(a), 1.25 * std::sin(a), 0), "flat point");
        EXPECT_NEAR((first[i] - placed).len(), 1.25, 1e-9) << i;
        EXPECT_NEAR((second[i] - first[i]).len(), 1.0, 1e-9) << i;
    }
    expect_at(flat[23], flat[0], "closing point");
    // The outline's own circle is the top one.
    EXPECT_NEAR((countersink->get_PointArray(2)[0] - centre).len(), 3.0, 1e-9);

    // A shallow copy shares the punch's links; it is not ended here, as
    // ending it would end what it shares.
    const auto* copied = static_cast<const punch_feature_countersink*>(countersink->make_copy());
    for (int which : {punch_feature_countersink::bottom_model_first, punch_feature_countersink::bottom_model_second,
                      punch_feature_countersink::bottom_flat})
        for (std::size_t i = 0; i < 24; ++i)
            expect_at(copied->get_BottomCircle(which)[i], countersink->get_BottomCircle(which)[i], "copied point");
}

// The stretched kinds 20 x 5 centred at (50, 50), unturned: which extent
// points each kind's sizes run between, and their offsets.
TEST_F(FormedPunchDimensionsTest, StretchedKindsMeasureTheirSizesBetweenTheirExtentPoints)
{
    punch_feature_dimple_obround* rounded = nullptr;
    punch_feature_dimple_obround* square = nullptr;
    punch_feature_louver_1* closed = nullptr;
    punch_feature_louver_2* open = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_dimple_obround(part, &rounded).ok());
    ASSERT_TRUE(api_qvl_create_punch_feature_dimple_obround(part, &square).ok());
    ASSERT_TRUE(api_qvl_create_punch_feature_louver_1(part, &closed).ok());
    ASSERT_TRUE(api_qvl_create_punch_feature_louver_2(part, &open).ok());
    for (punch_feature_ver2* p : std::vector<punch_feature_ver2*>{rounded, square, closed, open}) {
        set(p, punch_feature_ver2::size_x_id, 20.0);
        set(p, punch_feature_ver2::size_y_id, 5.0);
        set(p, punch_feature_ver2::angle_id, 0.0);
    }
    bool taken = false;
    ASSERT_TRUE(square->set_BooleanParameter(id_of(punch::create_ends_id), false, taken, 0));
    set(open, punch::louver_2_angle_id, 6.0);
    const double inset = 5.0 * std::tan(6.0 * std::numbers::pi / 180.0);  // 0.5255211763283824
    const SPAvector below(0, -1, 0), left(-1, 0, 0), above(0, 1, 0);
    const struct {
        punch_feature_ver2* punch;
        SPAposition x_from, x_to;
        SPAvector x_offset;
        SPAposition y_from, y_to;
    } cases[] = {
        // Rounded ends: across the ends' tips; across the width at -X.
        {rounded, {40, 50, 0}, {60, 50, 0}, below, {42.5, 52.5, 0}, {42.5, 47.5, 0}},
        {square, {60, 47.5, 0}, {40, 47.5, 0}, below, {40, 52.5, 0}, {40, 47.5, 0}},
        // The closed louver's size Y rises to the top of its -X quarter circle.
        {closed, {60, 47.5, 0}, {40, 47.5, 0}, below, {45, 52.5, 0}, {40, 47.5, 0}},
        // The open louver's size X is its full +Y edge, set off outwards.
        {open, {40, 52.5, 0}, {60, 52.5, 0}, above, {40, 52.5, 0}, {40 + inset, 47.5, 0}},
    };
    for (const auto& c : cases) {
        place(c.punch, 50.0, 50.0);
        expect_linear(c.punch, punch_feature_ver2::size_x_id, c.x_from, c.x_to, c.x_offset);
        expect_linear(c.punch, punch_feature_ver2::size_y_id, c.y_from, c.y_to, left);
    }
    // The end angle at the long edge's +X corner (60, 52.5): from the
    // rectangle's end down to the slanted end's corner (59.4745, 47.5).
    for (int view : {flat_view, model_view}) {
        const FeatureDimension& angle = row(open, view, punch::louver_2_angle_id);
        EXPECT_TRUE(angle.placed);
        EXPECT_TRUE(angle.angular);
        EXPECT_NEAR(angle_between(angle.first_leg, angle.second_leg), 6.0, 1e-9) << view;
    }
    const FeatureDimension& angle = row(open, flat_view, punch::louver_2_angle_id);
    expect_at(angle.first_leg.start, SPAposition(60, 52.5, 0), "angle corner");
    expect_at(angle.second_leg.end, SPAposition(60 - inset, 47.5, 0), "slanted end");
    expect_along(angle.plane_normal, SPAvector(0, 0, -1), "angle normal");
}

// The rotation is the angle at the centre from the plane's x axis to the
// shape's length, its legs the widget length long; hidden by the user it
// comes back with "Show All".
TEST_F(FormedPunchDimensionsTest, RotationIsMeasuredFromThePlaneAxisAndShowAllBringsItBack)
{
    punch_feature_louver_1* louver = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_louver_1(part, &louver).ok());
    set(louver, punch_feature_ver2::size_x_id, 20.0);
    set(louver, punch_feature_ver2::size_y_id, 5.0);
    set(louver, punch_feature_ver2::angle_id, 30.0);
    place(louver, 50.0, 50.0);
    for (int view : {flat_view, model_view}) {
        const FeatureDimension& rotation = row(louver, view, punch_feature_ver2::angle_id);
        EXPECT_TRUE(rotation.placed);
        EXPECT_TRUE(rotation.angular);
        EXPECT_NEAR(angle_between(rotation.first_leg, rotation.second_leg), 30.0, 1e-9) << view;
        EXPECT_NEAR((rotation.first_leg.end - rotation.first_leg.start).len(), louver->get_WidgetLength(), 1e-12);
    }
    const FeatureDimension& flat = row(louver, flat_view, punch_feature_ver2::angle_id);
    expect_at(flat.first_leg.start, SPAposition(50, 50, 0), "rotation centre");
    // The size X now runs along the turned length: 20 long at 30 degrees.
    const FeatureDimension& size_x = row(louver, flat_view, punch_feature_ver2::size_x_id);
    const SPAvector along = size_x.from - size_x.to;
    EXPECT_NEAR(along.len(), 20.0, 1e-9);
    EXPECT_NEAR(std::atan2(along.y(), along.x()) * 180.0 / std::numbers::pi, 30.0, 1e-9);

    louver->hide_Dimension(flat_view, punch_feature_ver2::angle_id);
    EXPECT_TRUE(row(louver, flat_view, punch_feature_ver2::angle_id).hidden);
    EXPECT_TRUE(louver->on_context_menu_command(nullptr, punch_feature_ver2::cmd_show_all));
    EXPECT_FALSE(row(louver, flat_view, punch_feature_ver2::angle_id).hidden);
}

}  // namespace formed_punch_dimensions_test
