// Under a real display (xvfb-run), with mouse events sent to the 3D window
// as the user's mouse sends them: the flange tool's click on the plate's
// front thickness strip (y = 0), relief "None", align "Outside" and the
// sketch origin in the middle, then Apply. The model then holds a relief of
// the "None" kind along the whole edge (two distances of 0, flush with both
// ends), which sets the plate's front back by r + t, so that the flange's
// outer face stands where the picked edge was (y = 0); the flange's
// rectangle is anchored on the middle of the picked edge's projection.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <vector>

#include "dialogs/create_flange/create_flange_settings_dialog.h"
#include "flange_dialog_gl.h"
#include "event_waits.h"
#include "features/flange_bend_feature.h"
#include "features/relief_feature.h"
#include "features/relief_profile.h"
#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/vm/view/view.h"
#include "plate_window_gl.h"
#include "sketch/construction_line.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"
#include "tools/tool_manager.h"

namespace {

using shell_test::features_of;

class NoneReliefFlangeGl : public shell_test::PlateWindowGl {};

TEST_F(NoneReliefFlangeGl, AClickOnTheThicknessStripMakesAFlangeAlignedByANoneRelief)
{
    look_at_the_front_close();
    vm_qvl_tool_manager& tools = view_->tool_manager();
    tools.ActivateTool(tool_flange, true);
    click(on_screen({50.0, 25.0, 1.0}));

    dialogs::CDialogCreateFlangeSettings* dialog = shell_test::flange_settings_dialog();
    ASSERT_NE(dialog, nullptr);
    auto* relief = dialog->findChild<QComboBox*>("combo1867");
    auto* align = dialog->findChild<QComboBox*>("combo1863");
    auto* middle = dialog->findChild<QRadioButton*>("radio1932");
    auto* apply = dialog->findChild<QPushButton*>("button1576");
    ASSERT_NE(relief, nullptr);
    ASSERT_NE(middle, nullptr);
    ASSERT_NE(apply, nullptr);
    relief->setCurrentIndex(2);  // "None"
    if (align != nullptr)
        align->setCurrentIndex(0);  // "Outside"
    middle->click();
    test_support::settle_events();
    ASSERT_TRUE(apply->isEnabled());
    apply->click();
    test_support::settle_events();
    tools.ActivateTool(tool_none, true);
    test_support::settle_events();

    smpart* part = view_->document().root()->get_FirstSMPart();
    ASSERT_NE(part, nullptr);
    const double r = part->get_InnerRadius(), t = part->get_Thickness();
    const std::vector<relief_feature*> reliefs = features_of<relief_feature>(part);
    ASSERT_EQ(reliefs.size(), 1u);
    const relief_feature* none = reliefs.front();
    EXPECT_EQ(none->get_Sizes().shape, 2);
    EXPECT_EQ(none->get_DimensionMode(), relief_profile::two_distances);
    EXPECT_TRUE(none->get_StartFlush());
    EXPECT_TRUE(none->get_EndFlush());
    EXPECT_FALSE(none->get_Invalid());
    EXPECT_EQ(features_of<flange_bend_feature>(part).size(), 1u);

    // The plate (the first sketch) lost a strip r + t deep along its whole
    // front; the second sketch is the flange's rectangle.
    const std::vector<sketch_feature*> sketches = features_of<sketch_feature>(part);
    ASSERT_EQ(sketches.size(), 2u);
    double volume = 0.0;
    ASSERT_TRUE(api_body_volume(sketches[0]->get_FlatObject()->get_Body3D(), volume).ok());
    EXPECT_NEAR(volume, 100.0 * (50.0 - (r + t)) * t, 1e-6);

    // The flange's outer face stands on the picked edge's line, y = 0, and
    // its rectangle's origin is the middle of the picked edge (x = 50).
    const sketch_feature* sketch = sketches[1];
    for (int i = 0; i < sketch->get_VertexCount(); ++i)
        EXPECT_NEAR(sketch->get_Vertex3DPosition(i).y(), 0.0, 1e-9) << "corner " << i;
    const auto* origin = dynamic_cast<const snap_point_construction_line*>(sketch->get_OriginSnapPoint());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->get_SnapType(), 2);
    SPAposition anchor;
    ASSERT_TRUE(origin->get_ModelPosition(anchor));
    EXPECT_NEAR(anchor.x(), 50.0, 1e-9);
}

}  // namespace
