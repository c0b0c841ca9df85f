// Under a real display (xvfb-run), with mouse and key events sent to the
// program's window as the user sends them: on the 100 x 60 x 2 plate (inner
// radius 2), the flange tool's clicks make a tray, align "Outside" (set-back
// D = 4) and length 30 throughout: the top flange over its whole edge
// (relief "None"), then the left one stopping 5 short of the top-left
// corner with a rectangular relief of gap 2 and depth 3 typed into the
// dialog ("2 Distances"), then the bottom and the right ones over their
// whole edges (relief "None").
//
// The left relief's slot (3 to 5 below the top edge, 7 deep) leaves the
// plate's top-left corner whole, so the top bend keeps its edge from x = 0
// (to 96, where the right relief takes its corner); the bottom flange is
// built on the edge the left relief left, from (4, 0), and takes the left
// bend's lower end. The flat pattern exported through the flat pattern
// window's Export DXF (File menu, the dialog's Export button, the file
// named) holds one closed outline: the plate
//   (0, 56) (96, 56) (96, 4) (4, 4) (4, 51) (7, 51) (7, 53) (0, 53)
// with each flange's bend zone (as wide as the bend allowance b = (k t / 2
// + r) pi / 2 of the part's k factor) and its flat 26 beyond, unfolded
// outwards along its bend: the top one over x in [0, 96], the left one over
// y in [4, 51], the bottom one over x in [4, 96], the right one over y in
// [4, 56]. The part's volume is the closed form of the same: the plate's
// area times t, and for each flange its bend's length times a quarter
// annulus of radii 2 and 4 and a wall 26 x 2.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/create_flange/create_flange_settings_dialog.h"
#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "features/flange_bend_feature.h"
#include "flange_dialog_gl.h"
#include "flange_tray_window_gl.h"
#include "flat_export_readback.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "slotted_tray_closed_form.h"
#include "unique_temp_folder.h"

namespace {

using shell_test::features_of;
using namespace shell_test::flange_tray_window;

constexpr double short_of_corner = 5.0;

class FlangeCornerGl : public FlangeTrayWindowGl {};

TEST_F(FlangeCornerGl, ALeftFlangeShortOfTheCornerLeavesTheTopWholeAndTheTrayUnfoldsToItsClosedForm)
{
    services::ScopedMessageRecorder messages;
    ASSERT_NO_FATAL_FAILURE(make_slotted_tray(short_of_corner));
    EXPECT_EQ(messages->message_box_count(), 0u);

    const shell_test::SlottedTray tray;
    ASSERT_NO_FATAL_FAILURE(expect_bend_runs(tray.bend_runs()));
    EXPECT_NEAR(tray_volume(), tray.volume(), 1e-6);

    // The flat pattern's outline, unfolded with the part's k factor.
    double k = 0.0;
    ASSERT_TRUE(part()->get_KFactor(90.0, radius, k, nullptr));
    const std::vector<flat_readback::PlanePoint> expected = tray.flat_outline(k);
    const double perimeter = shell_test::SlottedTray::perimeter(expected);

    ASSERT_NO_FATAL_FAILURE(expect_one_outline(exported_dxf(), perimeter, expected));
    app_.ExitInstance();
}

}  // namespace
