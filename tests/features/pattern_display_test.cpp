// The circular and rectangular patterns' display: where their dimensions
// run in both view types, which only show a derived value, their texts,
// when they are shown at all, and what their panels are told on erase,
// detach and attach. No options are started: the dimension offset is
// 12 + 1.25.

#include "features/pattern_create_operations.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "model/neighbours/panels_neighbour.h"
#include "pattern_test_support.h"
#include "platform/services/neighbour_slot.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>

namespace {

constexpr double pattern_offset = 13.25;
// These are the view_type values the rows are looked up by and the recorder keys on. Each
// parameter has a row in both views, so a grid's four parameters make eight dimensions and a ring
// pattern's three make six.
constexpr int flat_view = 2;
constexpr int model_view = 3;

// The flat pattern lies in z = 0; the model puts the plate's upper face,
// which its flats stand on, at z = its thickness.
void expect_point(const SPAposition& got, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(got.x(), x, 1e-9);
    EXPECT_NEAR(got.y(), y, 1e-9);
    EXPECT_NEAR(got.z(), z, 1e-9);
}

// What the dimensions' seam was last told of each of a feature's dimensions,
// and which parameter a display object shows.
class RecordedDimensions : public DimensionsNeighbour {
public:
    bool show_feature_dimension(ENTITY* owner, const FeatureDimension& d, bool visible) override
    {
        // The owner is part of the key because two patterns can use the same parameter number. A
        // later call overwrites the earlier one, so the map holds the last state told and no
        // history; a hidden dimension stays in it as false.
        shown[{owner, d.view_type, d.parameter}] = visible;
        return true;
    }
    // Matches by address alone and leaves parameter untouched when the object is another one.
    // Until a test sets known_object it is null, so a null object matches and yields parameter 0.
    bool feature_dimension_parameter(ENTITY* /*owner*/, IVMDisplayObject* object, int& parameter) override
    {
        if (object != known_object)
            return false;
        parameter = known_parameter;
        return true;
    }
    // Of one owner's dimensions, or of all.
    int visible_count(const ENTITY* owner = nullptr) const
    {
        int count = 0;
        // The whole && expression is the condition of the ?:, so an entry counts once when it is
        // visible and its owner matches, or when no owner was given.
        for (const auto& [key, visible] : shown)
            count += visible && (owner == nullptr || std::get<0>(key) == owner) ? 1 : 0;
        return count;
    }

    std::map<std::tuple<ENTITY*, int, int>, bool> shown;
    IVMDisplayObject* known_object = nullptr;
    int known_parameter = 0;
};

// Keeps apart which panel was last opened and which feature each panel holds. Only
// show_feature_panel changes shown_panel, so emptying a panel through set_panel_feature leaves
// shown_panel as it was, and the tests look at panel_feature for that.
class RecordedPanels : public PanelsNeighbour {
public:
    bool show_feature_panel(int panel, ENTITY* feature) override
    {
        shown_panel = panel;
        panel_feature[panel] = feature;
        return true;
    }
    void set_panel_feature(int panel, ENTITY* feature) override { panel_feature[panel] = feature; }

    int shown_panel = 0;
    // Reading a panel that was never told anything inserts a null entry, so a null here proves
    // that a panel was emptied only if the test has first seen a feature in it.
    std::map<int, ENTITY*> panel_feature;
};

// Looks up one row and reports a missing one with its view and parameter. It then returns a
// default row, so the caller's checks fail instead of dereferencing null; that row is static
// because the result is a reference.
const FeatureDimension& row(const FeatureDimensionRows& rows, int view_type, int parameter)
{
    static const FeatureDimension none;
    const FeatureDimension* d = rows.find(view_type, parameter);
    EXPECT_NE(d, nullptr) << "view " << view_type << " parameter " << parameter;
    return d != nullptr ? *d : none;
}

// A 100 x 100 plate with a 10 x 10 hole whose centre is (15, 15).
class PatternDisplayTest : public pattern_test::PlateWithHoleTest {
protected:
    // The base fixture has to be set up before the plate is made. The last argument, 5, is half
    // the side of the hole.
    void SetUp() override
    {
        PlateWithHoleTest::SetUp();
        make_plate_with_hole(0.0, 100.0, 15.0, 15.0, 5.0);
    }

    // Makes a grid with the hole as its only source and regenerates before returning, so callers
    // start from a built pattern. A failed creation is reported but does not end the test, as
    // ASSERT macros cannot be used in a function that returns a value; the result may then be
    // null.
    rectangular_array_feature* make_grid(const rectangular_array_feature::Grid& g)
    {
        ENTITY_LIST sources;
        sources.add(hole);
        rectangular_array_feature* made = nullptr;
        EXPECT_TRUE(api_qvl_create_rectangular_array_feature(part, sources, g.number_x, g.number_y, g.distance_x,
                                                             g.distance_y, g.start_angle, g.fill_angle,
                                                             g.hex_symmetry, g.fit_distance, &made)
                        .ok());
        regenerate();
        return made;
    }

    polar_array_feature* make_rings(const polar_array_feature::Rings& r)
    {
        ENTITY_LIST sources;
        sources.add(hole);
        polar_array_feature* made = nullptr;
        EXPECT_TRUE(api_qvl_create_polar_array_feature(part, sources, r.grid, r.rings, r.elements, r.ring_distance,
                                                       r.rotate, r.start_angle, r.fill_angle, r.full_circle,
                                                       r.hex_symmetry, &made)
                        .ok());
        regenerate();
        return made;
    }

    // Each recorder is declared before the slot that takes its address. Members are destroyed in
    // reverse order, so the slot goes first and never outlives its recorder. Both are in place
    // before SetUp runs.
    RecordedDimensions dimensions;
    ScopedNeighbour<DimensionsNeighbour> installed_dimensions{&dimensions};
    RecordedPanels panels;
    ScopedNeighbour<PanelsNeighbour> installed_panels{&panels};
};

TEST_F(PatternDisplayTest, AThreeByTwoGridDimensionsItsStepsAndAnglesFromTheHolesCentre)
{
    rectangular_array_feature* pattern = make_grid({3, 2, 30.0, 20.0, 0.0, 90.0, false, false});
    ASSERT_NE(pattern, nullptr);
    pattern->set_ShowDisplayObjects(true);
    // Held by reference on purpose: the checks after update_display read the new values through
    // this same name, which a copy would not show.
    const FeatureDimensionRows& rows = pattern->get_DimensionRows();
    for (int view : {flat_view, model_view}) {
        SCOPED_TRACE(view);
        const double z = view == model_view ? corner_test::thickness : 0.0;
        const FeatureDimension& x = row(rows, view, rectangular_array_feature::distance_x_id);
        EXPECT_TRUE(x.placed);
        EXPECT_FALSE(x.derived);
        expect_point(x.from, 15, 15, z);
        // The X step ends one distance_x from the hole's centre: 15 + 30 = 45. Its dimension line
        // is moved towards -y and that of the Y step towards -x, so both lie outside the grid.
        expect_point(x.to, 45, 15, z);
        EXPECT_NEAR(x.offset_direction.y(), -1.0, 1e-12);
        EXPECT_NEAR(x.offset, pattern_offset, 1e-12);
        const FeatureDimension& y = row(rows, view, rectangular_array_feature::distance_y_id);
        expect_point(y.to, 15, 35, z);
        EXPECT_NEAR(y.offset_direction.x(), -1.0, 1e-12);
        const FeatureDimension& start = row(rows, view, rectangular_array_feature::start_angle_id);
        EXPECT_TRUE(start.angular);
        // The start angle's legs are as long as distance_x. At a start angle of 0 both end at (45,
        // 15), and the dimension is still placed.
        expect_point(start.first_leg.end, 45, 15, z);
        expect_point(start.second_leg.end, 45, 15, z);
        const FeatureDimension& fill = row(rows, view, rectangular_array_feature::fill_angle_id);
        // The fill angle's legs are as long as distance_y, here 20: the first runs along the X
        // direction to 15 + 20 = 35, the second along the Y direction to (15, 35).
        expect_point(fill.first_leg.end, 35, 15, z);
        expect_point(fill.second_leg.end, 15, 35, z);
    }
    EXPECT_EQ(dimensions.visible_count(), 8);

    // Turned by 30 and skewed to 60: X runs at 30 degrees, Y straight up.
    double taken = 0.0;
    pattern->set_DoubleParameter(rectangular_array_feature::start_angle_id, 30.0, taken, 0);
    pattern->set_DoubleParameter(rectangular_array_feature::fill_angle_id, 60.0, taken, 0);
    // Setting the parameters is followed by a display update alone, without a regeneration. The
    // fill angle counts from the turned X direction, so Y runs at 30 + 60 = 90 degrees and still
    // ends at (15, 35), while X ends at (15 + 30 cos 30, 15 + 30 sin 30), about (40.98, 30).
    pattern->update_display();
    expect_point(row(rows, flat_view, rectangular_array_feature::distance_x_id).to, 15 + 15 * std::sqrt(3.0), 30);
    expect_point(row(rows, model_view, rectangular_array_feature::distance_y_id).to, 15, 35, corner_test::thickness);
}

TEST_F(PatternDisplayTest, ASingleColumnOrRowOnlyShowsItsDistanceAndAngle)
{
    rectangular_array_feature* pattern = make_grid({1, 3, 30.0, 20.0, 0.0, 90.0, false, false});
    pattern->set_ShowDisplayObjects(true);
    const FeatureDimensionRows& rows = pattern->get_DimensionRows();
    // With one column there is no X step to change, so its distance is only shown. The fill angle
    // stays editable, because it still sets the direction in which the three rows run.
    EXPECT_TRUE(row(rows, flat_view, rectangular_array_feature::distance_x_id).derived);
    EXPECT_FALSE(row(rows, flat_view, rectangular_array_feature::distance_y_id).derived);
    EXPECT_FALSE(row(rows, model_view, rectangular_array_feature::fill_angle_id).derived);

    int taken = 0;
    pattern->set_IntegerParameter(rectangular_array_feature::number_x_id, 3, taken, 0);
    pattern->set_IntegerParameter(rectangular_array_feature::number_y_id, 1, taken, 0);
    pattern->update_display();
    // With one row the roles change: the Y distance is only shown, and so is the fill angle, which
    // has no second row to direct. The start angle still turns the row and stays editable.
    EXPECT_FALSE(row(rows, flat_view, rectangular_array_feature::distance_x_id).derived);
    EXPECT_TRUE(row(rows, model_view, rectangular_array_feature::distance_y_id).derived);
    EXPECT_TRUE(row(rows, model_view, rectangular_array_feature::fill_angle_id).derived);
    EXPECT_FALSE(row(rows, model_view, rectangular_array_feature::start_angle_id).derived);
}

TEST_F(PatternDisplayTest, TheTextsNameTheParameterAndItsValueUnlessItIsZero)
{
    rectangular_array_feature* grid = make_grid({3, 2, 30.0, 20.5, 0.0, 90.0, false, false});
    EXPECT_EQ(grid->get_DimensionText(rectangular_array_feature::distance_x_id), "Distance X (30)");
    EXPECT_EQ(grid->get_DimensionText(rectangular_array_feature::start_angle_id), "Start Angle");
    EXPECT_EQ(grid->get_DimensionText(rectangular_array_feature::fill_angle_id), "Fill Angle (90)");

    // A dimension object the seam knows shows its parameter's text.
    auto* object = reinterpret_cast<IVMDisplayObject*>(&dimensions);
    // The pointer is the recorder's own address under another type. The recorder only compares it,
    // so it must never be used as a real display object.
    dimensions.known_object = object;
    dimensions.known_parameter = rectangular_array_feature::distance_y_id;
    std::string text;
    EXPECT_TRUE(grid->get_DisplayText(object, text, 0));
    EXPECT_EQ(text, "Distance Y (20.5)");

    polar_array_feature* rings = make_rings({false, 2, 6, 12.5, true, 0.0, 180.0, true, false});
    // The object stays the same and only the parameter changes. The text comes from the pattern
    // that is asked, since the parameter numbers belong to its own class.
    dimensions.known_parameter = polar_array_feature::ring_distance_id;
    EXPECT_TRUE(rings->get_DisplayText(object, text, 0));
    EXPECT_EQ(text, "Distance Between Rings (12.5)");
    EXPECT_EQ(rings->get_DimensionText(polar_array_feature::start_angle_id), "Start Angle");
    // The full circle flag is on here, yet the text still gives the stored fill angle of 180.
    EXPECT_EQ(rings->get_DimensionText(polar_array_feature::fill_angle_id), "Fill Angle (180)");
}

TEST_F(PatternDisplayTest, SuppressedItShowsNothingUntilUnsuppressedAndShownAgain)
{
    rectangular_array_feature* pattern = make_grid({2, 2, 30.0, 30.0, 0.0, 90.0, false, false});
    pattern->set_ShowDisplayObjects(true);
    EXPECT_EQ(dimensions.visible_count(), 8);
    pattern->set_Suppressed(true);
    EXPECT_EQ(dimensions.visible_count(), 0);
    // A request made while suppressed shows nothing and is not remembered either: after
    // unsuppressing, the count is still 0 until the next request.
    pattern->set_ShowDisplayObjects(true);
    EXPECT_EQ(dimensions.visible_count(), 0);

    pattern->set_Suppressed(false);
    EXPECT_EQ(dimensions.visible_count(), 0) << "shown again only when asked";
    pattern->set_ShowDisplayObjects(true);
    EXPECT_EQ(dimensions.visible_count(), 8);
}

TEST_F(PatternDisplayTest, DetachAndEraseEmptyThePanelAndHideTheDimensionsAttachFillsIt)
{
    rectangular_array_feature* grid = make_grid({2, 2, 30.0, 30.0, 0.0, 90.0, false, false});
    grid->set_ShowDisplayObjects(true);
    EXPECT_TRUE(grid->edit(1));
    EXPECT_EQ(panels.shown_panel, 11);
    EXPECT_EQ(panels.panel_feature[11], grid);
    grid->detach();
    EXPECT_EQ(panels.panel_feature[11], nullptr);
    EXPECT_EQ(dimensions.visible_count(), 0);
    // Only the panel is checked after attaching; whether the dimensions come back with it is left
    // open here.
    grid->attach(nullptr, 0);
    EXPECT_EQ(panels.panel_feature[11], grid);

    polar_array_feature* rings = make_rings({false, 1, 4, 10.0, true, 0.0, 90.0, false, false});
    rings->set_ShowDisplayObjects(true);
    // Counted by owner, so that entries of the grid, which share the map, cannot change the
    // result.
    EXPECT_EQ(dimensions.visible_count(rings), 6);
    EXPECT_TRUE(rings->on_display_object_select(nullptr, nullptr));
    EXPECT_EQ(panels.shown_panel, 10);
    EXPECT_EQ(panels.panel_feature[10], rings);
    rings->erase();
    EXPECT_EQ(panels.panel_feature[10], nullptr);
    EXPECT_EQ(dimensions.visible_count(rings), 0);
}

// Rings about a hole at (15, 15): the ring step along the start direction,
// the start angle from the plate's x axis, the fill angle from the step on.
TEST_F(PatternDisplayTest, RingsDimensionTheirStepAndAnglesAndFixWhatASingleRingCannotChange)
{
    polar_array_feature* pattern = make_rings({false, 2, 4, 10.0, true, 90.0, 60.0, false, false});
    ASSERT_NE(pattern, nullptr);
    pattern->set_ShowDisplayObjects(true);
    const FeatureDimensionRows& rows = pattern->get_DimensionRows();
    for (int view : {flat_view, model_view}) {
        SCOPED_TRACE(view);
        const double z = view == model_view ? corner_test::thickness : 0.0;
        const FeatureDimension& step = row(rows, view, polar_array_feature::ring_distance_id);
        expect_point(step.from, 15, 15, z);
        // At a start angle of 90 the step of 10 runs straight up from the centre to (15, 25), and
        // its dimension line is moved to the right of that direction, towards +x.
        expect_point(step.to, 15, 25, z);
        EXPECT_NEAR(step.offset_direction.x(), 1.0, 1e-12);
        EXPECT_FALSE(step.derived);
        const FeatureDimension& start = row(rows, view, polar_array_feature::start_angle_id);
        expect_point(start.first_leg.end, 25, 15, z);
        expect_point(start.second_leg.end, 15, 25, z);
        EXPECT_FALSE(start.derived);
        const FeatureDimension& fill = row(rows, view, polar_array_feature::fill_angle_id);
        // The fill angle is added to the start angle, so this leg points at 90 + 60 = 150 degrees
        // and ends near (6.34, 20).
        expect_point(fill.second_leg.end, 15 - 10 * std::sin(60.0 * std::numbers::pi / 180.0),
                     15 + 10 * std::cos(60.0 * std::numbers::pi / 180.0), z);
        EXPECT_FALSE(fill.derived);
    }

    // Which of them only show their value, by layout.
    struct DerivedCase {
        bool grid;
        int rings;
        bool full_circle;
        // One flag serves both the ring distance and the start angle, as they become display-only
        // together: for a single ring outside a grid, but not for a single ring in one.
        bool step_and_start;
        bool fill;
    };
    const DerivedCase cases[] = {
        {false, 1, false, true, true},   // one ring
        {false, 2, true, false, true},   // a full circle spreads itself
        {true, 1, false, false, true},   // a grid's rings go all round
        {false, 3, false, false, false},
    };
    // The same pattern is changed in place, so each case sets all three parameters and nothing
    // carries over from the case before. The rows are read only after update_display has refreshed
    // them.
    for (const DerivedCase& c : cases) {
        SCOPED_TRACE(c.rings);
        bool flag = false;
        int count = 0;
        pattern->set_BooleanParameter(polar_array_feature::grid_id, c.grid, flag, 0);
        pattern->set_IntegerParameter(polar_array_feature::rings_id, c.rings, count, 0);
        pattern->set_BooleanParameter(polar_array_feature::full_circle_id, c.full_circle, flag, 0);
        pattern->update_display();
        EXPECT_EQ(row(rows, flat_view, polar_array_feature::ring_distance_id).derived, c.step_and_start);
        EXPECT_EQ(row(rows, model_view, polar_array_feature::start_angle_id).derived, c.step_and_start);
        EXPECT_EQ(row(rows, model_view, polar_array_feature::fill_angle_id).derived, c.fill);
    }
}

}  // namespace
