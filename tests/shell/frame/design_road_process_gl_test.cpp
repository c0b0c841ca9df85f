// A first design through the real program, started as a process of its own
// under a real display (xvfb-run) and driven by a step file of real clicks
// and typing: a 100 x 60 x 2 plate through Sketch, the Sketch Variables
// panel closed, an R5 fillet picked near a corner in the Top view, the flat
// pattern. After each step the 3D view is looked at as a user would, never
// with "Update model" in between: the part is still drawn, and the rounded
// corner is the one that was under the cursor.

#include <gtest/gtest.h>

#include <string>

#include "korvane_process.h"

namespace {

using DesignRoadProcessGl = shell_test::KorvaneProcess;

// Sketch > Rectangle 100 x 60, thickness 2: the plate's corner at the origin,
// its top face at z 2, drawn while the sketch runs. Close ends the sketch.
constexpr const char* plate_steps = "click Sketch\n"
                                    "click rectangle\n"
                                    "type length 100\n"
                                    "type width 60\n"
                                    "type thickness 2\n"
                                    "click OK\n"
                                    "expect-drawn 0 0 0 100 60 2\n"
                                    "click Close\n";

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

TEST_F(DesignRoadProcessGl, ThePlateStaysDrawnAfterTheSketchPanelsCloseAndTheFilletRoundsTheCornerUnderTheCursor)
{
    const std::string steps = std::string(plate_steps) + "expect-drawn 0 0 0 100 60 2\n" + fillet_steps +
                              // The other three corners are sharp.
                              "expect-drawn 0.5 0.5 2\n"
                              "expect-drawn 99.5 0.5 2\n"
                              "expect-drawn 0.5 59.5 2\n"
                              "expect-drawn 0 0 0 100 60 2\n"
                              // The flat pattern: its faces lit in the surface
                              // colour, not black; its outline drawn.
                              "click Flat Pattern\n"
                              "expect-lit 0 0 0 100 60 0\n"
                              "expect-drawn 50 0 0\n"
                              "expect-drawn 0 30 0\n" +
                              exit_steps;
    const shell_test::ProgramEnd end = run_korvane(steps);
    ASSERT_TRUE(end.finished) << end.errors;
    EXPECT_EQ(end.exit_code, 0) << end.errors;
}

// Two documents open, the windows switched between the steps through the
// Window menu: the plate, its sketch's Close and the fillet all go to the
// document whose window is active, the other stays empty.
TEST_F(DesignRoadProcessGl, WithTwoDocumentsEveryToolActsOnTheDocumentOfTheActiveWindow)
{
    const std::string steps = std::string("menu File > New\n"
                                          "menu Window > 1 Korvane1\n") +
                              plate_steps +
                              "expect-drawn 0 0 0 100 60 2\n"
                              "menu Window > 2 Korvane2\n"
                              "expect-empty 0 0 0\n"
                              "menu Window > 1 Korvane1\n"
                              "expect-drawn 0 0 0 100 60 2\n" +
                              fillet_steps +
                              "expect-drawn 0 0 0 100 60 2\n"
                              "menu Window > 2 Korvane2\n"
                              "expect-empty 0 0 0\n"
                              // Both documents asked about on the way out.
                              "menu File > Exit\n"
                              "click No\n"
                              "click No\n";
    const shell_test::ProgramEnd end = run_korvane(steps);
    ASSERT_TRUE(end.finished) << end.errors;
    EXPECT_EQ(end.exit_code, 0) << end.errors;
}

}  // namespace
