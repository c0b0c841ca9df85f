#pragma once
// The one gate every change of a sketch's outline goes through, whatever
// road it comes by: a corner's handle, a typed X and Y, an arc's middle or
// centre, Remove Vertex and Insert Vertex, Edit Radius and Convert to Line,
// corners shifted together (a wall following its bend's edge), a sketch
// following its origin.
//
// The gate takes the outline before the change and the outline the change
// leaves, and judges the whole (outline_refusal): the outline one plate
// (model/operations/outline_judgement.h: no crossing, the same way round,
// every arc through its corners, no corner on another, tolerances relative
// to the plate's size) and every flange standing on one of its sides still
// fitting there with the dimensions the user gave it. Then it either
// records one undo step that holds both outlines whole (sketch_outline.h,
// sketch_outline_event.h), or puts everything back as it was (the change
// runs in one transaction that a refusal rolls back: the profile, the
// outline body, the dimensions, the history and its redo list) and says
// why, in the words of what the user did.
//
// A change made at once (a command, a dialog's OK, the panel's Apply) goes
// through change_outline. A handle's drag is judged at every step
// (sketch_feature::take_JudgedStep) and recorded when the handle is let go
// (sketch_feature::on_widget_drag), with the outline taken when it was
// pressed.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/math/spa_transf.h"
#include "sketch/sketch_outline.h"

class event_qvl;
class sketch_feature;

// Corner i (from 0) as the panel's table numbers it, from 1.
std::string corner_words(int vertex);
std::string side_words(int segment);

// Why the outline as it stands may not follow `before` (the profile before
// the change), in words that name the sketch and, where one is at fault, the
// flange; none when it may. outline_words say "the outline" where the
// sentence names the sketch already ("its outline"); empty: "the outline of
// "Sketch 1"". The outline's sides are those of its body as it stands now
// (a change of its topology has relinked the body already).
std::optional<std::string> outline_refusal(sketch_feature& sketch, const SketchProfile& before,
                                           const std::string& outline_words = {});

// The words of a refusal: "<what the user did> is refused: <why>."
std::string refusal_words(const std::string& what, const std::string& why);

// Records the change from `before` to the outline as it stands as one undo
// step: the event holding `before` goes right after `marker` (the group's
// marker, first in its group; at the end where there is none), the one
// holding the outline now at the end. `to_recorded` maps the outline now
// into the frame a redo puts it back in (a change made after a
// regeneration moved the sketch's frame is put back before the redo's
// regeneration moves the frame again). Nothing is recorded where nothing
// changed.
void record_outline_change(sketch_feature& sketch, const SketchOutline& before, event_qvl* marker,
                           const SPAtransf& to_recorded = SPAtransf());

// Whether two outlines hold the same numbers (entities and positions, to
// the last digit).
bool same_outline(const SketchOutline& a, const SketchOutline& b);
// The same but for which corner the panel has selected and which value a
// typed one locked: whether the plate's shape and its dimensions are the
// same.
bool same_shape(const SketchOutline& a, const SketchOutline& b);

// What a change answers: none when it was made; the words of its refusal
// otherwise (empty where it told the user itself, as a message box of its
// own or a failed regeneration does).
using OutlineChangeAnswer = std::optional<std::string>;

struct OutlineChangeResult {
    bool taken = false;
    // Why not, in the words of what the user did; empty when taken, or where
    // the user was told already.
    std::string refusal;
    // What the part's regeneration met when the change was taken (a fillet
    // that does not fit beside it): the caller may tell it, as a redo of
    // the step does.
    std::vector<std::string> met;
};

// One change of the outline made at once, as one undo step. `what` names
// it for a refusal ("Removing corner 3"). The change runs in a transaction
// with the step's marker; the outline it leaves is judged (outline_refusal),
// recorded (record_outline_change) and committed with the part's
// regeneration. A refusal by the change itself, the judgement or the
// regeneration rolls back everything: nothing is recorded, the redo list
// and the saved text are as they were. The caller tells the refusal.
OutlineChangeResult change_outline(sketch_feature& sketch, const std::string& what,
                                   const std::function<OutlineChangeAnswer()>& change);
