#pragma once
// A part on the base plane with one sketched plate, and every road by which
// a user changes the plate's outline, made with the calls the window makes:
// a handle's drag (a corner, an arc's middle, an arc's centre), a corner's
// X and Y typed together, Remove Vertex and Insert Vertex from the context
// menu, Edit Radius keeping or moving the centre, Convert to Line, corners
// shifted together. After each change the fixture checks what the outline
// gate promises: a change taken leaves a simple counterclockwise outline
// whose solid is valid with volume = area x thickness, one undo step whose
// Undo and Redo give back the saved texts to the last digit, and a saved
// file that reopens and rebuilds to the same plate; a change refused leaves
// no undo step and the saved text as it was.

#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/root/model_file.h"
#include "model_test_support.h"
#include "outline_plates.h"
#include "platform/services/messages.h"
#include "sketch/sketch_outline_gate.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch_test_support.h"
#include "text_differences.h"

#include <functional>
#include <string>

namespace outline_gate_test {

class OutlineGate : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        active = std::make_unique<model_test::active_root>(root);
        history = get_active_history_manager();
    }

    sketch_feature* make(const outline_plates::PlateKind& kind)
    {
        sketch = outline_plates::make_plate_sketch(part, plane, kind);
        history->clear_RedoList();
        return sketch;
    }

    // ---- the roads ------------------------------------------------------

    // A handle's drag as its display object makes it: the step's marker at
    // the press, the position parameter at each move (flag 1) and at the
    // last (extra 1), the value recorded when the handle takes the last
    // step or the press's position put back when it does not, then the
    // owner's release.
    bool drag(int id, const SPAposition& to)
    {
        record_delta_state_event();
        sketch->begin_OutlineDrag();
        const SPAposition from = sketch->get_PositionParameter(id);
        SPAposition got;
        for (double t : {0.25, 0.5, 0.75})
            (void)sketch->set_PositionParameter(id, from + t * (to - from), got, 1, 0);
        if (sketch->set_PositionParameter(id, to, got, 1, 1))
            record_change_position_event(sketch, id, from, sketch->get_PositionParameter(id));
        else
            (void)sketch->set_PositionParameter(id, from, got, 0, 0);
        return sketch->finish_OutlineDrag("Moving").taken;
    }
    bool drag_corner(int vertex, const SPAposition& to) { return drag(vertex, to); }
    bool drag_middle(int side, const SPAposition& to) { return drag(~side, to); }
    bool drag_centre(int side, const SPAposition& to) { return drag(sketch_feature::centre_handle_base + side, to); }

    // X and Y typed for the corner as the Sketch Variables panel applies
    // them: measured from the corner's reference point.
    bool type_corner(int vertex, const SPAposition& to)
    {
        const sketch_vertex_dimensions* d = sketch->get_VertexDimensions(vertex);
        SPAposition r;
        if (d == nullptr || !d->get_ReferencePointInFrame(r))
            return false;
        sketch->begin_OutlineDrag();
        if (sketch->place_TypedCorner(vertex, to.x() - r.x(), to.y() - r.y())) {
            sketch->cancel_OutlineDrag();
            return false;
        }
        return sketch->finish_OutlineDrag("Typing", false).taken;
    }
    // The context menu's commands, a refusal told in a message box as the
    // menu tells it.
    bool told(const OutlineChangeResult& result)
    {
        if (!result.taken && !result.refusal.empty())
            services::message_box(result.refusal);
        return result.taken;
    }
    bool remove_corner(int vertex) { return told(sketch->remove_Corner(vertex)); }
    bool insert_corner(int side) { return told(sketch->insert_Corner(side)); }
    bool edit_radius(int side, double radius, bool move_centre)
    {
        return sketch->apply_EditRadius(side, radius, move_centre);
    }
    bool convert_to_line(int side) { return sketch->convert_EditRadiusToLine(side); }
    bool shift_corners(const std::vector<int>& corners, const SPAvector& by)
    {
        return change_outline(*sketch, "Moving corners",
                              [&]() -> OutlineChangeAnswer {
                                  if (!sketch->shift_Vertices(corners, by))
                                      return std::string("refused");
                                  return std::nullopt;
                              })
            .taken;
    }

    // ---- the checks ------------------------------------------------------

    std::string saved() const { return model_test::save_text_undated(root); }

    // Runs the change and checks it as the gate promises; true when taken.
    // The plate is left as it was before the change.
    // round_off: how far a number of the texts after Undo and Redo may stand
    // from the one saved, 0 for every digit (a flange's zone follows its
    // edge's frame by moving, and moved back it keeps a last-digit round-off).
    bool check(const std::string& label, const std::function<bool()>& change, double round_off = 0.0)
    {
        SCOPED_TRACE(label);
        history->clear_RedoList();
        const std::string before = saved();
        const event_qvl* newest = history->get_LastAddedUndoEvent();
        const bool taken = change();
        if (!taken) {
            EXPECT_EQ(history->get_LastAddedUndoEvent(), newest) << "a refused change leaves no step";
            const std::string now = saved();
            EXPECT_TRUE(now == before) << test_support::differing_lines(before, now);
            return false;
        }
        ++taken_changes;
        const SketchProfile outline = outline_plates::outline_of(sketch);
        EXPECT_FALSE(profile_self_intersects(outline)) << "the outline crosses itself";
        const double area = outline_plates::plate_area(sketch);
        EXPECT_GT(area, 0.0) << "the outline runs clockwise";
        EXPECT_TRUE(outline_plates::solid_is_valid(sketch)) << "the solid is not valid";
        EXPECT_NEAR(outline_plates::solid_volume(sketch), area * part->get_Thickness(), 1e-7 * area)
            << "volume and area x thickness differ";
        EXPECT_NE(history->get_LastAddedUndoEvent(), newest) << "a change taken is a step";
        const std::string after = saved();
        expect_reopened_alike(model_test::save_text(root), area);
        const auto expect_same = [&](const std::string& got, const std::string& expected, const char* what) {
            if (round_off == 0.0)
                EXPECT_TRUE(got == expected) << what << test_support::differing_lines(expected, got);
            else
                EXPECT_EQ(test_support::words_differing_beyond(got, expected, round_off), "") << what;
        };
        EXPECT_TRUE(history->undo_last_group());
        EXPECT_TRUE(history->redo_last_group());
        expect_same(saved(), after, "Redo: ");
        EXPECT_TRUE(history->undo_last_group());
        history->clear_RedoList();
        expect_same(saved(), before, "Undo: ");
        EXPECT_EQ(history->get_LastAddedUndoEvent(), newest) << "Undo takes the step back whole";
        return true;
    }

    // The saved text opens and rebuilds to the same plate.
    void expect_reopened_alike(const std::string& text, double area)
    {
        smpart_manager* reopened = nullptr;
        const outcome opened = api_open_model_text(text, reopened);
        ASSERT_TRUE(opened.ok()) << opened.message();
        smpart* read_part = reopened->get_FirstSMPart();
        ASSERT_NE(read_part, nullptr);
        const RegenerationResult rebuilt = regenerate_part(read_part);
        EXPECT_FALSE(rebuilt.status.is_error()) << (rebuilt.messages.empty() ? "" : rebuilt.messages.front());
        const sketch_feature* read_sketch = nullptr;
        for (feature* f = read_part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (is_sketch_feature(f))
                read_sketch = static_cast<const sketch_feature*>(f);
        ASSERT_NE(read_sketch, nullptr);
        EXPECT_NEAR(outline_plates::plate_area(read_sketch), area, 1e-9 * std::fabs(area));
        EXPECT_NEAR(outline_plates::solid_volume(read_sketch), area * read_part->get_Thickness(), 1e-7 * area);
    }

    services::ScopedMessageRecorder messages;
    // Undo and redo rebuild the model as the program does.
    PartRegeneration regeneration;
    ScopedNeighbour<RegenerationNeighbour> regeneration_installed{&regeneration};
    std::unique_ptr<model_test::active_root> active;
    history_manager* history = nullptr;
    sketch_feature* sketch = nullptr;
    int taken_changes = 0;
};

}  // namespace outline_gate_test
