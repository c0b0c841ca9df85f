// Construction lines: what each view draws, sizes and colours, hit tests.

#include "display/construction_line_display_object.h"
#include "display/owner_sources.h"
#include "display_test_support.h"

using namespace display_test;

namespace {

// A construction line entity with plain fields.
class line_owner : public owner_entity, public display::ConstructionLineSource {
public:
    // Two independent segments: start and end for the flat views, model_start and model_end for
    // the model view. They are equal by default, so a test has to move one pair to tell which was
    // drawn.
    vm_vec3 start{0, 0, 0}, end{50, 0, 0}, model_start{0, 0, 0}, model_end{50, 0, 0};
    ENTITY* plane = nullptr;
    bool dynamic = false;
    vm_vec3 start_position() const override { return start; }
    vm_vec3 end_position() const override { return end; }
    vm_vec3 visible_start() const override { return model_start; }
    vm_vec3 visible_end() const override { return model_end; }
    ENTITY* sketch_plane() const override { return plane; }
    bool is_dynamic() const override { return dynamic; }
};

// The parts a view shows: all but one hidden entity.
class hiding_views : public display::ViewedParts {
public:
    // Puts itself in the slot while it lives and clears the slot on destruction, so a later test
    // does not reach a dead object.
    hiding_views() { NeighbourSlot<display::ViewedParts>::install(this); }
    ~hiding_views() override { NeighbourSlot<display::ViewedParts>::install(nullptr); }
    // Compares pointers only. With hidden left null, any real entity counts as shown.
    bool is_part_shown(ENTITY* entity, IVMDrawContext*) override { return entity != hidden; }
    ENTITY* hidden = nullptr;
};

// The base template supplies the owner, its options and the object as both entity and display
// object; only the class id has to be given.
class ConstructionLine : public owned_object_test<line_owner> {
protected:
    ConstructionLine() : owned_object_test(CLSID_qvl_construction_line) {}
};

// The model segment is lifted to z = 7 while the flat one stays at z = 0, so the z of the first
// point tells which segment a view used.
TEST_F(ConstructionLine, ModelViewDrawsTheVisibleSegmentOtherViewsTheFlatOne)
{
    owner->model_start = {0, 0, 7};
    owner->model_end = {50, 0, 7};
    const auto model = draw(object.get(), model_filter().get());
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(model[0].points[0].z, 7);
    for (auto filter : {flat_filter(), bend_filter()}) {
        const auto flat = draw(object.get(), filter.get());
        ASSERT_EQ(flat.size(), 1u);
        EXPECT_EQ(flat[0].points[0].z, 0);
    }
}

// The point slider and the highlight go in; the point size and line width expected in the drawn
// primitive come out.
struct size_case {
    int point_slider;
    bool highlighted;
    double point_size;
    double line_width;
};

class ConstructionLineSizes : public ConstructionLine, public ::testing::WithParamInterface<size_case> {};

TEST_P(ConstructionLineSizes, ZeroLengthLineIsAPointOfTheReducedSize)
{
    const size_case c = GetParam();
    options.values.point_size = c.point_slider;
    // The line size and the grid width differ on purpose. The plain width is max(2, 3) + 1 = 4,
    // taken from the grid; the highlighted one is trunc(2 · 1.25) = 2, taken from the line size
    // alone.
    options.values.line_size = 2;
    options.values.grid_lines_width = 3;
    // Equal ends make the length zero, which turns the drawn primitive from a line into points.
    owner->end = owner->start;
    entity->set_Highlighted(c.highlighted);
    const auto p = draw(object.get(), flat_filter().get());
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].kind, vm_primitive_kind::points);
    // For slider 5 the plain size is trunc(3.33 + 0.5) = 3 and the highlighted one trunc(6.25) =
    // 6. Slider 7 gives trunc(4.67 + 0.5) = 5, so the half rounds to the nearest whole size.
    EXPECT_EQ(p[0].look.point_size, c.point_size);
    EXPECT_EQ(p[0].look.line_width, c.line_width);
    EXPECT_EQ(p[0].look.color, c.highlighted ? options.values.highlight : options.values.static_const_line);
}

// trunc(s·2/3 + 0.5); highlighted trunc(s·1.25) and trunc(line·1.25);
// otherwise max(line size, grid width) + 1.
INSTANTIATE_TEST_SUITE_P(Sizes, ConstructionLineSizes,
                         ::testing::Values(size_case{5, false, 3, 4}, size_case{4, false, 3, 4},
                                           size_case{1, false, 1, 4}, size_case{7, false, 5, 4},
                                           size_case{5, true, 6, 2}, size_case{8, true, 10, 2}));

TEST_F(ConstructionLine, DynamicLinesHaveTheirOwnColour)
{
    owner->dynamic = true;
    const auto p = draw(object.get(), flat_filter().get());
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].look.color, options.values.dynamic_const_line);
}

// Two separate conditions can keep the line from being drawn: the view does not show its sketch
// plane's part, or the owner's own switch is off. Each is tried with the other one satisfied.
TEST_F(ConstructionLine, NotDrawnWhereItsPlanesPartIsNotShownOrItsSwitchIsOff)
{
    hiding_views views;
    owner->plane = new owner_entity;
    views.hidden = owner->plane;
    EXPECT_TRUE(draw(object.get(), model_filter().get()).empty());
    // Shown again before the switch is tested, so the last empty draw can only come from the
    // switch.
    views.hidden = nullptr;
    EXPECT_FALSE(draw(object.get(), model_filter().get()).empty());
    owner->set_ShowDisplayObjects(false);
    EXPECT_TRUE(draw(object.get(), model_filter().get()).empty());
    // The plane was made with a plain new and belongs to no fixture, so the test ends it itself.
    owner->plane->lose();
}

// A pointer position in model units, the kind of view it is in, and whether the line is hit there.
struct hit_case {
    double x, y;
    int view_kind;
    bool hit;
};

class ConstructionLineHits : public ConstructionLine, public ::testing::WithParamInterface<hit_case> {};

TEST_P(ConstructionLineHits, NearTheSegmentOrAnEndWithinTolerance)
{
    // Ten pixels per unit, tolerance 5 pixels (half a unit).
    auto view = test_view();
    double distance = -1;
    const hit_case c = GetParam();
    EXPECT_EQ(entity->HitTest(at_model(view.get(), c.x, c.y).get(), view, c.view_kind, 5, distance), c.hit)
        << c.x << ", " << c.y;
}

// At ten pixels per unit, 0.3 off the line is 3 pixels and hits, while 0.6 is 6 and misses. Past
// the ends the distance is to the end point: 50.4 is 4 pixels beyond and hits, 60 is 100 and
// misses. The last row lies exactly on the line, so only its view kind can refuse it.
INSTANTIATE_TEST_SUITE_P(Pointer, ConstructionLineHits,
                         ::testing::Values(hit_case{25, 0.3, 3, true}, hit_case{25, 0.3, 2, true},
                                           hit_case{25, 0.6, 3, false}, hit_case{50.4, 0, 3, true},
                                           hit_case{-0.4, 0.1, 3, true}, hit_case{60, 0, 3, false},
                                           hit_case{25, 0, 5, false}));

}  // namespace
