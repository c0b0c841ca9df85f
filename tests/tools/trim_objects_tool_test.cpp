/*
 * These tests build two crossing steel-like tubes as pipes, pick one as the source and the other
 * as the cutter, and check what the trim tool leaves in the document. One fixture feeds picks
 * straight to the tool through take_pick; the other clicks in a view, so that the manager and the
 * view's pick supply the entity and the ray. Activation comes first, then the source pick, then
 * the cutter pick, and only then trim. The source's ray decides which piece is kept, while the
 * undo ring records the state from before the trim. Results are checked on the active document's
 * pipes and their bodies.
 */
#include "pipe_test_document.h"
#include "tool_harness.h"
#include "display/display_ids.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"

#include "pipes/pipe_create_operations.h"
#include "pipes/pipe_entities.h"
#include "pipes/ring/pipe_undo_ring.h"
#include "pipes/trim/pipe_trim.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "tools/tool_manager.h"
#include "tools/trim_objects_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Builds an open-ended tube along from-to with outer radius r and wall t, which must be less than
// r. For r 50 and t 2 the bore has radius 48. A recording document must already exist, because the
// pipe is added to its active part.
pipes::pipe* tube_pipe(const SPAposition& from, const SPAposition& to, double r, double t, int side)
{
    BODY* outer = nullptr;
    BODY* bore = nullptr;
    // EXPECT is used because ASSERT cannot leave a function that returns a value; a failed step is
    // reported and the code below still runs.
    EXPECT_TRUE(api_solid_cylinder_cone(from, to, r, r, r, nullptr, outer).ok());
    EXPECT_TRUE(api_solid_cylinder_cone(from, to, r - t, r - t, r - t, nullptr, bore).ok());
    // The first body is the tool and is used up; the second keeps the result, so outer is the tube
    // from here on.
    EXPECT_TRUE(api_subtract(bore, outer).ok());
    pipes::pipe* made = nullptr;
    pipes::pipe_segment* segment = nullptr;
    EXPECT_TRUE(pipes::api_qvl_create_pipe(&made).ok());
    EXPECT_TRUE(pipes::api_qvl_create_pipe_segment(made, outer, &segment).ok());
    made->set_Thickness(t);
    // The side is only recorded on the pipe. The wall was already cut above, so it does not change
    // the body's shape.
    made->set_ThickenSide(side);
    pipes::pipe_document_neighbour().add_to_active_part(made);
    made->on_created(1);
    return made;
}

// Stands in for the entity a click would hit. It gives null for a body without faces, which
// take_pick would treat as a click on nothing.
ENTITY* a_face_of(pipes::pipe* p)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(pipes::trimmed_body_of(p), faces).ok());
    return faces.count() > 0 ? faces[0] : nullptr;
}

// The saved text without its second line, which holds the save date.
std::string pipes_text()
{
    // The cut below needs at least two line breaks: "A\nB\nC" becomes "A\nC", since the first
    // break is dropped with the second line and the next one is kept.
    std::string text;
    EXPECT_TRUE(pipes::save_pipes_to_text(pipes::active_document_pipes(), text));
    const auto first = text.find('\n');
    const auto second = text.find('\n', first + 1);
    return text.substr(0, first) + text.substr(second);
}

// Keeps just the highlights that are on at the moment: switching one off removes its entry, so an
// empty map means nothing is left lit.
struct RecordingHighlights : TrimHighlights {
    std::map<ENTITY*, TrimRole> lit;
    void show(ENTITY* entity, TrimRole role, bool on) override
    {
        if (on)
            lit[entity] = role;
        else
            lit.erase(entity);
    }
};

struct TrimTool : ::testing::Test {
    // Declared before the pipes because members are initialised in this order and tube_pipe adds
    // to the active part. The ring and highlights also precede the manager, so they outlive the
    // tool that points to them.
    pipes_test::RecordingPipeDocument document;
    services::ScopedMessageRecorder messages;
    pipes::PipeUndoRing ring{16};
    RecordingHighlights highlights;
    vm_qvl_tool_manager manager;
    vm_qvl_trim_tool* tool = nullptr;
    int shown = 0;
    // D 100, t 2 along x, crossed upright by D 60, t 2.
    pipes::pipe* source =
        tube_pipe(SPAposition(-150, 0, 0), SPAposition(150, 0, 0), 50, 2, pipes::thicken_sides::against_normal);
    // The side differs from the source's on purpose of the checks: a trimmed piece that took its
    // side from the cutter would be noticed.
    pipes::pipe* cutter =
        tube_pipe(SPAposition(0, 0, -100), SPAposition(0, 0, 100), 30, 2, pipes::thicken_sides::along_normal);

    TrimTool()
    {
        auto made = std::make_unique<vm_qvl_trim_tool>();
        // The manager takes ownership below, so this plain pointer is taken first and stays usable
        // while the manager lives.
        tool = made.get();
        tool->set_highlights(&highlights);
        tool->set_undo_ring(&ring);
        // Set before activation, as the call that opens the dialog comes from ActivateTool.
        tool->show_dialog = [this](bool on) { shown = on ? 1 : 0; };
        manager.add_tool(tool_trim_objects, std::move(made));
        manager.ActivateTool(tool_trim_objects);
    }
};

// Picked on the tube's top wall away from the cutter, looking down.
const TrimPickRay on_the_wall{{100, 0, 200}, {0, 0, -1}};

TEST_F(TrimTool, SourceThenCutterAreHighlightedAndEnableTrim)
{
    ASSERT_EQ(manager.get_ActiveToolKind(), tool_trim_objects);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(tool->choice().source_checked);
    EXPECT_FALSE(tool->choice().trim_enabled);
    ENTITY* picked_source = a_face_of(source);
    ENTITY* picked_cutter = a_face_of(cutter);
    // At x = 100 the ray is clear of the cutter, which reaches only to x = 30, so it meets the
    // source's wall alone.
    tool->take_pick(picked_source, on_the_wall);
    EXPECT_FALSE(tool->choice().source_checked);
    EXPECT_TRUE(tool->choice().cutter_checked);
    EXPECT_FALSE(tool->choice().trim_enabled);
    tool->take_pick(picked_cutter, {});
    EXPECT_FALSE(tool->choice().cutter_checked);
    EXPECT_TRUE(tool->choice().trim_enabled);
    ASSERT_EQ(highlights.lit.size(), 2u);
    EXPECT_EQ(highlights.lit.at(picked_source), TrimRole::source);
    EXPECT_EQ(highlights.lit.at(picked_cutter), TrimRole::cutter);

    // Leaving the tool must drop the choice, the highlights and the dialog together. The manager
    // still owns the tool, so it can be read afterwards.
    manager.ActivateTool(tool_none);
    EXPECT_TRUE(highlights.lit.empty());
    EXPECT_FALSE(tool->choice().trim_enabled);
    EXPECT_EQ(tool->choice().source, nullptr);
    EXPECT_EQ(shown, 0);
}

TEST_F(TrimTool, AClickOnNothingChangesNothing)
{
    tool->take_pick(a_face_of(source), on_the_wall);
    // A copy, so that the next pick cannot change the values it is compared with.
    const TrimObjectsChoice before = tool->choice();
    tool->take_pick(nullptr, {});
    EXPECT_EQ(tool->choice().source, before.source);
    EXPECT_EQ(tool->choice().cutter_checked, before.cutter_checked);
    EXPECT_EQ(tool->choice().trim_enabled, before.trim_enabled);
    EXPECT_EQ(highlights.lit.size(), 1u);
}

TEST_F(TrimTool, TrimLeavesThePickedPieceAndUndoBringsTheTubeBack)
{
    const std::string before = pipes_text();
    // pi * (2500 - 2304) * 300, about 184,726.
    const double tube_volume = std::numbers::pi * (50.0 * 50.0 - 48.0 * 48.0) * 300.0;
    tool->take_pick(a_face_of(source), on_the_wall);
    tool->take_pick(a_face_of(cutter), {});
    ASSERT_TRUE(tool->trim());
    EXPECT_EQ(messages->status_text(), "UNDO STATE SAVED");

    // The cutter and the wall piece the source was picked on are left.
    const std::vector<pipes::pipe*> left = pipes::active_document_pipes();
    ASSERT_EQ(left.size(), 2u);
    // The order of the document's pipes is not relied on; the piece is whichever is not the
    // cutter.
    pipes::pipe* piece = left[0] == cutter ? left[1] : left[0];
    EXPECT_NE(piece, cutter);
    EXPECT_EQ(piece->get_Thickness(), 2.0);
    EXPECT_EQ(piece->get_ThickenSide(), pipes::thicken_sides::against_normal);
    double v = 0.0;
    ASSERT_TRUE(api_body_volume(pipes::trimmed_body_of(piece), v).ok());
    EXPECT_LT(v, tube_volume);
    // The cutter takes out just two round patches of radius 30 at most, top and bottom, through a
    // wall 2 to 2.5 high. That is under 7 percent of the tube, and the rest hangs together as one
    // piece.
    EXPECT_GT(v, 0.9 * tube_volume);
    EXPECT_EQ(pipes::piece_hit_first(SPAposition(100, 0, 200), SPAunit_vector(0, 0, -1), {piece}), piece);
    EXPECT_FALSE(tool->choice().trim_enabled);

    ASSERT_TRUE(tool->undo());
    // Compared as text, so no pipe pointer from before the trim is needed after the undo.
    EXPECT_EQ(pipes_text(), before);
    EXPECT_EQ(pipes::active_document_pipes().size(), 2u);
}

TEST_F(TrimTool, TrimWithoutPipesDoesNothingNotEvenTheUndoSave)
{
    // A body that belongs to no pipe: the pick is accepted, but trim finds no source pipe and must
    // stop before saving an undo state.
    BODY* loose = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), loose).ok());
    tool->take_pick(loose, on_the_wall);
    tool->take_pick(a_face_of(cutter), {});
    EXPECT_FALSE(tool->trim());
    EXPECT_FALSE(ring.can_undo());
    EXPECT_EQ(pipes::active_document_pipes().size(), 2u);
    (void)api_del_entity(loose);
}

// ---- the click path in the view --------------------------------------------

// Shows a pipe's body in the harness's view as a model window does, so that
// a click there picks it through the manager's dispatch and the view's pick.
InterfacePtr<IVMDisplayObject> show_in_view(tool_harness::ToolHarness& harness, pipes::pipe* p)
{
    // Comes before the display object is made, so that the kernel's mesh is available for showing
    // and picking the body.
    vm_provide_kernel_mesh();
    InterfacePtr<IVMDisplayObject> object = vm_create_entity_display_object(pipes::trimmed_body_of(p));
    EXPECT_TRUE(object);
    if (object) {
        object->set_DisplayType(vm_register_display_type(display_type_model));
        harness.window().view().host().AddDisplayObject(object.get());
    }
    return object;
}

// Looking down on the tube along x (D 100, 300 long) and the upright cutter
// (D 60, 200 high): 2.5 pixels to a unit.
struct TrimToolInTheView : ::testing::Test {
    // First, because show_in_view below needs its window while the later members are being
    // initialised.
    tool_harness::ToolHarness harness{{.field = 400.0, .cx = 0.0, .cy = 0.0}};
    pipes_test::RecordingPipeDocument document;
    pipes::PipeUndoRing ring{16};
    vm_qvl_trim_tool* tool = nullptr;
    pipes::pipe* source =
        tube_pipe(SPAposition(-150, 0, 0), SPAposition(150, 0, 0), 50, 2, pipes::thicken_sides::against_normal);
    pipes::pipe* cutter =
        tube_pipe(SPAposition(0, 0, -100), SPAposition(0, 0, 100), 30, 2, pipes::thicken_sides::along_normal);
    InterfacePtr<IVMDisplayObject> source_shown = show_in_view(harness, source);
    InterfacePtr<IVMDisplayObject> cutter_shown = show_in_view(harness, cutter);

    TrimToolInTheView()
    {
        auto made = std::make_unique<vm_qvl_trim_tool>();
        tool = made.get();
        tool->set_undo_ring(&ring);
        harness.tools().add_tool(tool_trim_objects, std::move(made));
        harness.tools().ActivateTool(tool_trim_objects, true);
    }
};

TEST_F(TrimToolInTheView, ClicksPickTheSourceAndCutterWithTheViewsRayAndTrimKeepsTheClickedPiece)
{
    // On the tube's top wall inside the cutter's bore, then on the cutter's
    // rim, which stands above the tube.
    harness.click_model(0, 10);
    ASSERT_EQ(pipes::find_pipe_of(tool->choice().source), source);
    // A pixel is 0.4 units here, so 0.5 allows for the click's rounding to a whole pixel.
    EXPECT_NEAR(tool->choice().source_ray.origin[0], 0.0, 0.5);
    EXPECT_NEAR(tool->choice().source_ray.origin[1], 10.0, 0.5);
    EXPECT_NEAR(tool->choice().source_ray.direction[2], -1.0, 1e-9);
    // The rim runs from radius 28 to 30, so x = 29 is the middle of the cutter's wall.
    harness.click_model(29, 0);
    ASSERT_EQ(pipes::find_pipe_of(tool->choice().cutter), cutter);
    ASSERT_TRUE(tool->choice().trim_enabled);

    ASSERT_TRUE(tool->trim());
    const std::vector<pipes::pipe*> left = pipes::active_document_pipes();
    ASSERT_EQ(left.size(), 2u);
    pipes::pipe* piece = left[0] == cutter ? left[1] : left[0];
    // The kept piece is a new pipe, not the source reshaped, so its thickness has to be carried
    // over.
    ASSERT_NE(piece, source);
    EXPECT_EQ(piece->get_Thickness(), 2.0);
    // The patch of the top wall within the bore (radius 28 about z): from
    // the inner wall's height at the bore, sqrt(48^2 - 28^2), up to 50.
    const SPAbox box = get_body_box(pipes::trimmed_body_of(piece));
    EXPECT_NEAR(box.high().z(), 50.0, 1e-6);
    // sqrt(2304 - 784) is about 38.99. The matching patch in the bottom wall would lie below zero,
    // so this also shows that the ray chose the upper one.
    EXPECT_NEAR(box.low().z(), std::sqrt(48.0 * 48.0 - 28.0 * 28.0), 1e-3);
    EXPECT_NEAR(box.low().x(), -28.0, 1e-3);
    EXPECT_NEAR(box.high().x(), 28.0, 1e-3);
    EXPECT_TRUE(ring.can_undo());
}

// A click just beyond the tube's end picks the end's rim within the pick
// aperture, but the ray passes beside the tube: no piece can be chosen, so
// nothing is erased, the user is told, and the undo slot saved for the
// trim is given back.
TEST_F(TrimToolInTheView, APickRayBesideThePiecesTrimsNothingAndUsesUpNoSlot)
{
    // One unit past the end at x = 150 is 2.5 pixels.
    harness.click_model(151, 0);
    ASSERT_EQ(pipes::find_pipe_of(tool->choice().source), source);
    harness.click_model(29, 0);
    ASSERT_EQ(pipes::find_pipe_of(tool->choice().cutter), cutter);
    const std::string before = pipes_text();
    // Read after both picks and before the trim, so any difference below comes from trim alone.
    const int next = ring.next_slot();

    EXPECT_FALSE(tool->trim());
    EXPECT_EQ(pipes_text(), before);
    EXPECT_EQ(pipes::active_document_pipes().size(), 2u);
    const std::vector<std::string> boxes = harness.message_box_texts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], trim_missed_text);
    EXPECT_EQ(ring.next_slot(), next);
    EXPECT_FALSE(ring.can_undo());
}

}  // namespace
