#include "tools/lip_cutout_tool.h"

#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "sketch/sketch_feature.h"
#include "tools/lip_cutout_tool_seams.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace {

constexpr int string_not_a_sketched_side = 41710;
constexpr int lip_hover_filter = 4;
constexpr int lip_hover_aperture = 8;

}  // namespace

bool vm_qvl_lip_cutout_tool::OnMouseMove(ToolPoint point)
{
    if (single_pick_ == nullptr)
        return false;
    single_pick_->set_HighlightOn(true);
    (void)single_pick_->Pick(point, lip_hover_filter, lip_hover_aperture);
    single_pick_->set_HighlightOn(false);
    return false;
}

bool vm_qvl_lip_cutout_tool::GetPrompt(ToolPoint, std::string& text)
{
    text = "Select edge to append Lip/Cutout";
    if (manager_ != nullptr)
        manager_->SetText(true, text);
    return true;
}

bool vm_qvl_lip_cutout_tool::OnClick(ToolPoint)
{
    EDGE* edge = manager_ != nullptr ? manager_->get_PickedEdge() : nullptr;
    if (edge == nullptr || edge->is_lost() || !is_STRAIGHT(edge->geometry()))
        return false;
    flat_object* flat = find_flat_object(edge);
    feature* owner = flat != nullptr ? flat->get_OwningFeature() : nullptr;
    if (!is_sketch_feature(owner)) {
        services::message_box(services::load_string(string_not_a_sketched_side));
        return true;
    }
    auto* sketch = static_cast<sketch_feature*>(owner);
    VERTEX_REFERENCE a, b;
    if (!get_edge_vertex_references(edge, a, b))
        return true;
    // The side runs in the profile's order: a cutting outline's edges run
    // the other way round.
    if (!flat->get_Operation())
        std::swap(a, b);
    SPAposition pa(0, 0, 0), pb(0, 0, 0);
    (void)a.get_Position(pa);
    (void)b.get_Position(pb);
    SPAposition found_a = pa, found_b = pb;
    const int i = sketch->find_NearestVertex(found_a);
    const int j = sketch->find_NearestVertex(found_b);
    const int n = sketch->get_VertexCount();
    // Points that are no vertices of the profile: nothing happens, and no
    // undo step is opened for it.
    if (i < 0 || j < 0 || (found_a - pa).len() > 1e-6 || (found_b - pb).len() > 1e-6)
        return true;
    int start = i;
    if ((i + 1) % n != j) {
        if ((j + 1) % n != i)
            return true;
        start = j;
    }
    const SPAposition s = sketch->get_VertexPosition(start), e = sketch->get_VertexPosition((start + 1) % n);
    const auto check = [s, e](const lip_cutout::Values& v) { return lip_cutout::corners_for(s, e, v).valid; };
    lip_cutout::Values values = values_;
    if (!check(values)) {
        values.distance1 = values.distance2 = 0.0;
        values.width = (e - s).len();
    }
    const LipCutoutAnswer answer = lip_cutout_dialog().run(values, (e - s).len(), !flat->get_Operation(), check);
    if (answer == LipCutoutAnswer::not_available) {
        services::message_box("The Create Lip/Cutout dialog is not available in this version.");
        return true;
    }
    if (answer != LipCutoutAnswer::ok)
        return true;
    values_ = values;
    const lip_cutout::Result made = lip_cutout::apply(sketch, start, values);
    if (!made.ok) {
        services::message_box(made.why);
        return true;
    }
    manager_->ActivateTool(tool_none, true);
    return true;
}
