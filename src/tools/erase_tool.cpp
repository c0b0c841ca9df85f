#include "tools/erase_tool.h"

#include "model/design/feature.h"
#include "model/framework/entity_qvl.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/operations/erase_entities.h"
#include "model/operations/model_queries.h"
#include "model/operations/object_moves.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "pipes/pipe_entities.h"
#include "pipes/ring/pipe_undo_ring.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "platform/vm/display/entity_display_object.h"
#include "tools/single_pick.h"
#include "tools/part_or_body_highlight.h"
#include "tools/tool_manager.h"

namespace ids = services::ids;

namespace {

constexpr int erase_prompt_text = 41496;     // "Pick a model to Erase"
constexpr int erase_part_text = 41498;      // "Are you sure to Erase this Part?\nPart:"
constexpr int erase_body_text = 41499;      // "Are you sure to Erase this imported body?"

// A part still in its model, a feature still in its part: an undo may have
// taken either out since it was picked.
bool part_in_model(const smpart* part)
{
    const smpart_manager* root = part == nullptr ? nullptr : part->get_SMPartManager();
    for (smpart* p = root == nullptr ? nullptr : root->get_FirstSMPart(); p != nullptr; p = p->get_NextSMPart())
        if (p == part)
            return true;
    return false;
}

bool feature_in_part(const feature* f)
{
    const smpart* part = f == nullptr ? nullptr : f->get_SMPart();
    if (!part_in_model(part))
        return false;
    for (feature* each = part->get_FirstFeature(); each != nullptr; each = each->get_NextFeature())
        if (each == f)
            return true;
    return false;
}

}  // namespace

pipes::PipeUndoRing& vm_qvl_erase_tool::pipe_ring()
{
    return pipe_ring_ != nullptr ? *pipe_ring_ : pipes::pipe_undo_ring();
}

void vm_qvl_erase_tool::clear()
{
    body_ = nullptr;
    part_ = nullptr;
    feature_ = nullptr;
    dimension_ = nullptr;
}

void vm_qvl_erase_tool::Activate() { clear(); }

void vm_qvl_erase_tool::Deactivate()
{
    highlight(false);
    clear();
}

bool vm_qvl_erase_tool::Pick()
{
    clear();
    if (manager_ == nullptr)
        return false;
    if (single_pick_ != nullptr && single_pick_->get_PickedWidget()) {
        EntityDisplayObject* object = single_pick_->get_PickedDisplayObject();
        ENTITY* entity = object != nullptr ? object->get_Entity() : nullptr;
        if (!dimensions_neighbour().is_reference_dimension(entity))
            return false;
        dimension_ = entity;
        return true;
    }
    ENTITY* entity = manager_->get_PickedEntity(0);
    if (entity == nullptr)
        return false;
    ENTITY* owner = find_picked_feature(entity);
    if (is_feature(owner) && feature_in_part(static_cast<feature*>(owner))) {
        feature_ = static_cast<feature*>(owner);
        part_ = feature_->get_SMPart();
        return true;
    }
    if (is_smpart(owner) && part_in_model(static_cast<smpart*>(owner))) {
        part_ = static_cast<smpart*>(owner);
        return true;
    }
    if (owner != nullptr)
        return false;
    body_ = owning_body(entity);
    return body_ != nullptr;
}

// A pipe goes whole, so all of its bodies light together.
void vm_qvl_erase_tool::highlight(bool on)
{
    if (part_ == nullptr && body_ != nullptr) {
        if (const pipes::pipe* owner = pipes::pipe_of_body(body_)) {
            shell_neighbour().highlight_entities(owner->get_Bodies(), on);
            return;
        }
    }
    highlight_part_or_body(part_, body_, on);
}

bool vm_qvl_erase_tool::OnMouseMove(ToolPoint)
{
    highlight(false);
    if (Pick())
        highlight(true);
    return false;
}

bool vm_qvl_erase_tool::OnClick(ToolPoint)
{
    highlight(false);
    if (!Pick())
        return false;
    EraseFeatureFirst();
    return true;
}

void vm_qvl_erase_tool::finish()
{
    clear();
    if (single_pick_ != nullptr)
        single_pick_->Reset();
}

bool vm_qvl_erase_tool::EraseWhole()
{
    bool erased = false;
    if (part_ != nullptr) {
        const std::string question = services::load_string(erase_part_text) + " " + part_->get_SMPartName();
        if (services::message_box(question, "Korvane", services::MessageButtons::ok_cancel,
                                  services::MessageIcon::question) == services::MessageResult::ok) {
            // The part goes with every feature it holds, each recorded, so
            // that undo puts it back whole.
            // Everything that hangs on the first feature (snap points
            // included), then any feature left; the model's erase records
            // each, so that undo puts the part back whole.
            ENTITY_LIST doomed;
            smpart_manager* root = part_->get_SMPartManager();
            if (root != nullptr && part_->get_FirstFeature() != nullptr)
                doomed = root->get_Dependents(part_->get_FirstFeature(), 0);
            for (feature* f = part_->get_Feature(); f != nullptr; f = f->get_PreviousFeature())
                doomed.add(f);
            doomed.add(part_);
            shell_neighbour().remove_viewed_part(part_);
            erased = erase_entities(doomed, false);
        }
    } else if (dimension_ != nullptr) {
        // The dimension asks its own question and records its own step.
        erased = static_cast<entity_qvl*>(dimension_)->on_context_menu_command(nullptr, ids::ID_DELETE_DIMENSION);
    } else if (body_ != nullptr) {
        if (services::message_box(services::load_string(erase_body_text), "Korvane",
                                  services::MessageButtons::ok_cancel,
                                  services::MessageIcon::question) == services::MessageResult::ok) {
            // A pipe's bodies are rebuilt by the pipe, so the pipe goes whole
            // and its undo is the pipes' own ring; an imported body leaves
            // the document and the history keeps it, so that undo shows it
            // again where it was.
            if (pipes::pipe* owner = pipes::pipe_of_body(body_))
                erased = pipes::erase_pipe_with_undo(owner, pipe_ring());
            else
                erased = erase_top_level_body(body_);
        }
    }
    finish();
    return erased;
}

bool vm_qvl_erase_tool::EraseFeatureFirst()
{
    if (feature_ == nullptr)
        return EraseWhole();
    const bool erased = erase_feature(feature_, true);
    finish();
    return erased;
}

bool vm_qvl_erase_tool::OnCommand(int id)
{
    if (id != ids::ID_DELETE_PART && id != ids::ID_DELETE_FEATURE)
        return false;
    if (!Pick())
        return false;
    if (id == ids::ID_DELETE_PART)
        EraseWhole();
    else
        EraseFeatureFirst();
    return true;
}

bool vm_qvl_erase_tool::GetPrompt(ToolPoint, std::string& text)
{
    text = services::load_string(erase_prompt_text);
    return true;
}
