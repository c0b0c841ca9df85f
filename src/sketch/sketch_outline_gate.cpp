/*
 * Runs a change of a sketch's outline as one step that either stands whole or is rolled back.
 * change_outline keeps the outline as it was, lets the caller's change run, has outline_refusal
 * judge the result, regenerates the part and has record_outline_change store the outlines before
 * and after. A refusal or a failed regeneration raises an error inside the transaction, which
 * takes everything back. The exact comparisons tell whether there is a change to record at all.
 */
#include "sketch/sketch_outline_gate.h"

#include <cstdio>

#include "features/flange_bend_feature.h"
#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/operations/outline_judgement.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "sketch/sketch_edit_refusals.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_outline_event.h"

namespace {

std::string gate_number_words(double value)
{
    char text[64];
    // Six significant digits: 12.3456789 is told as 12.3457.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string gate_quoted(const std::string& name) { return "\"" + name + "\""; }

// Gives the reason without a closing full stop, which the callers add. The sketch comes as its
// bare name and is quoted here, while the outline comes as a ready phrase that opens the sentence.
std::string fault_words(const OutlineJudgement& judged, const std::string& sketch, const std::string& outline)
{
    switch (judged.fault) {
    case OutlineFault::not_a_number:
        return "a position or radius of " + gate_quoted(sketch) + " would not be a number";
    case OutlineFault::too_few_corners:
        return gate_quoted(sketch) + " needs three corners at least";
    case OutlineFault::corner_on_corner:
        return corner_words(judged.where) + " of " + gate_quoted(sketch) + " would lie on another corner";
    // Corners 10 apart need a radius of 5 at least: a circle of radius 4 is only 8 across and
    // cannot pass through both.
    case OutlineFault::arc_cannot_join:
        return side_words(judged.where) + " of " + gate_quoted(sketch) +
               " would be an arc that cannot join its corners (its radius below half the distance between them)";
    case OutlineFault::crosses_itself:
        return outline + " would cross itself";
    case OutlineFault::encloses_nothing:
        return outline + " would enclose nothing";
    case OutlineFault::turned_over:
        return outline + " would run the other way round, turning the plate inside out";
    case OutlineFault::none:
        break;
    }
    return {};
}

// A flange standing on a side keeps the dimensions the user gave it only
// where the side stays long enough for them.
std::optional<std::string> flange_refusal(sketch_feature& sketch, const SketchProfile& after)
{
    const int n = after.count();
    for (const FlangeOnSide& on : flanges_on_sides(&sketch)) {
        // A flange whose side names a corner the outline no longer has is passed over; this also
        // keeps the indexing below in range. With 4 corners, index 4 is skipped.
        if (on.from >= n || on.to >= n)
            continue;
        // The straight distance between the corners, also where the side is an arc. The first
        // flange that does not fit ends the search.
        const double length = distance_to_point(after.P[on.from], after.P[on.to]);
        if (on.flange->fits_SideLength(length))
            continue;
        return "the flange " + gate_quoted(on.flange->get_FeatureName()) + " on " + side_words(on.from) + " of " +
               gate_quoted(sketch.get_FeatureName()) + " would not fit there: the side would be " +
               gate_number_words(length) + " long, too short for the flange's distances";
    }
    return std::nullopt;
}

// Works on its own copy. Radii, curve factors, parameter ranges and the dimensions' distances are
// carried over unmapped, so they agree with the mapped points only if the transform keeps lengths.
SketchOutline mapped_into(SketchOutline outline, const SPAtransf& to)
{
    // Mapped through the identity a direction would be normalised again,
    // its last digit changed: the outline is kept as taken.
    if (to.identity())
        return outline;
    for (SPAposition& p : outline.positions)
        p *= to;
    for (SPAposition& c : outline.centres)
        c *= to;
    for (SPAposition& m : outline.middles)
        m *= to;
    for (SketchOutlineCurve& c : outline.curves) {
        c.origin *= to;
        // The direction is brought back to unit length after the mapping; the major axis is not,
        // because its length belongs to the arc's size.
        c.direction = normalise(SPAvector(c.direction) * to);
        c.major_axis *= to;
    }
    return outline;
}

// Compares without a tolerance, as undo and redo promise the last digit: 10 and 10 + 1e-12 differ.
// A coordinate that is not a number equals nothing, itself included, so an outline holding one
// counts as changed.
bool bit_equal(const SPAposition& a, const SPAposition& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

bool bit_equal_points(const std::vector<SPAposition>& a, const std::vector<SPAposition>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!bit_equal(a[i], b[i]))
            return false;
    return true;
}

bool bit_equal_curve(const SketchOutlineCurve& a, const SketchOutlineCurve& b)
{
    // Adding a vector to the zero point turns it into a position with the same components, so the
    // one exact comparison serves both.
    return a.arc == b.arc && bit_equal(a.origin, b.origin) &&
           bit_equal(SPAposition(0, 0, 0) + a.direction, SPAposition(0, 0, 0) + b.direction) &&
           bit_equal(SPAposition(0, 0, 0) + a.major_axis, SPAposition(0, 0, 0) + b.major_axis) &&
           a.factor == b.factor && a.start_param == b.start_param && a.end_param == b.end_param;
}

bool bit_equal_dimensions(const SketchOutlineDimensions& a, const SketchOutlineDimensions& b, bool with_selection)
{
    return a.entity == b.entity && a.vertex == b.vertex && a.reference == b.reference && a.relative == b.relative &&
           a.mode == b.mode && a.distance_x == b.distance_x && a.distance_y == b.distance_y &&
           (!with_selection || (a.selected == b.selected && a.locked == b.locked));
}

bool bit_equal_outline(const SketchOutline& a, const SketchOutline& b, bool with_selection)
{
    // The sizes are compared before the loops, which index b by the length of a.
    if (!bit_equal_points(a.positions, b.positions) || !bit_equal_points(a.centres, b.centres) ||
        !bit_equal_points(a.middles, b.middles) || a.radii != b.radii || a.curves.size() != b.curves.size() ||
        a.first_vertex != b.first_vertex || a.dimensions_owned != b.dimensions_owned ||
        a.dimensions.size() != b.dimensions.size())
        return false;
    for (std::size_t i = 0; i < a.curves.size(); ++i)
        if (!bit_equal_curve(a.curves[i], b.curves[i]))
            return false;
    for (std::size_t i = 0; i < a.dimensions.size(); ++i)
        if (!bit_equal_dimensions(a.dimensions[i], b.dimensions[i], with_selection))
            return false;
    return true;
}

}  // namespace

// Indices run from 0 in the code and from 1 in the words: index 0 is told as corner 1.
std::string corner_words(int vertex) { return "corner " + std::to_string(vertex + 1); }
std::string side_words(int segment) { return "side " + std::to_string(segment + 1); }

std::string refusal_words(const std::string& what, const std::string& why)
{
    return what + " is refused: " + why + ".";
}

std::optional<std::string> outline_refusal(sketch_feature& sketch, const SketchProfile& before,
                                           const std::string& outline_words)
{
    // Reads the outline the sketch stores now, so the change must already have been made when this
    // is called. The flanges are asked only once the outline itself has passed.
    const SketchProfile after = build_sketch_profile(&sketch, ProfilePositions::stored);
    const OutlineJudgement judged = judge_outline_edit(before, after);
    if (!judged.ok())
        return fault_words(judged, sketch.get_FeatureName(),
                           outline_words.empty() ? "the outline of " + gate_quoted(sketch.get_FeatureName())
                                                 : outline_words);
    return flange_refusal(sketch, after);
}

// same_outline also counts the panel's selection and the locked values; same_shape leaves both
// out, so that selecting a corner is no change of shape.
bool same_outline(const SketchOutline& a, const SketchOutline& b) { return bit_equal_outline(a, b, true); }
bool same_shape(const SketchOutline& a, const SketchOutline& b) { return bit_equal_outline(a, b, false); }

void record_outline_change(sketch_feature& sketch, const SketchOutline& before, event_qvl* marker,
                           const SPAtransf& to_recorded)
{
    history_manager* history = get_active_history_manager();
    // Taken at the time of the call, so the caller must have finished everything that still moves
    // the outline, regeneration included.
    const SketchOutline now = sketch.get_Outline();
    if (history == nullptr || same_outline(before, now))
        return;
    (void)api_run([&] {
        auto* opening = new sketch_outline_event(history, &sketch, before, sketch_outline_event::puts_back::on_undo);
        // The opening event is made only now, after those of the change itself, and is moved back
        // to stand right behind the marker. The group then reads marker, outline before, the
        // change's own events, outline after.
        if (marker != nullptr && marker != opening)
            (void)history->move_UndoEventAfter(opening, marker);
        (void)new sketch_outline_event(history, &sketch, mapped_into(now, to_recorded),
                                       sketch_outline_event::puts_back::on_redo);
    });
    history->tell_history_changed();
}

OutlineChangeResult change_outline(sketch_feature& sketch, const std::string& what,
                                   const std::function<OutlineChangeAnswer()>& change)
{
    // Taken before the change runs, as both the judging and the recording need it.
    const SketchOutline before = sketch.get_Outline();
    std::string refusal;
    std::vector<std::string> met;
    const outcome made = api_run([&] {
        record_delta_state_event();
        history_manager* history = get_active_history_manager();
        // Fetched at once, while the marker is still the newest event; the change may add others
        // after it.
        event_qvl* marker = history != nullptr ? history->get_LastAddedUndoEvent() : nullptr;
        // An answer that holds a string is a refusal even if the string is empty; the change is
        // then taken back with no words for the user.
        if (const OutlineChangeAnswer refused = change()) {
            refusal = refused->empty() ? std::string() : refusal_words(what, *refused);
            sys_error(KERN_BAD_ARGUMENT, "the change was refused");
        }
        if (const std::optional<std::string> why = outline_refusal(sketch, before.profile())) {
            refusal = refusal_words(what, *why);
            sys_error(KERN_BAD_ARGUMENT, refusal);
        }
        // The corners' dimensions measure the outline as changed: the
        // regeneration, which may solve them, keeps it.
        sketch.update_VertexDimensions();
        // The part's regeneration tells the user why it fails.
        if (!sketch.commit_Edit(false, &met))
            sys_error(KERN_BAD_ARGUMENT, "the part could not be regenerated");
        // The outline as the regeneration left it is the one a redo puts back.
        record_outline_change(sketch, before, marker);
        // A change that left the outline as it was leaves no step.
        if (history != nullptr && marker != nullptr && history->get_LastAddedUndoEvent() == marker &&
            is_delta_state_event(marker))
            history->erase_UndoEvent(marker);
    });
    if (made.ok())
        return {true, {}, met};
    // The rollback gave the sketch its outline back; the views' handles are
    // made again for its corners, as the change may have made others.
    sketch.refresh_Handles();
    sketch.update_display();
    // The refusal is also empty when the regeneration failed, which has told the user itself.
    return {false, refusal, {}};
}
