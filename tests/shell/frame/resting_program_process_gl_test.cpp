// The program rests when the user rests. The real program, started as a
// process of its own under a real display (xvfb-run) and driven by a step
// file of clicks and typing: a 100 x 60 x 2 plate through Sketch and a
// flange of 30 on its front edge, then the pointer moved off the main
// window. For the next 5 s no window draws a frame, nothing paints and no
// timer fires (a focused field's blinking caret aside); every window shows
// what it holds. One move over the part draws a few frames and stops; a
// drag across it draws at most one frame per mouse event; Top, then ISO
// Right, draws the ten steps of the turn and stops. The same with two
// documents tiled, with the flange's panel docked, with the Flat Pattern
// window open, with the flange tool waiting for its pick, and with a second
// window of the document showing the flange tool's preview.
//
// The step file's expect-idle and drag (src/shell/frame/ui_step_script.h)
// count the frames every view draws (vm_view::frames_drawn) and the timer
// and paint events of the whole program; no step measures a duration. The
// processor time spent resting is printed, not judged (bench/shell).

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "design_steps.h"
#include "korvane_process.h"

namespace {

using RestingProgramProcessGl = shell_test::KorvaneProcess;

// Resting, one move over the plate, a drag across it, Top then ISO Right
// (ten steps at the shipped view speed; an eleventh frame may follow the
// button's own click).
constexpr const char* resting_checks = "pointer-away\n"
                                       "expect-idle 5000\n"
                                       "hover 50 30 2\n"
                                       "expect-idle 2000 0 3\n"
                                       "drag 30 40 2 70 40 2 8\n"
                                       "expect-idle 2000\n"
                                       "click Top\n"
                                       "expect-idle 2000\n"
                                       "click ISO Right\n"
                                       "expect-idle 2000 10 12\n"
                                       "pointer-away\n"
                                       "expect-idle 2000\n";

struct RestingRoad {
    const char* name;
    // What the user does after the plate and flange, before resting.
    const char* setting;
    // What follows the checks, before the program is left.
    const char* afterwards;
    // One "No" for each modified document at Exit.
    int modified_documents;
};

const std::vector<RestingRoad> resting_roads = {
    {"one document", "", "", 1},
    {"two documents tiled",
     "menu File > New\n"
     "click Sketch\n"
     "click rectangle\n"
     "type length 100\n"
     "type width 60\n"
     "type thickness 2\n"
     "click OK\n"
     "click Close\n"
     "menu Window > Tile Horizontal\n",
     "", 2},
    // A click on the flange: its panel docks, its handles show in the view.
    {"a panel docked", "pick 50 1 15\n", "", 1},
    // A window per part's flat pattern beside the model's; undo and redo of
    // the flange change what both show.
    {"the Flat Pattern window open", "menu Window > Automatic Setup\n",
     "click Undo\n"
     "expect-idle 2000\n"
     "click Redo\n"
     "expect-idle 2000\n",
     1},
    {"a tool active", "click Flange\n", "", 1},
    // The flange tool's preview on the back edge, in both windows of the
    // document, and again after its length is typed.
    {"a second window of the document",
     "menu Window > New Window\n"
     "menu Window > Tile Horizontal\n"
     "click Flange\n"
     "hover 50 60 2\n"
     "pick 50 60 2\n"
     "expect-idle 2000\n"
     "type edit1853 40\n"
     "expect-idle 2000\n",
     "", 1},
};

// The road by its name in the test's messages.
void PrintTo(const RestingRoad& road, std::ostream* out) { *out << road.name; }

std::string steps_of(const RestingRoad& road)
{
    std::string steps = std::string(shell_test::plate_steps) + shell_test::flange_steps + road.setting +
                        resting_checks + road.afterwards;
    steps += "menu File > Exit\n";
    for (int document = 0; document < road.modified_documents; ++document)
        steps += "click No\n";
    return steps;
}

class RestingRoads : public RestingProgramProcessGl, public ::testing::WithParamInterface<RestingRoad> {};

TEST_P(RestingRoads, NothingIsDrawnWhileTheUserRestsAndEachActionDrawsWhatItChanged)
{
    expect_every_step_done(steps_of(GetParam()));
}

std::string road_test_name(const ::testing::TestParamInfo<RestingRoad>& info)
{
    std::string name;
    bool upper = true;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (*c == ' ') {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Roads, RestingRoads, ::testing::ValuesIn(resting_roads), road_test_name);

}  // namespace
