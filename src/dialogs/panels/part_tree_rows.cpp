/*
 * Reads the model into a flat list of tree rows in display order, where each row names its parent
 * by index. Both views append through add_row, and a parent goes in before its children, so a
 * parent index is smaller than the row's own. The feature view walks the root's own features and
 * then each part's; the group view descends from the group manager through two functions that call
 * each other. Rows hold plain pointers to model entities, so they must not outlive them.
 */
#include "dialogs/panels/part_tree_rows.h"

#include <cstdio>

#include "features/chamfer_attributes.h"
#include "features/chamfer_feature.h"
#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "model/design/feature.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/string_table.h"
#include "sketch/construction_entity.h"
#include "sketch/sketch_plane.h"

namespace dialogs {

namespace {

constexpr int part_manager_text = 41681;   // "Korvane Part Manager"
constexpr int group_manager_text = 41682;  // "Korvane Group Manager"

// Gives back an index and not a reference, because a later push_back may move the vector's
// storage. The first row added to an empty list gets 0.
int add_row(std::vector<PartTreeRow>& rows, int parent, std::string text, ENTITY* entity, std::uint32_t colour)
{
    rows.push_back(PartTreeRow{parent, std::move(text), entity, colour, false});
    return static_cast<int>(rows.size()) - 1;
}

std::string display_text(ENTITY* entity)
{
    std::string text;
    static_cast<entity_qvl*>(entity)->get_DisplayText(nullptr, text, 0);
    return text;
}

// The rows a feature carries below it: a sketch plane's construction
// entities, a fillet's or chamfer's corners numbered from 1.
void add_feature_children(std::vector<PartTreeRow>& rows, int at, feature* f, std::uint32_t colour)
{
    if (is_sketch_plane(f)) {
        for (construction_entity* e = static_cast<sketch_plane*>(f)->get_FirstConstructionEntity(); e != nullptr;
             e = e->get_NextConstructionEntity())
            add_row(rows, at, display_text(e), e, state_colour(e));
    } else if (is_fillet_feature(f)) {
        int number = 1;
        for (ATTRIB_FILLETDATA* a = find_ATTRIB_FILLETDATA(f); a != nullptr; a = find_next_ATTRIB_FILLETDATA(a))
            add_row(rows, at, std::to_string(number++), a, colour);
    } else if (is_chamfer_feature(f)) {
        int number = 1;
        for (ATTRIB_CHAMFERDATA* a = find_ATTRIB_CHAMFERDATA(f); a != nullptr; a = find_next_ATTRIB_CHAMFERDATA(a))
            add_row(rows, at, std::to_string(number++) + (a->get_Flip() ? " (Flipped)" : ""), a, colour);
    }
}

void add_features(std::vector<PartTreeRow>& rows, int parent, feature* first)
{
    for (feature* f = first; f != nullptr; f = f->get_NextFeature()) {
        // Fillet and chamfer corners take over this colour from their feature; construction
        // entities work out their own.
        const std::uint32_t colour = state_colour(f);
        const int at = add_row(rows, parent, f->get_FeatureName(), f, colour);
        add_feature_children(rows, at, f, colour);
        // Looked up again by index: the children added since may have moved the rows.
        rows[static_cast<std::size_t>(at)].expanded = f->get_Expanded();
    }
}

std::string member_text(ENTITY* member)
{
    // Features and construction entities have texts of their own; any other member falls back to
    // its type name.
    if (is_feature(member))
        return static_cast<feature*>(member)->get_FeatureName();
    if (is_construction_entity(member))
        return display_text(member);
    return member->type_name();
}

// Declared ahead because add_group and add_group_chain call each other, once per level of nesting.
void add_group_chain(std::vector<PartTreeRow>& rows, int parent, group* first);

void add_group(std::vector<PartTreeRow>& rows, int parent, group* g)
{
    const bool manager = is_group_manager(g);
    const int at = add_row(rows, parent, manager ? services::load_string(group_manager_text) : g->get_GroupName(), g,
                           manager ? tree_blue : tree_black);
    add_group_chain(rows, at, g->get_SubGroup());
    // Members follow the sub groups and stay black, even when suppressed or invalid.
    for (ENTITY* member : g->get_Members())
        add_row(rows, at, member_text(member), member, tree_black);
    rows[static_cast<std::size_t>(at)].expanded = g->get_Expanded();
}

// A new sub group goes to the head of its parent's list: walking the chain
// from its far end gives the groups oldest first.
void add_group_chain(std::vector<PartTreeRow>& rows, int parent, group* first)
{
    if (first == nullptr)
        return;
    group* last = first;
    while (last->get_NextGroup() != nullptr)
        last = last->get_NextGroup();
    // Ends at first, the group the caller passed in, and does not go on to whatever its previous
    // link holds. A chain of C, B, A starting at C is added as A, B, C.
    for (group* g = last; g != nullptr; g = g == first ? nullptr : g->get_PreviousGroup())
        add_group(rows, parent, g);
}

}  // namespace

std::uint32_t state_colour(const ENTITY* entity)
{
    // The cast is unchecked, so callers must pass an entity_qvl.
    const auto* e = static_cast<const entity_qvl*>(entity);
    if (e->get_Invalid() != 0)
        return tree_red;
    if (e->get_Suppressed() != 0)
        return tree_grey;
    return tree_black;
}

std::vector<PartTreeRow> feature_view_rows(const smpart_manager& root)
{
    std::vector<PartTreeRow> rows;
    std::string title = services::load_string(part_manager_text);
    if (const std::string comment = root.get_Comment(); !comment.empty())
        title += " (" + comment + ")";
    add_row(rows, -1, std::move(title), nullptr, tree_blue);
    rows.front().expanded = true;
    // The root title is row 0, so features held by the root itself hang under parent 0, ahead of
    // the parts.
    add_features(rows, 0, root.get_FirstFeature());
    for (smpart* part = root.get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart()) {
        const int at = add_row(rows, 0, part->get_SMPartName(), part, tree_black);
        add_features(rows, at, part->get_FirstFeature());
        rows[static_cast<std::size_t>(at)].expanded = part->get_Expanded();
    }
    return rows;
}

// Without a group manager the list comes back empty. Otherwise the manager is the head of a
// top-level chain with parent -1, and add_group gives it the fixed title and blue text.
std::vector<PartTreeRow> group_view_rows(const smpart_manager& root)
{
    std::vector<PartTreeRow> rows;
    if (group_manager* manager = root.get_GroupManager())
        add_group_chain(rows, -1, manager);
    return rows;
}

}  // namespace dialogs
