// The two dimensions a selected vertex shows in each measure mode, the
// objects made for them at the first show, and their texts: the views are a
// recording stand-in.

#include "display/sketch_display_object_maker.h"
#include "model_test_support.h"
#include "platform/vm/display/display_interfaces.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/sketch_editors.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch_test_support.h"

#include <array>
#include <map>
#include <string>
#include <utility>

namespace {

// Keeps what each vertex dimensions entity was given; the objects the views
// would report are addresses in a token array indexed by parameter id.
struct RecordingVertexViews : SketchDisplayObjects {
    // Keyed by entity, so making the objects again for the same one replaces its distance: the
    // size of the map counts entities, not calls.
    std::map<ENTITY*, double> made;
    std::map<ENTITY*, bool> shown;
    std::map<ENTITY*, SPAposition> markers;
    // The entity is not part of the key, so a placement for another vertex would overwrite this
    // one. Two view types with two slots each give at most four entries for a selected vertex.
    std::map<std::pair<int, int>, sketch_vertex_dimension_placement> placed;  // (view type, slot)
    // The index is the parameter id, so an id has to stay below 200; the largest one the tests
    // pass to dimension() is 120. The bytes themselves are never read, only their addresses count.
    std::array<char, 200> tokens{};

    IVMDisplayObject* dimension(int parameter)
    {
        // No display object stands behind this pointer, so calling a method through it is
        // undefined. It may only be compared or handed back to vertex_dimension_parameter.
        return reinterpret_cast<IVMDisplayObject*>(&tokens[static_cast<std::size_t>(parameter)]);
    }
    bool create_vertex_dimensions(ENTITY* d, double distance) override
    {
        made[d] = distance;
        return true;
    }
    bool place_vertex_dimension(ENTITY*, const sketch_vertex_dimension_placement& p) override
    {
        placed[{p.view_type, p.slot}] = p;
        return true;
    }
    bool place_vertex_marker(ENTITY* d, const SPAposition& at) override
    {
        markers[d] = at;
        return true;
    }
    bool set_vertex_dimensions_shown(ENTITY* d, bool on) override
    {
        shown[d] = on;
        return true;
    }
    bool vertex_dimension_parameter(ENTITY*, IVMDisplayObject* object, int& parameter) override
    {
        // The reverse of dimension(): the address of tokens[71] less the start of the array is 71.
        // An address outside the array is answered with false and leaves the caller's parameter as
        // it was.
        const auto* p = reinterpret_cast<const char*>(object);
        if (p < tokens.data() || p >= tokens.data() + tokens.size())
            return false;
        parameter = static_cast<int>(p - tokens.data());
        return true;
    }
};

// Keeps the last entity handed to the panel and a running count of grid fills, so a test clears
// panel between two steps to tell which of them set it.
struct CountingEditors : SketchEditors {
    sketch_vertex_dimensions* panel = nullptr;
    int grids = 0;
    void take_vertex_dimensions(sketch_feature&, sketch_vertex_dimensions* d) override { panel = d; }
    void fill_grid(sketch_feature&) override { ++grids; }
};

void expect_vector_near(const SPAvector& v, double x, double y)
{
    EXPECT_NEAR(v.x(), x, 1e-9);
    EXPECT_NEAR(v.y(), y, 1e-9);
    EXPECT_NEAR(v.z(), 0.0, 1e-9);
}

class VertexDimensionDisplay : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        active = std::make_unique<model_test::active_root>(root);
        // A 40 square whose vertex 2 stands at (40, 30): measured from the
        // origin at vertex 0 it has X 40, Y 30, length 50.
        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
        // Vertex 2 is pulled down to y = 30 so that it makes a 3-4-5 triangle with the origin:
        // length 50, direction (40/50, 30/50) = (0.8, 0.6). X, Y, length and angle therefore all
        // differ and cannot be mistaken for each other.
        const std::vector<SPAposition> corners{{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 40, 0}};
        ASSERT_TRUE(api_run([&] {
                        sketch->reset_Vertices();
                        sketch->set_VertexCount(4);
                        for (int i = 0; i < 4; ++i)
                            sketch->move_Vertex(i, corners[static_cast<std::size_t>(i)]);
                        sketch->create_VertexDimensions(4);
                    }).ok());
        ASSERT_TRUE(sketch->rebuild_Wire(true).ok());
        dims = sketch->get_VertexDimensions(2);
        ASSERT_NE(dims, nullptr);
        SPAposition r;
        // The numbers expected in the tests below hold only if vertex 2 is measured from the
        // origin, so the fixture stops here if it is not.
        ASSERT_TRUE(dims->get_ReferencePoint(r));
        sketch_test::expect_position_near(r, 0.0, 0.0);
    }

    RecordingVertexViews views;
    // Holds the address of views, which is why it is declared after it: members are destroyed in
    // reverse order, so the recorder outlives its installation. The same goes for editors and
    // editors_installed.
    ScopedNeighbour<SketchDisplayObjects> views_installed{&views};
    CountingEditors editors;
    ScopedNeighbour<SketchEditors> editors_installed{&editors};
    std::unique_ptr<model_test::active_root> active;
    sketch_feature* sketch = nullptr;
    sketch_vertex_dimensions* dims = nullptr;
};

TEST_F(VertexDimensionDisplay, EachModeGivesItsTwoDimensionsTheirPointsAndSides)
{
    // One measure mode with the parameter ids expected in slots 0 and 1, and the unit vectors of
    // the first dimension: the way it measures along and the side its line is set off to.
    struct Case {
        int mode;
        int first, second;
        bool second_angular;
        SPAvector first_along, first_side;
    };
    const Case cases[] = {
        {0, 71, 72, false, {1, 0, 0}, {0, -1, 0}},
        {1, 71, 77, true, {1, 0, 0}, {0, -1, 0}},
        {2, 72, 77, true, {0, 1, 0}, {-1, 0, 0}},
        // Along the direction (0.8, 0.6), drawn on its left (-0.6, 0.8).
        {3, 119, 77, true, {0.8, 0.6, 0}, {-0.6, 0.8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        dims->set_MeasureMode(c.mode);
        const std::vector<sketch_vertex_dimension_placement> placements = dims->get_DimensionPlacements();
        // Stops before the fixed indices below could run past the end. Entries 0 and 1 are the
        // pair for view type 2, entries 2 and 3 the pair for view type 3.
        ASSERT_EQ(placements.size(), 4u);
        const sketch_vertex_dimension_placement& first = placements[0];
        EXPECT_EQ(first.view_type, 2);
        EXPECT_EQ(first.parameter, c.first);
        EXPECT_FALSE(first.angular);
        sketch_test::expect_position_near(first.from, 0.0, 0.0);
        sketch_test::expect_position_near(first.to, 40.0, 30.0);
        expect_vector_near(first.measured_direction, c.first_along.x(), c.first_along.y());
        expect_vector_near(first.set_off, c.first_side.x(), c.first_side.y());
        const sketch_vertex_dimension_placement& second = placements[1];
        EXPECT_EQ(second.parameter, c.second);
        EXPECT_EQ(second.angular, c.second_angular);
        // A linear dimension is described by its measured direction and set-off, an angular one by
        // its start and end directions. Only mode 0 has a linear second dimension, so its vertical
        // direction and its side towards -x are written out here instead of standing in the table.
        if (c.second_angular) {
            sketch_test::expect_position_near(second.from, 0.0, 0.0);
            expect_vector_near(second.start_direction, 1.0, 0.0);
            expect_vector_near(second.end_direction, 0.8, 0.6);
        } else {
            expect_vector_near(second.measured_direction, 0.0, 1.0);
            expect_vector_near(second.set_off, -1.0, 0.0);
        }
        // The model view's pair: the same dimensions for view type 3.
        EXPECT_EQ(placements[2].view_type, 3);
        EXPECT_EQ(placements[2].parameter, c.first);
        EXPECT_EQ(placements[3].view_type, 3);
        EXPECT_EQ(placements[3].parameter, c.second);
        // The end points are the reference point and the vertex whatever the mode measures: in
        // mode 0 the first dimension reads 40 along x, yet its points lie 50 apart.
        EXPECT_NEAR(distance_to_point(placements[2].from, placements[2].to), 50.0, 1e-9);
    }
}

TEST_F(VertexDimensionDisplay, AVertexOnItsReferencePointMeasuresItsAngleFromTheXAxis)
{
    // Vertex 2 is moved onto vertex 1 at (40, 0) and then measured from there, so the line between
    // reference and vertex has no length and gives no direction to normalise. The X axis has to
    // take its place.
    int taken = 0;
    bool relative = false;
    ASSERT_TRUE(api_run([&] {
                    sketch->move_Vertex(2, SPAposition(40, 0, 0));
                    dims->set_IntegerParameter(120, 3, taken, 1);
                    dims->set_IntegerParameter(121, 1, taken, 1);
                    dims->set_BooleanParameter(122, true, relative, 1);
                }).ok());
    const std::vector<sketch_vertex_dimension_placement> placements = dims->get_DimensionPlacements();
    ASSERT_EQ(placements.size(), 4u);
    // The start is vertex 1's position and no longer the origin, which shows that the parameters
    // set above took effect.
    sketch_test::expect_position_near(placements[1].from, 40.0, 0.0);
    expect_vector_near(placements[1].end_direction, 1.0, 0.0);
    // With (1, 0) as the direction its left side is (0, 1), just as (-0.6, 0.8) is the left of
    // (0.8, 0.6) in the test before.
    expect_vector_near(placements[0].set_off, 0.0, 1.0);
}

TEST_F(VertexDimensionDisplay, ObjectsAreMadeAtTheFirstShowAndShownOnlyWhileSelected)
{
    // Nothing is selected yet: this show makes the objects and sets the marker, but leaves them
    // hidden and places no dimension.
    ASSERT_TRUE(dims->set_ShowDisplayObjects(true));
    ASSERT_EQ(views.made.count(dims), 1u);
    // Extend beyond the dimension lines plus the offset from the contour.
    EXPECT_NEAR(views.made[dims], 13.25, 1e-12);
    // The marker stands on the reference point, not on the vertex at (40, 30). The lookup with
    // at() throws if no marker was ever placed, which fails the test.
    sketch_test::expect_position_near(views.markers.at(dims), 0.0, 0.0);
    EXPECT_FALSE(views.shown.at(dims));
    EXPECT_TRUE(views.placed.empty());

    ASSERT_TRUE(api_run([&] { (void)sketch->set_ShowDisplayObjects(true); }).ok());
    ASSERT_TRUE(api_run([&] { sketch->select_VertexDimension(2); }).ok());
    ASSERT_TRUE(dims->get_Selected());
    // Selecting measured the vertex, placed both pairs and showed them.
    EXPECT_TRUE(views.shown.at(dims));
    // The map was empty before the selection, so all four keys, (2, 0), (2, 1), (3, 0) and (3, 1),
    // come from it.
    ASSERT_EQ(views.placed.size(), 4u);
    sketch_test::expect_position_near(views.placed.at({2, 0}).to, 40.0, 30.0);
    sketch_test::expect_position_near(views.placed.at({2, 1}).to, 40.0, 30.0);
    // Showing the sketch and selecting one vertex made objects for this entity alone, though the
    // sketch holds dimensions for four vertices.
    EXPECT_EQ(views.made.size(), 1u);
    // Hiding does not end the selection: the next show brings the objects back without selecting
    // the vertex again.
    ASSERT_TRUE(dims->set_ShowDisplayObjects(false));
    EXPECT_FALSE(views.shown.at(dims));
    ASSERT_TRUE(dims->set_ShowDisplayObjects(true));
    EXPECT_TRUE(views.shown.at(dims));
    // Being shown needs both conditions. The display is still switched on here, and losing the
    // selection alone hides the objects.
    ASSERT_TRUE(api_run([&] { sketch->deselect_VertexDimensions(); }).ok());
    EXPECT_FALSE(views.shown.at(dims));
}

TEST_F(VertexDimensionDisplay, TextsShowTheAbsoluteRoundedValueAfterTheName)
{
    // The negative x tells an absolute value from a signed one: X reads 12.5 and not -12.5. The
    // length is the root of 156.25 + 900 = 1056.25, which is 32.5, and the angle of about 112.6
    // degrees is rounded to 113.
    ASSERT_TRUE(api_run([&] { sketch->move_Vertex(2, SPAposition(-12.5, 30, 0)); }).ok());
    struct Case {
        int mode;
        int parameter;
        const char* text;
    };
    const Case cases[] = {
        {0, 71, "Distance X (12.5)"},
        {0, 72, "Distance Y (30)"},
        {3, 119, "Length (32.5)"},
        {1, 77, "Angle (113)"},
        // Not measured in this mode: the text stays.
        {0, 77, "old"},
        {2, 71, "old"},
        {0, 120, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dims->set_MeasureMode(c.mode);
        // Set anew for each case, so that a text left untouched can be told from one that was
        // written.
        std::string text = "old";
        // The answer is true even for a parameter the mode does not measure; only the text tells
        // the two apart.
        EXPECT_TRUE(dims->get_DisplayText(views.dimension(c.parameter), text, 0));
        // For parameter 120 only the answer of the call is checked, its text is not compared.
        if (c.parameter == 120)
            continue;
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(VertexDimensionDisplay, ADragHandsTheVertexToThePanelAndRefillsItsGrid)
{
    // The press answers false and still hands the vertex to the panel, so the answer must not be
    // read as nothing having been done.
    EXPECT_FALSE(dims->on_widget_press(nullptr, views.dimension(71)));
    EXPECT_EQ(editors.panel, dims);
    // Cleared so that the check after the drag proves that the drag hands the vertex over by
    // itself.
    editors.panel = nullptr;
    bool dragged = false;
    ASSERT_TRUE(api_run([&] { dragged = dims->on_widget_drag(nullptr, views.dimension(71)); }).ok());
    EXPECT_TRUE(dragged);
    EXPECT_EQ(editors.panel, dims);
    // The count runs over the press and the drag together, so one fill in all means that the press
    // did not refill the grid.
    EXPECT_EQ(editors.grids, 1);
}

}  // namespace

namespace {

// Gives the interface get_DisplayText takes. The raw pointer owns nothing, so the maker's object
// has to stay alive while it is used.
IVMDisplayObject* reported_object(EntityDisplayObject* object) { return vm_query<IVMDisplayObject>(object).get(); }

// The same entity with the display's own maker: four dimension objects and
// a marker, shown with the selection and telling their parameter back.
class VertexDimensionObjects : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
        ASSERT_TRUE(api_run([&] {
                        sketch->reset_Vertices();
                        sketch->set_VertexCount(4);
                        const SPAposition corners[] = {{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 40, 0}};
                        for (int i = 0; i < 4; ++i)
                            sketch->move_Vertex(i, corners[i]);
                        sketch->create_VertexDimensions(4);
                    }).ok());
        ASSERT_TRUE(sketch->rebuild_Wire(true).ok());
        // The sketch's display is switched on here, so in the test the selection alone decides
        // whether the objects are visible.
        ASSERT_TRUE(api_run([&] { (void)sketch->set_ShowDisplayObjects(true); }).ok());
    }

    display::SketchDisplayObjectMaker maker;
    // Declared after maker for the same reason as in the fixture above: the maker must still exist
    // while it is installed.
    ScopedNeighbour<SketchDisplayObjects> installed_maker{&maker};
    std::unique_ptr<model_test::active_root> active;
    sketch_feature* sketch = nullptr;
};

TEST_F(VertexDimensionObjects, SelectingAVertexShowsItsDimensionsWhichNameTheirValues)
{
    sketch_vertex_dimensions* dims = sketch->get_VertexDimensions(2);
    ASSERT_NE(dims, nullptr);
    // Switching on the sketch's display made no marker for this vertex; it comes with the
    // selection below.
    EXPECT_EQ(maker.vertex_marker_of(dims), nullptr);
    ASSERT_TRUE(api_run([&] { sketch->select_VertexDimension(2); }).ok());
    // View types 2 and 3 with slots 0 and 1, the same keys the recorder above uses.
    for (int view : {2, 3})
        for (int slot : {0, 1}) {
            EntityDisplayObject* o = maker.vertex_dimension_of(dims, view, slot);
            ASSERT_NE(o, nullptr);
            EXPECT_TRUE(o->get_Visible());
        }
    ASSERT_NE(maker.vertex_marker_of(dims), nullptr);
    EXPECT_TRUE(maker.vertex_marker_of(dims)->get_Visible());

    std::string text;
    // The maker has to find the parameter from its own object here, so this covers the way back
    // that the recorder only imitates. No mode was set, and the texts are those of the X and Y
    // pair.
    EXPECT_TRUE(dims->get_DisplayText(reported_object(maker.vertex_dimension_of(dims, 2, 0)), text, 0));
    EXPECT_EQ(text, "Distance X (40)");
    EXPECT_TRUE(dims->get_DisplayText(reported_object(maker.vertex_dimension_of(dims, 3, 1)), text, 0));
    EXPECT_EQ(text, "Distance Y (30)");
    // The measure mode picks the dimensions again at the next update.
    dims->set_MeasureMode(sketch_vertex_dimensions::mode_length_angle);
    // Setting the mode does not reach the existing objects by itself. This call gives them their
    // new parameters: slot 0 turns from Distance X into Length, slot 1 from Distance Y into Angle.
    dims->update_display();
    EXPECT_TRUE(dims->get_DisplayText(reported_object(maker.vertex_dimension_of(dims, 2, 0)), text, 0));
    EXPECT_EQ(text, "Length (50)");
    EXPECT_TRUE(dims->get_DisplayText(reported_object(maker.vertex_dimension_of(dims, 2, 1)), text, 0));
    // The angle of (40, 30) is about 36.87 degrees, shown as 37.
    EXPECT_EQ(text, "Angle (37)");

    ASSERT_TRUE(api_run([&] { sketch->deselect_VertexDimensions(); }).ok());
    // Deselecting hides the objects but keeps them: the maker still returns them, and they are
    // used here without a null check.
    EXPECT_FALSE(maker.vertex_dimension_of(dims, 2, 0)->get_Visible());
    EXPECT_FALSE(maker.vertex_marker_of(dims)->get_Visible());
}

}  // namespace
