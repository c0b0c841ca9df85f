// Under a real display (xvfb-run): the flat pattern window draws the flat of
// a plate in the flat-pattern surface colour from the top and from every ISO
// view alike; a highlight that only a face turned straight to the viewer
// caught left it black in the ISO views.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "event_waits.h"
#include "options/options_holder.h"
#include "plate_window_gl.h"
#include "shell/view/view_kinds.h"

namespace {

struct LookRow {
    const char* name;
    int preset;
};

void PrintTo(const LookRow& row, std::ostream* os) { *os << row.name; }

class FlatPatternLookGl : public shell_test::PlateWindowGl, public ::testing::WithParamInterface<LookRow> {};

TEST_P(FlatPatternLookGl, TheFlatWearsTheSurfaceColourFromTheView)
{
    ASSERT_TRUE(COptionsHolder::HasGeneral());
    const options::RgbColor surface = options::unpack_color(COptionsHolder::GetGeneral().GetColorPatternSpecular());
    view_->SetDisplayType(shell::view_flat_pattern);
    view_->ApplyPreset(GetParam().preset);
    view_->ZoomExtentsImmediate(true);
    test_support::settle_events();

    // The plate fills the middle of the window whatever the view.
    const QImage picture = view_->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    EXPECT_NEAR(middle.redF(), surface.red, 2.0 / 255);
    EXPECT_NEAR(middle.greenF(), surface.green, 2.0 / 255);
    EXPECT_NEAR(middle.blueF(), surface.blue, 2.0 / 255);
    app_.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Views, FlatPatternLookGl,
                         ::testing::Values(LookRow{"top", 1}, LookRow{"iso_left", 7}, LookRow{"iso_right", 8},
                                           LookRow{"iso_left_back", 9}, LookRow{"iso_right_back", 10}),
                         [](const ::testing::TestParamInfo<LookRow>& info) { return std::string(info.param.name); });

}  // namespace
