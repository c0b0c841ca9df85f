#include "tools/join_corner_tool.h"

#include "features/display_switches.h"
#include "features/feature_create_operations.h"
#include "features/join_corner_feature.h"
#include "model/design/feature.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_outline_gate.h"
#include "tools/tool_manager.h"

#include <utility>
#include <vector>

namespace {

constexpr int join_corner_cursor = 191;

bool same_pair(const join_corner_feature* join, const flat_object* a, const flat_object* b)
{
    return (join->get_FirstFlat() == a && join->get_SecondFlat() == b) ||
           (join->get_FirstFlat() == b && join->get_SecondFlat() == a);
}

// The outlines of a part's sketches, noted before the join is made. A join
// pulls the corners of the walls it joins to where they meet, and the
// part's regeneration writes that into the walls' sketches; recorded in
// the join's step, those changes go with it when the step is taken back
// (the dialog's Cancel) or undone, and come back with its redo.
class NotedOutlines {
public:
    explicit NotedOutlines(smpart* part) { note(part); }

    // Records, in the newest step, every noted sketch's change since it was
    // noted, and notes the outlines again.
    void record_changes(smpart* part, event_qvl* marker)
    {
        for (auto& [sketch, before] : noted_)
            record_outline_change(*sketch, before, marker);
        note(part);
    }

private:
    void note(smpart* part)
    {
        noted_.clear();
        for (feature* f = part != nullptr ? part->get_Feature() : nullptr; f != nullptr; f = f->get_PreviousFeature())
            if (auto* sketch = dynamic_cast<sketch_feature*>(f); sketch != nullptr && !sketch->is_lost())
                noted_.emplace_back(sketch, sketch->get_Outline());
    }

    std::vector<std::pair<sketch_feature*, SketchOutline>> noted_;
};

bool still_in(const smpart* part, const feature* wanted)
{
    for (const feature* f = part->get_Feature(); f != nullptr; f = f->get_PreviousFeature())
        if (f == wanted)
            return true;
    return false;
}

}  // namespace

void vm_qvl_join_corner_tool::Activate()
{
    first_ = second_ = nullptr;
    (void)set_all_display_objects(false);
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->set_cursor(join_corner_cursor);
    (void)services::show_tip_once("join_corner_tool_enable",
                                  "You have activated the Join Corner tool.\n\nExit this tool with <ESCAPE>.");
}

void vm_qvl_join_corner_tool::Deactivate()
{
    (void)services::show_tip_once("join_corner_tool_disable", "You have disabled the Join Corner tool.");
    release();
}

void vm_qvl_join_corner_tool::highlight(flat_object* flat, bool on)
{
    if (flat == nullptr || flat->get_Body3D() == nullptr)
        return;
    ENTITY_LIST bodies;
    bodies.add(flat->get_Body3D());
    (void)shell_neighbour().highlight_entities(bodies, on);
}

void vm_qvl_join_corner_tool::release()
{
    highlight(first_, false);
    highlight(second_, false);
    first_ = second_ = nullptr;
}

bool vm_qvl_join_corner_tool::GetPrompt(ToolPoint, std::string& text)
{
    text = first_ == nullptr ? "Select first sketch" : second_ == nullptr ? "Select second sketch" : "Join Corner";
    return true;
}

bool vm_qvl_join_corner_tool::OnClick(ToolPoint)
{
    flat_object* picked = manager_ != nullptr ? manager_->get_PickedFlatObject() : nullptr;
    if (picked == nullptr) {
        release();
        return false;
    }
    if (first_ == nullptr || picked == first_) {
        first_ = picked;
        highlight(first_, true);
        return true;
    }
    second_ = picked;
    highlight(second_, true);
    const std::string refused = join(first_, second_);
    if (!refused.empty())
        services::message_box(refused);
    release();
    return true;
}

std::string vm_qvl_join_corner_tool::join(flat_object* first, flat_object* second)
{
    feature* a = first->get_OwningFeature();
    feature* b = second->get_OwningFeature();
    smpart* part = a != nullptr ? a->get_SMPart() : nullptr;
    if (part == nullptr || b == nullptr || b->get_SMPart() != part)
        return "Can not join two different parts";
    if (smpart_manager* root = part->get_SMPartManager(); root != nullptr) {
        if (root->get_Dependents(a, 0).lookup(b) >= 0 || root->get_Dependents(b, 0).lookup(a) >= 0)
            return "Features dependent of each other. Can not join";
    }
    if (std::string(a->type_name()) != b->type_name())
        return "Can not join two different features.";
    for (feature* f = part->get_Feature(); f != nullptr; f = f->get_PreviousFeature())
        if (is_join_corner_feature(f) && same_pair(static_cast<join_corner_feature*>(f), first, second))
            return "Already exists";

    history_manager* history = get_active_history_manager();
    NotedOutlines outlines(part);
    record_delta_state_event();
    event_qvl* marker = history != nullptr ? history->get_LastAddedUndoEvent() : nullptr;
    join_corner_feature* made = nullptr;
    if (!api_qvl_create_join_corner_feature(part, first, second, &made).ok() || made == nullptr) {
        // Nothing was made: the opened step goes again.
        if (history != nullptr)
            (void)history->take_back_last_group();
        return "The join corner could not be created.";
    }
    // The creation is recorded before the snap points, so that taking the
    // step back on a refusal removes the feature after the snap points it
    // placed, and leaves no step behind.
    record_create_entity_event(made);
    if (!made->place_JoinSnapPoints()) {
        if (history != nullptr)
            (void)history->take_back_last_group();
        return "Can not add Join corner.\nOne or more vertices are already constrained\nby another Join Corner "
               "feature.";
    }
    (void)regenerate_part(part);
    outlines.record_changes(part, marker);
    (void)made->edit(0);
    // Kept with other values than those it was made with: the walls'
    // corners as they now stand join the step too.
    if (still_in(part, made))
        outlines.record_changes(part, marker);
    return {};
}
