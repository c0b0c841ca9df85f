#include "tools/single_pick.h"

namespace {

constexpr double no_depth = 1e300;

bool counts(const PickHit& hit, const PickLists& lists)
{
    if (lists.exclusion.contains(hit.body))
        return false;
    return lists.inclusion.empty() || lists.inclusion.contains(hit.entity);
}

const PickHit* nearest(std::span<const PickHit> hits, bool edges, const PickLists& lists)
{
    const PickHit* best = nullptr;
    for (const PickHit& hit : hits)
        if (hit.is_edge == edges && hit.depth < no_depth && counts(hit, lists) &&
            (best == nullptr || hit.depth < best->depth))
            best = &hit;
    return best;
}

bool passes(int code, int default_code, unsigned filter)
{
    return (static_cast<unsigned>(code != 0 ? code : default_code) & filter) != 0;
}

}  // namespace

bool is_special_body_code(int code) { return code == 64 || code == 128 || code == 256 || code == 512 || code == 1024; }

PickChoice choose_pick(std::span<const PickHit> hits, unsigned filter, const PickLists& lists)
{
    PickChoice choice;
    const PickHit* edge = nearest(hits, true, lists);
    const PickHit* face = nearest(hits, false, lists);
    choice.nearest_edge = edge ? edge->entity : nullptr;
    choice.nearest_face = face ? face->entity : nullptr;
    ENTITY* code64_body = nullptr;
    for (const PickHit& hit : hits)
        if (!hit.is_edge && hit.body_code == 64)
            code64_body = hit.body;
    // Special bodies are picked whole and not filtered.
    if (edge != nullptr && is_special_body_code(edge->body_code)) {
        choice.entity = code64_body != nullptr ? code64_body : edge->body;
        return choice;
    }
    if (face != nullptr && is_special_body_code(face->body_code)) {
        choice.entity = face->body;
        return choice;
    }
    const PickHit* chosen = nullptr;
    if (edge != nullptr && face != nullptr) {
        const bool bend_edge = edge->code == 2048 && face->code != 1024 && (filter & pick_bend_edge_preferred) != 0;
        chosen = (filter & pick_edge_preferred) != 0 || bend_edge ? edge : face;
    } else {
        chosen = edge != nullptr ? edge : face;
    }
    if (chosen == nullptr)
        return choice;
    if (!chosen->is_edge) {
        if (passes(chosen->code, code_plain_face, filter)) {
            choice.entity = chosen->entity;
            return choice;
        }
        chosen = edge;  // a face the filter refuses falls back to the edge
    }
    if (chosen != nullptr && passes(chosen->code, code_plain_edge, filter))
        choice.entity = chosen->entity;
    return choice;
}

std::optional<std::size_t> choose_widget(std::span<const WidgetHit> widgets, int aperture)
{
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < widgets.size(); ++i)
        if (widgets[i].hit && widgets[i].distance < aperture)
            chosen = i;
    return chosen;
}

PickSquare pick_square(int x, int y, int aperture)
{
    return {.left = x - aperture / 2, .top = y - aperture / 2, .size = aperture};
}

bool vm_qvl_single_pick::Pick(const PickInput& input, unsigned filter, int aperture)
{
    current_widget_.reset();
    current_object_ = nullptr;
    if ((filter & pick_widgets) != 0)
        current_widget_ = choose_widget(input.widgets, aperture);
    if (current_widget_)
        current_object_ = input.widgets[*current_widget_].object;
    choice_ = choose_pick(input.hits, filter, lists_);
    current_entity_ = choice_.entity;
    update_highlight();
    return current_widget_.has_value() || current_entity_ != nullptr;
}

void vm_qvl_single_pick::update_highlight()
{
    // A display object shows its own highlight; another pick's widget at the
    // same index is another object.
    if (current_object_ != highlighted_object_) {
        if (highlighted_object_)
            highlighted_object_->set_Highlighted(false);
        if (current_object_)
            current_object_->set_Highlighted(true);
        highlighted_object_ = current_object_;
    }
    if (current_widget_ != highlighted_widget_) {
        if (highlighter_ != nullptr && highlighted_widget_)
            highlighter_->highlight_widget(*highlighted_widget_, false);
        if (highlighter_ != nullptr && current_widget_)
            highlighter_->highlight_widget(*current_widget_, true);
        highlighted_widget_ = current_widget_;
    }
    if (!highlight_on_ || current_entity_ == highlighted_entity_)
        return;
    if (highlighter_ != nullptr && highlighted_entity_ != nullptr)
        highlighter_->highlight_entity(highlighted_entity_, false);
    if (highlighter_ != nullptr && current_entity_ != nullptr)
        highlighter_->highlight_entity(current_entity_, true);
    highlighted_entity_ = current_entity_;
}

void vm_qvl_single_pick::Reset()
{
    current_entity_ = nullptr;
    current_widget_.reset();
    current_object_ = nullptr;
    choice_ = {};
    const bool was_on = highlight_on_;
    highlight_on_ = true;  // so that everything highlighted comes off
    update_highlight();
    highlight_on_ = was_on;
}
