#pragma once
// The erase tool (tool 11): the part, feature, imported body or reference
// dimension under the cursor is highlighted while the mouse moves, and a
// click erases it after the user confirms: a feature face erases that
// feature with what depends on it, "Delete Part" the whole part, a pipe's
// body the whole pipe. Each erase is one undo step, and undo brings a part
// back with its features; an erased pipe comes back by the pipes' own undo
// ring, which the model's history does not replay.
// The tool holds what it picked only for the event at hand; every event
// picks afresh, so nothing an undo has taken away is acted on.

#include "tools/tool.h"

class BODY;
class ENTITY;
class feature;
class smpart;
namespace pipes {
class PipeUndoRing;
}

class vm_qvl_erase_tool : public vm_qvl_tool {
public:
    void Activate() override;
    void Deactivate() override;
    bool OnClick(ToolPoint point) override;
    bool OnMouseMove(ToolPoint point) override;
    bool GetPrompt(ToolPoint, std::string& text) override;
    // "Delete Part" (32831) erases the whole part, "Delete Feature" (32828)
    // the feature first; both on what is picked now, also while another
    // tool is active. False when nothing erasable is picked.
    bool OnCommand(int id) override;

    // Reads the manager's last pick: a reference dimension's widget, or
    // the feature, part or imported body behind the picked entity. False
    // when there is nothing to erase.
    bool Pick();
    // The part after "Are you sure to Erase this Part?" and its name, else
    // the dimension, else the imported body. True when something was erased.
    bool EraseWhole();
    // The picked feature with its dependents, else as EraseWhole.
    bool EraseFeatureFirst();

    smpart* picked_part() const { return part_; }
    feature* picked_feature() const { return feature_; }
    BODY* picked_body() const { return body_; }
    ENTITY* picked_dimension() const { return dimension_; }
    // The ring that keeps erased pipes for undo; the process's own unless
    // set (tests give their own).
    void set_pipe_undo_ring(pipes::PipeUndoRing* ring) { pipe_ring_ = ring; }

private:
    void clear();
    void highlight(bool on);
    void finish();
    pipes::PipeUndoRing& pipe_ring();

    BODY* body_ = nullptr;
    smpart* part_ = nullptr;
    feature* feature_ = nullptr;
    ENTITY* dimension_ = nullptr;
    pipes::PipeUndoRing* pipe_ring_ = nullptr;
};
