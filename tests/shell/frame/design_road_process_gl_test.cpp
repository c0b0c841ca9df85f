// A first design through the real program, started as a process of its own
// under a real display (xvfb-run) and driven by a step file of real clicks
// and typing: a 100 x 60 x 2 plate through Sketch, the Sketch Variables
// panel closed, a 90 degree flange of 30 on its front edge, a punch of
// diameter 10 whose origin is picked on a corner marker in the 3D view, an
// R5 fillet picked near a corner in the Top view, a reference dimension, the
// flat pattern exported as DXF and GEO, undo and redo, Save As, and the
// model reopened. After each step the 3D view is looked at as a user would,
// never with "Update model" in between: the part is still drawn, the rounded
// corner is the one that was under the cursor, the flat pattern shows its
// outline and bend lines, the reopened model its reference dimension. The
// exported files are read back here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "flat_export_readback.h"
#include "design_steps.h"
#include "korvane_process.h"

namespace {

using DesignRoadProcessGl = shell_test::KorvaneProcess;
using shell_test::flange_steps;
using shell_test::plate_steps;

// Seen from above, R5 typed into the fillet panel, the back edge near the
// back right corner under the cursor: that corner is round, the view's
// background shows where it was.
constexpr const char* fillet_steps = "click Top\n"
                                     "click Fillet\n"
                                     "type radius 5\n"
                                     "click Apply\n"
                                     "hover 96 60 2\n"
                                     "pick 96 60 2\n"
                                     "expect-empty 99.5 59.5 2\n";

constexpr const char* exit_steps = "menu File > Exit\n"
                                   "click No\n";

// Still in the 3D view: the plate's top face picked where the flange does
// not hide it, the origin taken from the marker on its back right corner,
// the punch placed, then Diameter 10 and the distances -20 and -15 from the
// origin typed and applied. From above, its hole shows the background
// around its centre (the centre holds the punch's marker); the plate is
// drawn just outside it.
constexpr const char* punch_steps = "click Punch\n"
                                    "pick 85 55 2\n"
                                    "hover 90 50 2\n"
                                    "pick 100 60 2\n"
                                    "pick 80 45 2\n"
                                    "type parameter1 10\n"
                                    "type distance1 -20\n"
                                    "type distance2 -15\n"
                                    "click apply\n"
                                    "expect-drawn 0 0 0 100 60 2\n"
                                    "click Top\n"
                                    "expect-empty 80 42 2\n"
                                    "expect-empty 82.5 46 2\n"
                                    "expect-drawn 80 38 2\n"
                                    "expect-drawn 0 0 0 100 60 2\n";

// A horizontal reference dimension from the back left corner to the front
// right one, its line placed at y 75 behind the plate.
constexpr const char* dimension_steps = "click Reference dimension\n"
                                        "click Horizontal\n"
                                        "hover 5 60 2\n"
                                        "pick 5 60 2\n"
                                        "hover 100 10 2\n"
                                        "pick 100 10 2\n"
                                        "hover 50 75 2\n"
                                        "pick 50 75 2\n"
                                        "click done\n"
                                        "expect-near 25 75 2\n"
                                        "expect-drawn 0 0 0 100 60 2\n";

// The flat pattern: the plate's front set back to y 4, the flange unfolds
// in front of it, about 29.35 deep (to y -25.35). Its faces are lit, its
// outline (left side, front edge) and the bend zone's line at y 4 are
// drawn.
constexpr const char* flat_pattern_checks = "expect-lit 0 -21 0 100 55 0\n"
                                            "expect-drawn 0 30 0\n"
                                            "expect-near 50 60 0\n"
                                            "expect-near 50 4 0\n"
                                            "expect-near 50 -25.35 0\n";

// The radius of a full circle from its length.
double radius_of_circle(const flat_readback::PlaneSegment& circle) { return circle.length / (2 * std::numbers::pi); }

class DesignRoadFiles : public DesignRoadProcessGl {
protected:
    std::filesystem::path dxf_ = root_ / "out" / "flat.dxf";
    std::filesystem::path geo_ = root_ / "out" / "flat.geo";
    std::filesystem::path model_ = root_ / "out" / "plate.krv";

    // Through the file dialog of the export dialog open, then the success
    // message's OK.
    static std::string export_steps(const std::string& menu_item, const std::filesystem::path& file)
    {
        return "menu File > " + menu_item +
               "\n"
               "click Export...\n"
               "type fileNameEdit " +
               file.string() +
               "\n"
               "click Save\n"
               "click OK\n";
    }

    std::string road() const
    {
        return std::string(plate_steps) + flange_steps + punch_steps + fillet_steps +
               // The other corners are sharp.
               "expect-drawn 0.5 59.5 2\n"
               "expect-drawn 99.5 0.5 2\n"
               "expect-drawn 0 0 0 100 60 2\n" +
               dimension_steps + "click Flat Pattern\n" + flat_pattern_checks + export_steps("Export DXF...", dxf_) +
               // The DXF dialog stays open for another export.
               "click Close\n"
               "expect-lit 0 -21 0 100 55 0\n" +
               export_steps("Export GEO...", geo_) +
               "expect-lit 0 -21 0 100 55 0\n"
               "click Model\n"
               "click Top\n"
               "expect-drawn 0 0 0 100 60 2\n"
               "expect-near 25 75 2\n"
               // Undo takes the dimension away, Redo brings it back; the
               // part stays drawn, its fillet too.
               "click Undo\n"
               "expect-drawn 0 0 0 100 60 2\n"
               "expect-empty 25 75 2\n"
               "click Redo\n"
               "expect-drawn 0 0 0 100 60 2\n"
               "expect-near 25 75 2\n"
               "expect-empty 99.5 59.5 2\n"
               "menu File > Save As...\n"
               "type fileNameEdit " +
               model_.string() +
               "\n"
               "click Save\n"
               "type comment Plate\n"
               "click OK\n"
               "menu File > Close\n"
               "menu File > Open...\n"
               "type fileNameEdit " +
               model_.string() +
               "\n"
               "click Open\n"
               "expect-drawn 0 0 0 100 60 2\n"
               // Reopened: the part with its hole and fillet, and the
               // reference dimension shown.
               "click Top\n"
               "expect-drawn 0 0 0 100 60 2\n"
               "expect-empty 99.5 59.5 2\n"
               "expect-empty 80 42 2\n"
               "expect-near 25 75 2\n"
               "menu File > Exit\n";
    }
};

// The outline of a flat file: one closed contour 100 wide holding an R5
// arc, and the punch's full circle of radius 5, 20 from the right edge and
// 15 from the back one (the typed distances from the corner).
void expect_flat_contours(const std::vector<flat_readback::PlaneSegment>& segments)
{
    const std::vector<flat_readback::Contour> contours = flat_readback::chain_contours(segments, 1e-4);
    ASSERT_EQ(contours.size(), 2u);
    const flat_readback::Contour& outline = contours[0];
    EXPECT_TRUE(outline.closed);
    double low_x = 1e9, high_x = -1e9, high_y = -1e9;
    int arcs = 0;
    for (const flat_readback::PlaneSegment& s : outline.segments) {
        for (const flat_readback::PlanePoint& p : {s.start, s.end}) {
            low_x = std::min(low_x, p.x);
            high_x = std::max(high_x, p.x);
            high_y = std::max(high_y, p.y);
        }
        if (s.kind == "ARC") {
            ++arcs;
            EXPECT_NEAR(s.length, std::numbers::pi * 5.0 / 2.0, 1e-3);
        }
    }
    EXPECT_NEAR(high_x - low_x, 100.0, 1e-6);
    EXPECT_EQ(arcs, 1);
    const flat_readback::Contour& hole = contours[1];
    ASSERT_EQ(hole.segments.size(), 1u);
    const flat_readback::PlaneSegment& circle = hole.segments[0];
    EXPECT_TRUE(circle.full_circle);
    EXPECT_NEAR(radius_of_circle(circle), 5.0, 1e-6);
    EXPECT_NEAR(high_x - circle.start.x + radius_of_circle(circle), 20.0, 1e-6);
    EXPECT_NEAR(high_y - circle.start.y, 15.0, 1e-6);
}

TEST_F(DesignRoadFiles, TheWholeRoadKeepsThePartDrawnAndItsFilesHoldTheFlat)
{
    const shell_test::ProgramEnd end = run_korvane(road() + "click No\n");
    ASSERT_TRUE(end.finished) << end.errors;
    EXPECT_EQ(end.exit_code, 0) << end.errors;

    const std::string dxf = shell_test::whole_file_of(dxf_);
    ASSERT_FALSE(dxf.empty());
    expect_flat_contours(flat_readback::dxf_segments_on_layer(dxf, "KV_CONTOUR"));
    // One bend, bent up by 90 degrees, its line across the flat.
    const std::vector<flat_readback::PlaneSegment> bend_lines =
        flat_readback::dxf_segments_on_layer(dxf, "KV_BEND_LINES_UP");
    ASSERT_EQ(bend_lines.size(), 1u);
    EXPECT_NEAR(bend_lines[0].length, 100.0, 1e-6);
    EXPECT_NE(dxf.find("\r\n90\xB0 Up\r\n"), std::string::npos);

    const std::vector<std::vector<flat_readback::PlaneSegment>> geo =
        flat_readback::geo_contour_records(shell_test::whole_file_of(geo_));
    std::vector<flat_readback::PlaneSegment> geo_segments;
    for (const auto& record : geo)
        geo_segments.insert(geo_segments.end(), record.begin(), record.end());
    expect_flat_contours(geo_segments);
}

// Two documents open, the windows switched between the steps through the
// Window menu: the plate, its sketch's Close and the fillet all go to the
// document whose window is active, the other stays empty.
TEST_F(DesignRoadProcessGl, WithTwoDocumentsEveryToolActsOnTheDocumentOfTheActiveWindow)
{
    // The first document is clean until its plate; the second, left empty,
    // stays clean and is not asked about on the way out.
    const std::string steps = std::string("menu File > New\n"
                                          "menu Window > 1 Korvane1\n") +
                              plate_steps +
                              "expect-drawn 0 0 0 100 60 2\n"
                              "menu Window > 2 Korvane2\n"
                              "expect-empty 0 0 0\n"
                              "menu Window > 1 Korvane1*\n"
                              "expect-drawn 0 0 0 100 60 2\n" +
                              fillet_steps +
                              "expect-drawn 0 0 0 100 60 2\n"
                              "menu Window > 2 Korvane2\n"
                              "expect-empty 0 0 0\n"
                              "menu File > Exit\n"
                              "click No\n";
    expect_every_step_done(steps);
}

// A quick user: Close clicked in the sketch panel as soon as it shows after
// Create Sketch's OK, four times over, each in a new document: the plate is
// drawn each time.
TEST_F(DesignRoadProcessGl, CloseClickedRightAfterTheSketchsOkLeavesThePlateDrawn)
{
    const std::string quick_plate = "click Sketch\n"
                                    "click rectangle\n"
                                    "type length 100\n"
                                    "type width 60\n"
                                    "type thickness 2\n"
                                    "click OK\n"
                                    "at-once click Close\n"
                                    "expect-drawn 0 0 0 100 60 2\n";
    std::string steps = quick_plate;
    for (int again = 1; again < 4; ++again)
        steps += "menu File > New\n" + quick_plate;
    steps += "menu File > Exit\n";
    for (int document = 0; document < 4; ++document)
        steps += "click No\n";
    expect_every_step_done(steps);
}

// The panels shown in turn through their tools, as a user goes from one to
// the next: the sketch's, the flange's dialog, the fillet's, the chamfer's
// and the punch's, then the fillet's again. The main window keeps the size
// it started with after each (it grew by the panels' heights).
TEST_F(DesignRoadProcessGl, ShowingThePanelsThroughTheirToolsKeepsTheWindowsHeight)
{
    const std::string steps = std::string("note-window-size\n") + plate_steps + "expect-window-size\n" + flange_steps +
                              "expect-window-size\n"
                              "click Fillet\n"
                              "type radius 5\n"
                              "click Apply\n"
                              "expect-window-size\n"
                              "click Chamfer\n"
                              "expect-window-size\n"
                              "click Punch\n"
                              "pick 85 55 2\n"
                              "expect-window-size\n"
                              "click Fillet\n"
                              "expect-window-size\n"
                              "expect-drawn 0 0 0 100 60 2\n" +
                              exit_steps;
    expect_every_step_done(steps);
}

// The sketch's OK of the plate, then the step that ends the sketch panel
// at once.
std::string plate_ended_by(const std::string& ending)
{
    return "click Sketch\n"
           "click rectangle\n"
           "type length 100\n"
           "type width 60\n"
           "type thickness 2\n"
           "click OK\n"
           "at-once " +
           ending +
           "\n"
           "expect-drawn 0 0 0 100 60 2\n";
}

// In the 3D view as it stands: a punch on the plate's top face, its origin
// on the back right corner's marker, placed by a click, then the ending at
// once; the plate is drawn, the hole shows the background.
std::string punch_ended_by(const std::string& ending)
{
    return "click Punch\n"
           "pick 50 30 2\n"
           "hover 90 50 2\n"
           "pick 100 60 2\n"
           "pick 40 30 2\n"
           "at-once " +
           ending +
           "\n"
           "expect-drawn 0 0 0 100 60 2\n";
}

// From above, an R5 fillet on the back right corner, then the ending at
// once: the corner is round and the rest drawn.
std::string fillet_ended_by(const std::string& ending)
{
    return "click Top\n"
           "click Fillet\n"
           "type radius 5\n"
           "click Apply\n"
           "hover 96 60 2\n"
           "pick 96 60 2\n"
           "at-once " +
           ending +
           "\n"
           "expect-drawn 0 0 0 100 60 2\n"
           "expect-empty 99.5 59.5 2\n";
}

// A quick user ends each tool the moment it has done its work, in every way
// there is: the panel's Close, Escape, the panel's own close button, the
// next tool clicked at once; in a second document, and with a flat pattern
// window open beside the model. The part is drawn after each, never with
// "Update model" in between.
TEST_F(DesignRoadProcessGl, ToolsEndedAtOnceInEveryWayLeaveThePartDrawn)
{
    std::string steps = plate_ended_by("key Escape") + punch_ended_by("key Escape") + fillet_ended_by("key Escape");
    steps += "menu File > New\n" + plate_ended_by("click qt_dockwidget_closebutton") + punch_ended_by("click Chamfer") +
             fillet_ended_by("click Punch");
    // A flat pattern window on the document beside the model's, both
    // maximized as new views open, then back to the model's window and to
    // the first document's.
    steps += "menu File > New\n" + plate_ended_by("click Close") +
             "menu Window > New Window\n"
             "click Flat Pattern\n"
             "menu Window > 3 Korvane3:1*\n" +
             punch_ended_by("key Escape") + fillet_ended_by("key Escape") +
             "menu Window > 1 Korvane1*\n"
             "expect-drawn 0 0 0 100 60 2\n"
             "menu File > Exit\n";
    for (int document = 0; document < 3; ++document)
        steps += "click No\n";
    expect_every_step_done(steps);
}

// After the flange, in each ISO view, a punch's face is picked on the
// plate at (50, 40), behind the middle where the 28 high flange on the
// front edge hides no view's line of sight, its origin on the back right
// corner's marker and the punch placed there: seen from above, the hole is
// in the plate, where the cursor was. (Where the flange stands in front of
// a point, the flange's face is what lies under the cursor there.)
TEST_F(DesignRoadProcessGl, InEachIsoViewAPickAtThePlatesMiddleLandsOnThePlate)
{
    std::string steps;
    for (const char* view : {"ISO Left", "ISO Right", "ISO Right Back", "ISO Left Back"})
        steps += std::string(steps.empty() ? "" : "menu File > New\n") + plate_steps + flange_steps + "click " + view +
                 "\n"
                 "click Punch\n"
                 "type parameter1 10\n"
                 "pick 50 40 2\n"
                 "hover 90 50 2\n"
                 "pick 100 60 2\n"
                 "pick 50 40 2\n"
                 "key Escape\n"
                 "click Top\n"
                 "expect-empty 50 37 2\n"
                 "expect-drawn 50 34 2\n";
    steps += "menu File > Exit\n";
    for (int document = 0; document < 4; ++document)
        steps += "click No\n";
    expect_every_step_done(steps);
}

// The punch panel before an origin is picked: the distances typed and
// Apply place nothing, and each tells the user in the status bar what is
// missing (the pointer's snap shown there in between). The origin picked,
// a click places the punch and the distances then move it: from above, the
// hole is 20 and 15 from the back right corner.
TEST_F(DesignRoadProcessGl, ThePunchPanelAsksForTheOriginBeforeOneIsPicked)
{
    const std::string steps = std::string(plate_steps) +
                              "click Punch\n"
                              "pick 50 30 2\n"
                              "expect-status Grid\n"
                              "type distance1 -20\n"
                              "expect-status Select Origin\n"
                              "hover 30 30 2\n"
                              "expect-status Grid\n"
                              "click apply\n"
                              "expect-status Select Origin\n"
                              "hover 90 50 2\n"
                              "pick 100 60 2\n"
                              "pick 40 30 2\n"
                              "type parameter1 10\n"
                              "type distance1 -20\n"
                              "type distance2 -15\n"
                              "click apply\n"
                              "key Escape\n"
                              "click Top\n"
                              "expect-empty 80 42 2\n"
                              "expect-drawn 80 38 2\n"
                              "expect-drawn 40 30 2\n" +
                              exit_steps;
    expect_every_step_done(steps);
}

// Two documents open, the windows switched through the Window menu before
// each tool: the punch clicked right after the sketch panel's Close, the
// flange and the reference dimension all act on the document whose window
// is active (the punch's button once brought the other, empty one to the
// front); the other stays empty.
TEST_F(DesignRoadProcessGl, WithTwoDocumentsThePunchFlangeAndDimensionActOnTheActiveWindowsDocument)
{
    const std::string to_first = "menu Window > 1 Korvane1*\n";
    const std::string other_stays_empty = "menu Window > 2 Korvane2\n"
                                          "expect-empty 0 0 0\n";
    // Clean until its plate; the empty second document is never asked about.
    const std::string steps = std::string("menu File > New\n"
                                          "menu Window > 1 Korvane1\n") +
                              plate_steps +
                              "click Punch\n"
                              "expect-drawn 0 0 0 100 60 2\n" +
                              other_stays_empty + to_first +
                              "click Punch\n"
                              "pick 85 55 2\n"
                              "hover 90 50 2\n"
                              "pick 100 60 2\n"
                              "pick 80 45 2\n"
                              "key Escape\n" +
                              other_stays_empty + to_first + flange_steps + other_stays_empty + to_first +
                              "click Top\n" + dimension_steps + "expect-drawn 50 24 2\n" + other_stays_empty +
                              to_first +
                              "click Top\n"
                              "expect-near 25 75 2\n"
                              "expect-drawn 0 0 0 100 60 2\n"
                              "menu File > Exit\n"
                              "click No\n";
    expect_every_step_done(steps);
}

// Three documents, their windows cascaded: each keeps a third of the area's
// width and height or more (they shrank to bare title bars).
TEST_F(DesignRoadProcessGl, CascadeLeavesEveryWindowAThirdOfTheArea)
{
    const std::string steps = std::string(plate_steps) +
                              "menu File > New\n"
                              "menu File > New\n"
                              "menu Window > Cascade\n"
                              "expect-windows-a-third\n"
                              "menu Window > 1 Korvane1*\n"
                              "expect-windows-a-third\n"
                              "expect-drawn 0 0 0 100 60 2\n" +
                              exit_steps;
    expect_every_step_done(steps);
}

}  // namespace
