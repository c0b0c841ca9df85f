#include "tools/lip_cutout_tool.h"

#include "display/dimension_display_object.h"
#include "features/display_switches.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "platform/vm/view/view_interface.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "tools/lip_cutout_tool_drawing.h"
#include "tools/lip_cutout_tool_seams.h"
#include "tools/single_pick.h"
#include "tools/preview_objects.h"
#include "tools/tool_manager.h"

namespace {

constexpr int string_not_a_sketched_side = 41710;
constexpr int lip_hover_filter = 4;
constexpr int lip_hover_aperture = 8;
constexpr int lip_cursor = 193;

vm_vec3 lip_vec(const SPAposition& p) { return {p.x(), p.y(), p.z()}; }
vm_vec3 lip_vec(const SPAvector& v) { return {v.x(), v.y(), v.z()}; }

double lip_dimension_offset()
{
    if (!COptionsHolder::HasGeneral())
        return 0.0;
    const COptionsDesigner& designer = COptionsHolder::GetDesigner();
    return designer.m_dblExtendBeyondDimLines + designer.m_dblOffsetFromContour;
}

}  // namespace

vm_qvl_lip_cutout_tool::vm_qvl_lip_cutout_tool() : drawing_(vm_make<LipCutoutToolDrawing>(this))
{
    for (auto& dimension : dimensions_) {
        dimension = vm_make<vm_qvl_dimension_display_object>();
        dimension->set_Suppressed(true);
    }
}

vm_qvl_lip_cutout_tool::~vm_qvl_lip_cutout_tool()
{
    show_preview(false);
    drawing_->Detach();
}

IVMView* vm_qvl_lip_cutout_tool::view() const
{
    ToolView* tool_view = manager_ != nullptr ? manager_->get_View() : nullptr;
    return tool_view != nullptr ? tool_view->visualization_view() : nullptr;
}

bool vm_qvl_lip_cutout_tool::own_view_is_flat_pattern() const
{
    ToolView* tool_view = manager_ != nullptr ? manager_->get_View() : nullptr;
    return tool_view != nullptr && tool_view->display_type() == display_flat_pattern;
}

// The features' own widgets (construction lines, sketch handles) would take
// the click meant for a side (a rectangle's offset lines lie along its
// sides) and clutter the preview drawn over it.
void vm_qvl_lip_cutout_tool::Activate()
{
    show_preview(false);
    (void)set_all_display_objects(false);
}

int vm_qvl_lip_cutout_tool::GetCursor() { return lip_cursor; }

void vm_qvl_lip_cutout_tool::Deactivate() { show_preview(false); }

void vm_qvl_lip_cutout_tool::show_preview(bool on)
{
    preview_on_ = on;
    // In every window of the sketch's document.
    show_preview_in_list(on, sketch_, view(), shown_in_, drawing_.get(), dimensions_);
    if (on)
        update_Dimensions();
    drawing_->Redisplay();
}

void vm_qvl_lip_cutout_tool::preview_values(const lip_cutout::Values& values)
{
    shown_ = values;
    if (!preview_on_)
        return;
    update_Dimensions();
    // Every window that holds the drawing draws again.
    drawing_->Redisplay();
}

lip_cutout::Corners vm_qvl_lip_cutout_tool::corners_of(const lip_cutout::Values& values) const
{
    return lip_cutout::corners_for(outline_, values);
}

std::optional<lip_cutout_preview::Preview> vm_qvl_lip_cutout_tool::get_Preview() const
{
    if (!preview_on_ || outline_.count() < 3)
        return std::nullopt;
    return lip_cutout_preview::compute(outline_.start(), outline_.end(), corners_of(shown_), frame_);
}

const IVMDisplayObject* vm_qvl_lip_cutout_tool::get_Drawing() const { return drawing_.get(); }

vm_qvl_dimension_display_object* vm_qvl_lip_cutout_tool::get_Dimension(int index, bool flat_pattern) const
{
    if (index < 0 || index > 1)
        return nullptr;
    return dimensions_[static_cast<std::size_t>(index + (flat_pattern ? 2 : 0))].get();
}

vm_qvl_dimension_display_object* vm_qvl_lip_cutout_tool::get_Dimension(int index) const
{
    return get_Dimension(index, own_view_is_flat_pattern());
}

void vm_qvl_lip_cutout_tool::update_Dimensions()
{
    place_dimensions(false);
    place_dimensions(true);
}

void vm_qvl_lip_cutout_tool::place_dimensions(bool flat_pattern)
{
    const std::optional<lip_cutout_preview::Preview> preview = get_Preview();
    const lip_cutout_preview::Dimension* placed[2] = {preview ? &preview->first : nullptr,
                                                      preview ? &preview->second : nullptr};
    // The dimensions stand clear of a lip, beyond its outer side.
    const double offset = lip_dimension_offset() + (shown_.length > 0.0 ? shown_.length : 0.0);
    for (int i = 0; i < 2; ++i) {
        vm_qvl_dimension_display_object& dimension = *get_Dimension(i, flat_pattern);
        if (placed[i] == nullptr || !placed[i]->shown) {
            dimension.set_Suppressed(true);
            continue;
        }
        const lip_cutout_preview::DimensionPlacement at =
            lip_cutout_preview::place(*placed[i], *preview, frame_, flat_pattern);
        dimension.set_Offset(offset);
        dimension.SetLinear(lip_vec(at.from), lip_vec(at.to), lip_vec(at.offset_direction), lip_vec(at.from),
                            lip_vec(at.normal), nullptr, nullptr, 0, 0, at.view_kind);
    }
}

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

bool vm_qvl_lip_cutout_tool::refuse_edge()
{
    services::message_box(services::load_string(string_not_a_sketched_side));
    return true;
}

bool vm_qvl_lip_cutout_tool::OnClick(ToolPoint)
{
    EDGE* edge = manager_ != nullptr ? manager_->get_PickedEdge() : nullptr;
    if (edge == nullptr || edge->is_lost())
        return false;
    flat_object* flat = find_flat_object(edge);
    // An edge on no flat is none of this tool's business: the manager
    // handles the click as it handles any other.
    if (flat == nullptr)
        return false;
    // Any edge of a flat that is no straight side of its sketch's profile
    // is told so, rather than ignored: the user clicked it meaning a lip.
    feature* owner = flat->get_OwningFeature();
    if (!is_sketch_feature(owner) || !is_STRAIGHT(edge->geometry()))
        return refuse_edge();
    auto* sketch = static_cast<sketch_feature*>(owner);
    VERTEX_REFERENCE a, b;
    if (!get_edge_vertex_references(edge, a, b))
        return refuse_edge();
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
    // Ends that are not two neighbouring vertices of the profile: an edge
    // a punch, cut or relief made, or one across the sheet.
    if (i < 0 || j < 0 || (found_a - pa).len() > 1e-6 || (found_b - pb).len() > 1e-6)
        return refuse_edge();
    int start = i;
    if ((i + 1) % n != j) {
        if ((j + 1) % n != i)
            return refuse_edge();
        start = j;
    }
    const SPAposition s = sketch->get_VertexPosition(start), e = sketch->get_VertexPosition((start + 1) % n);
    frame_.sketch_to_model =
        sketch->get_FlatObject() != nullptr ? sketch->get_FlatObject()->get_ReferenceToModelTransf() : SPAtransf();
    frame_.thickness_offset = SPAvector(0.0, 0.0, 0.0);
    if (auto* plane = dynamic_cast<sketch_plane*>(sketch->get_SketchPlane())) {
        frame_.thickness_offset = plane->get_ModelThicknessOffset();
        if (!plane->get_FrontSide())
            frame_.thickness_offset = -frame_.thickness_offset;
    }
    sketch_ = sketch;
    outline_ = lip_cutout::outline_of(sketch, start);
    // Each check of the dialog's values also moves the preview to them.
    const auto check = [this](const lip_cutout::Values& v) {
        preview_values(v);
        return corners_of(v).valid;
    };
    lip_cutout::Values values = values_;
    if (!corners_of(values).valid) {
        values.distance1 = values.distance2 = 0.0;
        values.width = (e - s).len();
    }
    shown_ = values;
    show_preview(true);
    const LipCutoutAnswer answer = lip_cutout_dialog().run(values, (e - s).len(), !flat->get_Operation(), check);
    show_preview(false);
    sketch_ = nullptr;
    if (answer == LipCutoutAnswer::not_available) {
        services::message_box("The Create Lip/Cutout dialog is not available in this version.");
        return true;
    }
    // Cancel leaves the click to the manager, which goes on to the single
    // pick's select path, as for a click on no side.
    if (answer != LipCutoutAnswer::ok)
        return false;
    values_ = values;
    const lip_cutout::Result made = lip_cutout::apply(sketch, start, values);
    if (!made.ok) {
        services::message_box(made.why);
        return true;
    }
    // The change regenerated the part through the model alone; the
    // application's regeneration also rebuilds what its windows show, which
    // otherwise keep the part's replaced bodies.
    if (NeighbourSlot<RegenerationNeighbour>::installed() != nullptr && sketch->get_SMPart() != nullptr)
        (void)regeneration_neighbour().regenerate_part(sketch->get_SMPart());
    // The change showed the plane with its new dimension lines while it
    // regenerated them; the part is left showing its bodies alone, as the
    // tool found it.
    (void)set_all_display_objects(false);
    manager_->ActivateTool(tool_none, true);
    return true;
}
