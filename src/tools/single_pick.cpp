/*
 * Decides what lies under the cursor and keeps its highlight in step. The free functions choose an
 * entity from the hits and a widget by distance; find stores their results in candidate_ and
 * choice_. Pick and ProcessMouseEvent then call take_candidate and update_highlight, in that
 * order, because the highlight is worked out from current_. The query methods ending in At stop
 * after the search, so they change candidate_ and choice_ but no highlight.
 */
#include "tools/single_pick.h"

namespace {

constexpr double no_depth = 1e300;

// Exclusion goes by body and wins over inclusion, which goes by entity. An empty inclusion list
// lets everything else through.
bool counts(const PickHit& hit, const PickLists& lists)
{
    if (lists.exclusion.contains(hit.body))
        return false;
    return lists.inclusion.empty() || lists.inclusion.contains(hit.entity);
}

// Of hits at equal depth the earlier stays, as only a smaller depth replaces it. Null when no hit
// of the wanted kind counts.
const PickHit* nearest(std::span<const PickHit> hits, bool edges, const PickLists& lists)
{
    const PickHit* best = nullptr;
    for (const PickHit& hit : hits)
        if (hit.is_edge == edges && hit.depth < no_depth && counts(hit, lists) &&
            (best == nullptr || hit.depth < best->depth))
            best = &hit;
    return best;
}

// A hit with code 0 is tested under the default code; one bit shared with the filter is enough.
bool passes(int code, int default_code, unsigned filter)
{
    return (static_cast<unsigned>(code != 0 ? code : default_code) & filter) != 0;
}

}  // namespace

// Compared as whole values, not as bits: 192, which is 64 + 128, is not special.
bool is_special_body_code(int code) { return code == 64 || code == 128 || code == 256 || code == 512 || code == 1024; }

PickChoice choose_pick(std::span<const PickHit> hits, unsigned filter, const PickLists& lists)
{
    PickChoice choice;
    const PickHit* edge = nearest(hits, true, lists);
    const PickHit* face = nearest(hits, false, lists);
    // Stored before the filter is applied, so PickEdgeAt and PickFaceAt can return an entity the
    // filter refuses.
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
        // A face beats an edge whatever their depths, unless the filter prefers edges. With only
        // the bend preference set, an edge of code 2048 wins over a face of code 0 but loses to
        // one of code 1024.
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
        // The edge may be null here. There is no fallback the other way: a refused edge leaves the
        // entity null.
        chosen = edge;  // a face the filter refuses falls back to the edge
    }
    if (chosen != nullptr && passes(chosen->code, code_plain_edge, filter))
        choice.entity = chosen->entity;
    return choice;
}

// Neither loop stops at a match, so the last matching widget wins, not the closest. A distance
// equal to the aperture is out of reach.
std::optional<std::size_t> choose_widget(std::span<const WidgetHit> widgets, int aperture)
{
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < widgets.size(); ++i)
        if (widgets[i].hit && widgets[i].distance < aperture)
            chosen = i;
    if (chosen)
        return chosen;
    // A text is part of its widget, but a handle under it stays within reach.
    for (std::size_t i = 0; i < widgets.size(); ++i)
        if (widgets[i].over_text)
            chosen = i;
    return chosen;
}

PickSquare pick_square(int x, int y, int aperture)
{
    // The halves are whole numbers: aperture 5 at x = 10 starts at 8 and covers 8 to 12, while
    // aperture 4 covers 8 to 11, one pixel more on the left.
    return {.left = x - aperture / 2, .top = y - aperture / 2, .size = aperture};
}

bool vm_qvl_single_pick::find(const PickInput& input)
{
    candidate_ = {};
    if ((filter_ & pick_widgets) != 0)
        candidate_.widget = choose_widget(input.widgets, aperture_);
    if (candidate_.widget)
        candidate_.object = input.widgets[*candidate_.widget].object;
    // Runs even when a widget was found, so a candidate can carry both a widget and an entity.
    choice_ = choose_pick(input.hits, filter_, lists_);
    candidate_.entity = choice_.entity;
    return candidate_.widget.has_value() || candidate_.entity != nullptr;
}

bool vm_qvl_single_pick::find_at(ToolPoint position)
{
    // choice_ is emptied too, or PickEdgeAt and PickFaceAt would return entities from an earlier
    // search.
    if (pick_view_ == nullptr) {
        candidate_ = {};
        choice_ = {};
        return false;
    }
    display_type_ = pick_view_->display_type();
    return find(pick_view_->pick_input(position));
}

bool vm_qvl_single_pick::Pick(const PickInput& input, unsigned filter, int aperture)
{
    // Filter and aperture are kept, so later searches by mouse event or query use them as well.
    filter_ = filter;
    aperture_ = aperture;
    const bool found = find(input);
    take_candidate();
    update_highlight();
    return found;
}

bool vm_qvl_single_pick::Pick(ToolPoint position, unsigned filter, int aperture)
{
    filter_ = filter;
    aperture_ = aperture;
    const bool found = find_at(position);
    take_candidate();
    update_highlight();
    return found;
}

ENTITY* vm_qvl_single_pick::PickEntityAt(ToolPoint position)
{
    find_at(position);
    return candidate_.entity;
}

EntityDisplayObject* vm_qvl_single_pick::PickWidgetAt(ToolPoint position)
{
    find_at(position);
    return candidate_.object.get();
}

ENTITY* vm_qvl_single_pick::PickEdgeAt(ToolPoint position)
{
    find_at(position);
    return choice_.nearest_edge;
}

ENTITY* vm_qvl_single_pick::PickFaceAt(ToolPoint position)
{
    find_at(position);
    return choice_.nearest_face;
}

// Object, widget index and entity are tracked apart, each switched off before the new one goes on,
// and left alone when unchanged.
void vm_qvl_single_pick::update_highlight()
{
    // A display object shows its own highlight; another pick's widget at the
    // same index is another object.
    if (current_.object != highlighted_object_) {
        if (highlighted_object_)
            highlighted_object_->set_Highlighted(false);
        if (current_.object)
            current_.object->set_Highlighted(true);
        highlighted_object_ = current_.object;
    }
    if (current_.widget != highlighted_widget_) {
        if (highlighter_ != nullptr && highlighted_widget_)
            highlighter_->highlight_widget(*highlighted_widget_, false);
        if (highlighter_ != nullptr && current_.widget)
            highlighter_->highlight_widget(*current_.widget, true);
        highlighted_widget_ = current_.widget;
    }
    // With highlighting off, highlighted_entity_ keeps the entity still lit, so that a later call
    // can take it off.
    if (!highlight_on_ || current_.entity == highlighted_entity_)
        return;
    if (highlighter_ != nullptr && highlighted_entity_ != nullptr)
        highlighter_->highlight_entity(highlighted_entity_, false);
    if (highlighter_ != nullptr && current_.entity != nullptr)
        highlighter_->highlight_entity(current_.entity, true);
    highlighted_entity_ = current_.entity;
}

void vm_qvl_single_pick::Reset()
{
    // Emptied before update_highlight, which then finds nothing current and switches off whatever
    // is lit.
    current_ = {};
    candidate_ = {};
    choice_ = {};
    const bool was_on = highlight_on_;
    highlight_on_ = true;  // so that everything highlighted comes off
    update_highlight();
    highlight_on_ = was_on;
    if (manager_ != nullptr) {
        manager_->set_PickedEntity(nullptr);
        // The punch placement tool places on the face of the last pick; a
        // reset pick must not leave it placing on a face nobody sees chosen.
        if (IQVLPunchTool* punch = manager_->get_PunchTool())
            punch->ResetContextFace();
    }
}

// Drops widgets without calling them or the highlighter. The highlighted pair must go too, or the
// next update_highlight would still switch off the forgotten ones. The entity and its highlight
// stay.
void vm_qvl_single_pick::ForgetWidgets()
{
    candidate_.widget.reset();
    candidate_.object = nullptr;
    current_.widget.reset();
    current_.object = nullptr;
    highlighted_widget_.reset();
    highlighted_object_ = nullptr;
}

void vm_qvl_single_pick::set_SelectionMode(bool on)
{
    selection_mode_ = on;
    selection_held_ = false;
    Reset();
}

void vm_qvl_single_pick::ProcessMouseEvent(int kind, ToolPoint position, bool left)
{
    switch (kind) {
    case 2:
        mouse_state_ = 3;
        return;
    case 3:
        mouse_state_ = 4;
        return;
    case 1:
        if (left) {
            const bool found = find_at(position);
            take_candidate();
            // In selection mode a press that finds nothing releases the held selection.
            if (selection_mode_)
                selection_held_ = found;
            update_highlight();
            mouse_state_ = 2;
        }
        return;
    default:
        break;
    }
    // Kind 3 leaves state 4, so the next event of another kind than 1 to 3 starts from an empty
    // pick. State 1, set at the end, makes this happen once.
    if (mouse_state_ == 4) {
        current_ = {};
        candidate_ = {};
    }
    // With left set and picking under a pressed button not allowed, there is no search and the
    // highlight stays as it is.
    if (!left || pick_while_button_down_) {
        if (selection_held_)
            candidate_ = current_;  // the held selection stands
        else
            find_at(position);
        take_candidate();
        update_highlight();
    }
    mouse_state_ = 1;
}
