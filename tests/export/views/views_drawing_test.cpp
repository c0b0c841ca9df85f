// Composing the views drawing: the numbers read from the dialog, the places
// of the views, and a drawing of a real block read back.

#include "export/views/views_drawing.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/hlr/ihl_segment.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

#include "views_test_text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace export_views;
namespace fs = std::filesystem;
using views_test::entity_numbers;
using views_test::read_bytes;

// Checks the drawing in three steps: the layout arithmetic on made-up boxes, the reading of the
// scale and spacing texts, and whole drawings composed from solid bodies, written to the temporary
// folder and read back by group code. Cells are indexed row by row in a grid of three columns,
// with the base view at 4, so 3 and 5 stand beside it and 1 and 7 above and below. A test that
// makes bodies initializes the hidden-line interface first, and loses its bodies and terminates
// the interface at the end.
HiddenLineBox box(double w, double h) { return HiddenLineBox{0, 0, w, h}; }

TEST(ViewsDrawing, ViewsArePlacedAroundTheBaseView)
{
    std::array<HiddenLineBox, layout_cells> boxes;
    boxes[4] = box(100, 60);
    boxes[3] = box(40, 60);
    boxes[5] = box(30, 60);
    boxes[1] = box(100, 20);
    boxes[2] = box(25, 25);
    boxes[7] = box(100, 15);
    boxes[6] = box(10, 12);
    const std::array<Offset, layout_cells> at = view_offsets(boxes, 50);
    // Offsets are lower left corners relative to the base view's. The right view starts at 100 +
    // 50; the left one must end 50 before 0, so its own width counts: -(40 + 50) = -90. Above is
    // 60 + 50, below is -(15 + 50).
    EXPECT_DOUBLE_EQ(at[5].x, 150);
    EXPECT_DOUBLE_EQ(at[5].y, 0);
    EXPECT_DOUBLE_EQ(at[3].x, -90);
    EXPECT_DOUBLE_EQ(at[1].x, 0);
    EXPECT_DOUBLE_EQ(at[1].y, 110);
    // Diagonal views stand 0.707 times the spacing away in x and in y: 100 + 35.35 and 60 + 35.35.
    // The tolerance is tight enough to tell this factor from the exact root, which would give
    // 35.3553.
    EXPECT_NEAR(at[2].x, 135.35, 1e-9);
    EXPECT_NEAR(at[2].y, 95.35, 1e-9);
    EXPECT_DOUBLE_EQ(at[7].y, -65);
    EXPECT_NEAR(at[6].x, -45.35, 1e-9);
    EXPECT_NEAR(at[6].y, -47.35, 1e-9);
    EXPECT_DOUBLE_EQ(at[4].x, 0);
    EXPECT_DOUBLE_EQ(at[4].y, 0);
}

TEST(ViewsDrawing, AnEmptyViewMeasuresNothing)
{
    std::array<HiddenLineBox, layout_cells> boxes;  // all empty: 1e300 .. -1e300
    boxes[4] = box(100, 60);
    // The low side of an unset box lies above its high side; a plain difference would be hugely
    // negative and throw the neighbours far off.
    EXPECT_EQ(boxes[3].width(), 0.0);
    const std::array<Offset, layout_cells> at = view_offsets(boxes, 50);
    // With no width of its own the view is placed by the spacing alone: -(0 + 50).
    EXPECT_DOUBLE_EQ(at[3].x, -50);
    EXPECT_DOUBLE_EQ(at[7].y, -50);
    // The flat pattern: right of the base view when the right column is empty.
    EXPECT_DOUBLE_EQ(flat_pattern_x(boxes, 50), 150);
    boxes[8] = box(30, 10);
    // A view in the lower right cell is enough to fill the right column: 100 + 50 + 30 + 50 = 230.
    EXPECT_DOUBLE_EQ(flat_pattern_x(boxes, 50), 230);
    // An empty base view places the others as if it were a point.
    boxes[4] = HiddenLineBox{};
    EXPECT_DOUBLE_EQ(view_offsets(boxes, 50)[5].x, 50);
}

TEST(ViewsDrawing, ScaleAndSpacingTexts)
{
    struct Case {
        const char *from, *to, *spacing;
        bool accepted;
        double scale;
    };
    // The scale is from divided by to, so 1 and 50 give 0.02. A to of 0 or 0.001 is accepted but
    // gives scale 1, not a division by zero or 2000. A comma is read as a decimal point and a
    // spacing of 0 is allowed, while a from that is not positive, a negative spacing and text that
    // is no number are refused.
    const Case cases[] = {
        {"1", "50", "50", true, 0.02}, {"1", "0", "50", true, 1.0}, {"2", "0.001", "0", true, 1.0},
        {"1,5", "1", "10", true, 1.5}, {"1", "x", "50", false, 0},  {"1", "2", "abc", false, 0},
        {"0", "1", "50", false, 0},    {"-2", "1", "50", false, 0}, {"1", "1", "-5", false, 0},
        {"", "1", "50", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ":" + c.to + " spacing " + c.spacing);
        std::string message;
        const std::optional<ViewsNumbers> numbers = read_views_numbers(c.from, c.to, c.spacing, message);
        // This must stop the test on a mismatch, because the accepted branch reads through the
        // optional.
        ASSERT_EQ(numbers.has_value(), c.accepted);
        if (c.accepted)
            EXPECT_DOUBLE_EQ(numbers->scale, c.scale);
        else
            EXPECT_FALSE(message.empty());
    }
}

TEST(ViewsDrawing, NoBaseAxisViewWritesNothing)
{
    ViewsDrawingRequest request;
    // The base cell is filled here, but icon 7 does not make it a base view; the composed drawings
    // below use icon 2.
    request.cells[4].icon = 7;
    request.file_name = (fs::temp_directory_path() / "views_no_base.dxf").string();
    const ViewsDrawingResult result = compose_views_drawing(request);
    EXPECT_FALSE(result.result.ok());
    EXPECT_NE(result.result.message().find("Base View not set."), std::string::npos);
    EXPECT_FALSE(fs::exists(request.file_name));
}

TEST(ViewsDrawing, TopViewOfABlockStartsAtTheOriginAndLeavesNoEntities)
{
    ASSERT_TRUE(api_initialize_interactive_hidden_line().ok());
    // Counted after initializing and compared again before terminating, so entities the interface
    // itself might keep would stand in both counts.
    const int live_before = live_entity_count();
    BODY* block = nullptr;
    // The block is centred on the origin, so a drawing that starts at 0 shows that the view was
    // moved there.
    ASSERT_TRUE(api_solid_block(SPAposition(-50, -30, 0), SPAposition(50, 30, 10), block).ok());
    ENTITY_LIST bodies;
    bodies.add(block);

    ViewsDrawingRequest request;
    request.cells[4] = {2, SPAunit_vector(0, 0, 1), SPAunit_vector(0, 1, 0)};
    request.cells[5] = {1, SPAunit_vector(1, 0, 0), SPAunit_vector(0, 0, 1)};
    request.bodies = &bodies;
    request.scale = 0.5;
    request.spacing = 20;
    request.file_name = (fs::temp_directory_path() / "views_block.dxf").string();
    const ViewsDrawingResult result = compose_views_drawing(request);
    ASSERT_TRUE(result.result.ok()) << result.result.message();
    EXPECT_TRUE(result.failed_views.empty());

    const std::string text = read_bytes(request.file_name);
    // Groups 10 and 20 hold a line's start and 11 and 21 its end. Both are collected because the
    // outermost point may be at either end.
    std::vector<double> xs = entity_numbers(text, " 10"), ys = entity_numbers(text, " 20");
    const std::vector<double> x2 = entity_numbers(text, " 11"), y2 = entity_numbers(text, " 21");
    xs.insert(xs.end(), x2.begin(), x2.end());
    ys.insert(ys.end(), y2.begin(), y2.end());
    ASSERT_FALSE(xs.empty());
    // Top view 50 x 30 at the origin; the side view (30 wide, 5 high) at x =
    // 50 + 20.
    EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), 0, 1e-6);
    EXPECT_NEAR(*std::min_element(ys.begin(), ys.end()), 0, 1e-6);
    // Scaled widths with the unscaled spacing between them: 100 * 0.5 + 20 + 60 * 0.5 = 100.
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 100, 1e-6);
    EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), 30, 1e-6);
    // Searching for the name together with the group 10 that follows it finds a hidden entity, but
    // not the name standing elsewhere, as in a line type table.
    EXPECT_EQ(text.find("HIDDEN\r\n 10"), std::string::npos);
    block->lose();
    EXPECT_EQ(live_entity_count(), live_before);
    fs::remove(request.file_name);
    api_terminate_interactive_hidden_line();
}

}  // namespace

namespace {

TEST(ViewsDrawing, AViewWhoseHiddenLinesFailIsNamedAndNothingIsWritten)
{
    ASSERT_TRUE(api_initialize_interactive_hidden_line().ok());
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 10, 10), block).ok());
    ENTITY_LIST bodies;
    bodies.add(block);
    ViewsDrawingRequest request;
    // The base view is valid, so the failure can only come from the other cell.
    request.cells[4] = {2, SPAunit_vector(0, 0, 1), SPAunit_vector(0, 1, 0)};
    request.cells[7] = {4, SPAunit_vector(), SPAunit_vector(0, 0, 1)};  // an eye at the target
    request.bodies = &bodies;
    request.file_name = (fs::temp_directory_path() / "views_failed.dxf").string();
    const ViewsDrawingResult result = compose_views_drawing(request);
    EXPECT_FALSE(result.result.ok());
    EXPECT_EQ(result.failed_views, std::vector<int>{7});
    // The list of failed views holds the cell index 7, while the message counts from one and says
    // 8.
    EXPECT_NE(result.result.message().find("view 8"), std::string::npos) << result.result.message();
    // One failed view stops the whole drawing, although the base view could have been drawn.
    EXPECT_FALSE(fs::exists(request.file_name));
    block->lose();
    api_terminate_interactive_hidden_line();
}

}  // namespace

namespace {

// A plate 100 x 100 x 2 with a hole of diameter 20 in its middle, seen from
// above: the hole's chords come back as one circle of the hole's size.
TEST(ViewsDrawing, TheHoleOfAPlateBecomesACircle)
{
    ASSERT_TRUE(api_initialize_interactive_hidden_line().ok());
    BODY* plate = nullptr;
    BODY* pin = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(100, 100, 2), plate).ok());
    // The pin reaches from -1 to 3, past both faces of the plate at 0 and 2, so no faces coincide
    // in the subtraction.
    ASSERT_TRUE(
        api_solid_cylinder_cone(SPAposition(50, 50, -1), SPAposition(50, 50, 3), 10, 10, 10, nullptr, pin).ok());
    // The first body is the tool and is used up; the result stays in plate, which is why only
    // plate is lost at the end.
    ASSERT_TRUE(api_subtract(pin, plate).ok());
    ENTITY_LIST bodies;
    bodies.add(plate);
    ViewsDrawingRequest request;
    request.cells[4] = {2, SPAunit_vector(0, 0, 1), SPAunit_vector(0, 1, 0)};
    request.bodies = &bodies;
    request.file_name = (fs::temp_directory_path() / "views_plate_hole.dxf").string();
    ASSERT_TRUE(compose_views_drawing(request).result.ok());
    const std::string text = read_bytes(request.file_name);
    EXPECT_NE(text.find("CIRCLE\r\n"), std::string::npos);
    EXPECT_EQ(text.find("ARC\r\n"), std::string::npos);
    // Group 40 is the radius. No scale was set in the request, so it must come back as the
    // modelled 10.
    const std::vector<double> radii = entity_numbers(text, " 40");
    ASSERT_FALSE(radii.empty());
    for (double r : radii)
        EXPECT_NEAR(r, 10, 1e-6);
    plate->lose();
    fs::remove(request.file_name);
    api_terminate_interactive_hidden_line();
}

}  // namespace

namespace {

// With the right column empty the flat pattern starts at W + S, its lower
// left corner on the drawing's x axis.
TEST(ViewsDrawing, TheFlatPatternStandsRightOfTheBaseView)
{
    ASSERT_TRUE(api_initialize_interactive_hidden_line().ok());
    BODY* part = nullptr;
    BODY* pattern = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(100, 60, 5), part).ok());
    // The pattern is 20 x 10 with its corner at (-7, 3), so it lands in the right place only if
    // that corner is subtracted.
    ASSERT_TRUE(api_solid_block(SPAposition(-7, 3, 0), SPAposition(13, 13, 1), pattern).ok());
    ENTITY_LIST bodies, patterns;
    bodies.add(part);
    patterns.add(pattern);
    ViewsDrawingRequest request;
    request.cells[4] = {2, SPAunit_vector(0, 0, 1), SPAunit_vector(0, 1, 0)};
    request.bodies = &bodies;
    request.flat_pattern_bodies = &patterns;
    request.spacing = 50;
    request.file_name = (fs::temp_directory_path() / "views_flat_pattern.dxf").string();
    ASSERT_TRUE(compose_views_drawing(request).result.ok());
    const std::string text = read_bytes(request.file_name);
    // The two lists are read side by side below: index i has to be the x and y of the same point.
    std::vector<double> xs = entity_numbers(text, " 10"), ys = entity_numbers(text, " 20");
    std::vector<double> pattern_ys;
    double pattern_min_x = 1e300, pattern_max_x = -1e300;
    // The base view ends at 100 and the pattern starts at 150, so 120 separates their points.
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (xs[i] > 120) {
            pattern_min_x = std::min(pattern_min_x, xs[i]);
            pattern_max_x = std::max(pattern_max_x, xs[i]);
            pattern_ys.push_back(ys[i]);
        }
    EXPECT_NEAR(pattern_min_x, 150, 1e-6);
    // 100 + 50 for the start and 20 for the pattern's width, from -7 to 13.
    EXPECT_NEAR(pattern_max_x, 170, 1e-6);
    ASSERT_FALSE(pattern_ys.empty());
    EXPECT_NEAR(*std::min_element(pattern_ys.begin(), pattern_ys.end()), 0, 1e-6);
    EXPECT_NEAR(*std::max_element(pattern_ys.begin(), pattern_ys.end()), 10, 1e-6);
    part->lose();
    pattern->lose();
    fs::remove(request.file_name);
    api_terminate_interactive_hidden_line();
}

}  // namespace
