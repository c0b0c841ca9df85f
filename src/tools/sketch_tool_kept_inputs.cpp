// The sketch tool's inputs set from outside a start: the Punch panel's
// freeform start on a clicked flat, and what the flange creation keeps for
// appends at a bend (the base plane, the origin source, the edge line).
// Those are plain pointers into the model that may outlive the entities:
// each is used only while the model still holds it, found by address
// among the model's planes and construction entities, never dereferenced
// before.

#include "tools/sketch_tool.h"

#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "sketch/construction_line.h"
#include "sketch/sketch_plane.h"
#include "tools/tool_manager.h"

namespace {

// Calls visit with every sketch plane of the active model.
template <class Visit>
void for_each_plane(Visit visit)
{
    history_manager* history = get_active_history_manager();
    smpart_manager* root = history == nullptr ? nullptr : history->get_SMPartManager();
    for (smpart* part = root == nullptr ? nullptr : root->get_FirstSMPart(); part != nullptr;
         part = part->get_NextSMPart())
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (is_sketch_plane(f))
                visit(static_cast<sketch_plane*>(f));
}

bool model_holds_plane(const sketch_plane* wanted)
{
    bool found = false;
    if (wanted != nullptr)
        for_each_plane([&](sketch_plane* plane) { found = found || plane == wanted; });
    return found;
}

bool model_holds_construction(const construction_entity* wanted)
{
    bool found = false;
    if (wanted != nullptr)
        for_each_plane([&](sketch_plane* plane) {
            for (construction_entity* e : plane->get_ConstructionEntities())
                found = found || e == wanted;
        });
    return found;
}

}  // namespace

sketch_plane* vm_qvl_sketch_tool::base_plane() const
{
    if (!model_holds_plane(base_plane_))
        base_plane_ = nullptr;
    return base_plane_;
}

construction_entity* vm_qvl_sketch_tool::origin_source() const
{
    if (!model_holds_construction(origin_source_))
        origin_source_ = nullptr;
    return origin_source_;
}

construction_line* vm_qvl_sketch_tool::edge_line() const
{
    if (!model_holds_construction(edge_line_))
        edge_line_ = nullptr;
    return edge_line_;
}

void vm_qvl_sketch_tool::set_SelectSketchPrompt(bool on)
{
    edge_prompt_ = on;
    // Such a start runs no Create New Sketch dialog: it leaves the part's
    // tooling as it is, whatever an earlier dialog chose.
    if (on)
        tooling_from_dialog_ = false;
}

bool start_freeform_sketch_on_flat(vm_qvl_tool_manager& manager)
{
    auto* sketch = dynamic_cast<vm_qvl_sketch_tool*>(manager.tool(tool_sketch));
    if (sketch == nullptr)
        return false;
    manager.ActivateTool(tool_none, true);
    manager.ActivateTool(tool_sketch, true);
    sketch->set_Mode(vm_qvl_sketch_tool::mode_edge);
    sketch->set_SketchType(vm_qvl_sketch_tool::sketch_freeform);
    sketch->set_OnBaseLine(false);
    sketch->set_SelectSketchPrompt(true);
    return true;
}
