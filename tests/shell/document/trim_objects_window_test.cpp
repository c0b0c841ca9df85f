// Tools > Trim objects... in a 3D window: enabled with two pipes, it shows
// the Trim objects dialog; the dialog's Trim cuts the picked tube and its
// Undo brings the tube back into the window's document.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <numbers>
#include <vector>

#include "pipes/pipe_create_operations.h"
#include "pipes/pipe_entities.h"
#include "pipes/ring/pipe_undo_ring.h"
#include "pipes/trim/pipe_trim.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "session/feature_kinds_of_layers.h"
#include "shell/document/document_commands.h"
#include "shell/view/pipe_document_of_windows.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/props/props_interfaces.h"
#include "shell/view/trim_highlight_materials.h"
#include "shell/view/trim_objects_dialog.h"
#include "tools/tool_manager.h"
#include "tools/trim_objects_tool.h"
#include "view_window_fixture.h"

namespace {

// Builds two crossing hollow pipes in a test window's document and drives the Trim objects command
// from its enabling to its closing. The command goes through DocumentCommands, which activates the
// tool and shows the dialog. Picks are then handed straight to the tool, while Trim, Undo and
// Close are clicked on the dialog. Results are read back from the document's pipe bodies by
// volume, and from the materials on the bodies' display objects for the highlights. The fixture
// must be in place first, because it supplies the pipe code with the window's view.
pipes::pipe* window_tube(const SPAposition& from, const SPAposition& to, double r)
{
    BODY* outer = nullptr;
    BODY* bore = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone(from, to, r, r, r, nullptr, outer).ok());
    EXPECT_TRUE(api_solid_cylinder_cone(from, to, r - 2, r - 2, r - 2, nullptr, bore).ok());
    // The bore is the tool and outer the blank, so outer ends up holding the hollow result that
    // the segment is made from. r has to exceed 2 for the bore to exist.
    EXPECT_TRUE(api_subtract(bore, outer).ok());
    pipes::pipe* made = nullptr;
    pipes::pipe_segment* segment = nullptr;
    EXPECT_TRUE(pipes::api_qvl_create_pipe(&made).ok());
    EXPECT_TRUE(pipes::api_qvl_create_pipe_segment(made, outer, &segment).ok());
    // Matches the geometry above: the bore is 2 smaller in radius, and the material lies inward
    // from the outer wall. The trim test later expects the cut piece to carry both values.
    made->set_Thickness(2.0);
    made->set_ThickenSide(pipes::thicken_sides::against_normal);
    made->on_created(1);
    return made;
}

// The base colours of the materials stacked on the body's display object.
std::vector<rgb_color> highlight_colours_of(BODY* body)
{
    std::vector<rgb_color> colours;
    InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(body);
    // A body without a display object yields an empty list, which reads the same as a body that is
    // not lit.
    if (!object)
        return colours;
    for (const InterfacePtr<IVMMaterialProps>& material : object->get_MaterialProps())
        if (material)
            colours.push_back(material->get_BaseColor());
    return colours;
}

// True if any material in the stack has exactly this base colour, so other materials on the body
// do not matter.
bool lit_in(BODY* body, const rgb_color& colour)
{
    const std::vector<rgb_color> colours = highlight_colours_of(body);
    return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

class TrimObjectsWindow : public shell_view_test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The view is looked up at each call, not captured once, so the answer follows the
        // fixture's current view.
        pipe_document_.active_view = [this] { return view.data(); };
    }

    // Each scope is declared after the object it points to. Members are destroyed in reverse
    // order, so the scope goes first and never holds a dangling pointer.
    shell::PipeDocumentOfWindows pipe_document_;
    ScopedNeighbour<pipes::PipeDocumentNeighbour> pipe_document_scope_{&pipe_document_};
    session::LayerFeatureKinds kinds_;
    ScopedNeighbour<FeatureKindsNeighbour> kinds_scope_{&kinds_};
};

TEST_F(TrimObjectsWindow, TrimAndUndoThroughTheDialog)
{
    shell::DocumentCommands commands(view.data());
    // Runs along X with outer radius 50. The cutter below has radius 30 and spans z from -100 to
    // 100, so it passes through both the upper and the lower wall.
    pipes::pipe* tube = window_tube(SPAposition(-150, 0, 0), SPAposition(150, 0, 0), 50);
    ASSERT_TRUE(commands.command_state(services::ids::ID_TRIM_OBJECTS).has_value());
    EXPECT_FALSE(commands.command_state(services::ids::ID_TRIM_OBJECTS)->enabled);
    pipes::pipe* cutter = window_tube(SPAposition(0, 0, -100), SPAposition(0, 0, 100), 30);
    EXPECT_TRUE(commands.command_state(services::ids::ID_TRIM_OBJECTS)->enabled);

    ASSERT_TRUE(commands.on_command(services::ids::ID_TRIM_OBJECTS));
    vm_qvl_tool_manager& tools = view->tool_manager();
    ASSERT_TRUE(tools.IsToolActive(tool_trim_objects));
    auto* tool = dynamic_cast<vm_qvl_trim_tool*>(tools.tool(tool_trim_objects));
    ASSERT_NE(tool, nullptr);
    shell::CDialogTrimObjects* dialog = nullptr;
    // The command hands back no dialog, so it is searched for among the top-level widgets; the
    // visibility check skips hidden ones.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<shell::CDialogTrimObjects*>(w); d != nullptr && d->isVisible())
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    // The dialog starts by asking for the source, and the first pick moves it on to the cutter.
    // Trim stays disabled until both are picked.
    EXPECT_TRUE(dialog->source_check()->isChecked());
    EXPECT_FALSE(dialog->trim_button()->isEnabled());

    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(pipes::trimmed_body_of(tube), faces).ok());
    // The ray runs down at x = 100 and meets the tube at z = 50, well clear of the cutter, which
    // covers x from -30 to 30.
    tool->take_pick(faces[0], TrimPickRay{{100, 0, 200}, {0, 0, -1}});
    EXPECT_FALSE(dialog->source_check()->isChecked());
    EXPECT_TRUE(dialog->cutter_check()->isChecked());
    tool->take_pick(pipes::trimmed_body_of(cutter), {});
    EXPECT_TRUE(dialog->trim_button()->isEnabled());

    // π · (2500 - 2304) · 300 is about 184,726. A tube left solid would measure about 2,356,194,
    // so this also proves that the bore was cut.
    const double tube_volume = std::numbers::pi * (50.0 * 50.0 - 48.0 * 48.0) * 300.0;
    double tube_volume_before = 0.0;
    double cutter_volume_before = 0.0;
    ASSERT_TRUE(api_body_volume(pipes::trimmed_body_of(tube), tube_volume_before).ok());
    ASSERT_TRUE(api_body_volume(pipes::trimmed_body_of(cutter), cutter_volume_before).ok());
    EXPECT_NEAR(tube_volume_before, tube_volume, 1e-5 * tube_volume);
    dialog->trim_button()->click();
    std::vector<BODY*> bodies = document->GetPipeBodies();
    ASSERT_EQ(bodies.size(), 2u);
    // The order of the bodies is not relied on: the piece is whichever one does not belong to the
    // cutter.
    pipes::pipe* piece = pipes::pipe_of_body(bodies[0]) == cutter ? pipes::pipe_of_body(bodies[1])
                                                                   : pipes::pipe_of_body(bodies[0]);
    ASSERT_NE(piece, nullptr);
    // Trimming replaces the pipe instead of changing it in place, so later checks go through the
    // document and not through tube.
    EXPECT_NE(piece, tube);
    EXPECT_EQ(piece->get_Thickness(), 2.0);
    EXPECT_EQ(piece->get_ThickenSide(), pipes::thicken_sides::against_normal);
    double v = 0.0;
    ASSERT_TRUE(api_body_volume(pipes::trimmed_body_of(piece), v).ok());
    // Two openings of radius 30 through a wall of 2 take away roughly 2 · π · 900 · 2, about
    // 11,310 or 6 percent, which leaves the piece between these bounds.
    EXPECT_GT(v, 0.9 * tube_volume);
    EXPECT_LT(v, tube_volume);

    // The tube comes back as it was saved: the same two volumes, within the
    // integration error of bodies read back from text.
    dialog->undo_button()->click();
    bodies = document->GetPipeBodies();
    ASSERT_EQ(bodies.size(), 2u);
    std::vector<double> volumes;
    for (BODY* body : bodies) {
        double each = 0.0;
        ASSERT_TRUE(api_body_volume(body, each).ok());
        volumes.push_back(each);
    }
    // Sorting makes the comparison independent of body order. The cutter, π · (900 - 784) · 200 or
    // about 72,885, is the smaller and comes first.
    std::sort(volumes.begin(), volumes.end());
    EXPECT_NEAR(volumes[0], cutter_volume_before, 1e-5 * cutter_volume_before);
    EXPECT_NEAR(volumes[1], tube_volume_before, 1e-5 * tube_volume_before);

    dialog->close_button()->click();
    EXPECT_FALSE(tools.IsToolActive(tool_trim_objects));
    // Closing hides the dialog without destroying it, so the pointer can still be read here.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->trim_button()->isEnabled());
}

// The source lights up in the source's colour and the cutter in the
// cutter's, each on its whole pipe body; closing the dialog takes both off.
TEST_F(TrimObjectsWindow, SourceAndCutterLightUpInTheirOwnColours)
{
    shell::DocumentCommands commands(view.data());
    pipes::pipe* tube = window_tube(SPAposition(-150, 0, 0), SPAposition(150, 0, 0), 50);
    pipes::pipe* cutter = window_tube(SPAposition(0, 0, -100), SPAposition(0, 0, 100), 30);
    BODY* tube_body = pipes::trimmed_body_of(tube);
    BODY* cutter_body = pipes::trimmed_body_of(cutter);
    // The bodies' display objects, as the model window draws them.
    const InterfacePtr<IVMDisplayObject> tube_shown = vm_create_entity_display_object(tube_body);
    const InterfacePtr<IVMDisplayObject> cutter_shown = vm_create_entity_display_object(cutter_body);
    // Without display objects every "not lit" check below would pass for the wrong reason.
    ASSERT_TRUE(GetTopDOFromEntity(tube_body));
    ASSERT_TRUE(GetTopDOFromEntity(cutter_body));
    // Equal colours would make it impossible to tell the two roles apart.
    ASSERT_NE(shell::trim_source_highlight_colour, shell::trim_cutter_highlight_colour);

    ASSERT_TRUE(commands.on_command(services::ids::ID_TRIM_OBJECTS));
    auto* tool = dynamic_cast<vm_qvl_trim_tool*>(view->tool_manager().tool(tool_trim_objects));
    ASSERT_NE(tool, nullptr);
    shell::CDialogTrimObjects* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<shell::CDialogTrimObjects*>(w); d != nullptr && d->isVisible())
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(tube_body, faces).ok());
    // One face is picked but the whole body is checked. The ray is left empty since nothing is
    // trimmed in this test.
    tool->take_pick(faces[0], {});
    EXPECT_TRUE(lit_in(tube_body, shell::trim_source_highlight_colour));
    EXPECT_FALSE(lit_in(tube_body, shell::trim_cutter_highlight_colour));
    EXPECT_FALSE(lit_in(cutter_body, shell::trim_source_highlight_colour));

    tool->take_pick(cutter_body, {});
    EXPECT_TRUE(lit_in(cutter_body, shell::trim_cutter_highlight_colour));
    EXPECT_FALSE(lit_in(cutter_body, shell::trim_source_highlight_colour));
    // Picking the cutter must not take the highlight off the source.
    EXPECT_TRUE(lit_in(tube_body, shell::trim_source_highlight_colour));

    dialog->close_button()->click();
    EXPECT_FALSE(lit_in(tube_body, shell::trim_source_highlight_colour));
    EXPECT_FALSE(lit_in(cutter_body, shell::trim_cutter_highlight_colour));
    // Trim needs both picks, and both were made above, so closing has to reset the button as well
    // as the highlights.
    EXPECT_FALSE(dialog->trim_button()->isEnabled());
}

}  // namespace
