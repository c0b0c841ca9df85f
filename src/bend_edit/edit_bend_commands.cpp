/*
 * Changes the selection of bends and the bendinfo attributes on their faces together. Bends enter
 * through add_all_bends, which collects them from a BendFaceSet, and leave through
 * store_selected_bends, which writes them and adds the written faces to stored_faces. The face
 * lists of EditBendSelection are kept by hand, so code that changes bends must also bring
 * selected_faces and current into line, then rebuild candidate_faces. The commands that write
 * attributes call record_delta_state_event before their first write, so that one undo takes back
 * the whole command.
 */
#include "bend_edit/edit_bend_commands.h"

#include "model/history/event_recorders.h"
#include "model/objects/bend_info_attribs.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/messages.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double snap_tol = 1e-8;
constexpr double degrees_per_radian = 57.29577951308232;

bool in_list(const std::vector<ENTITY*>& list, const ENTITY* e)
{
    return std::find(list.begin(), list.end(), e) != list.end();
}

// Lower and upper bound snap a value lying within 1e-8 of them.
bool within(double value, double centre, double tol)
{
    // With centre 2 and tol 0.1, a value of 1.899999995 is within 1e-8 of the lower bound, becomes
    // that bound and passes; a plain comparison would lose it to rounding.
    const double lower = centre - tol;
    const double upper = centre + tol;
    if (std::fabs(value - lower) < snap_tol)
        value = lower;
    if (std::fabs(value - upper) < snap_tol)
        value = upper;
    return lower <= value && value <= upper;
}

void copy_tooling(const BendValues& from, BendValues& to)
{
    to.has_tools = from.has_tools;
    to.die_name = from.die_name;
    to.die_width = from.die_width;
    to.die_radius = from.die_radius;
    to.die_angle = from.die_angle;
    to.punch_name = from.punch_name;
    to.punch_radius = from.punch_radius;
    to.version = from.version;
    to.punch_catalogue = from.punch_catalogue;
    to.die_catalogue = from.die_catalogue;
}

// Leaves stored_faces and candidate_faces alone; the callers update them afterwards.
void empty_selection(EditBendSelection& selection)
{
    selection.bends.clear();
    selection.current = -1;
    selection.selected_faces.clear();
}

}  // namespace

bool SelectedBend::contains(const ENTITY* face) const
{
    return in_list(picked_side, face) || in_list(other_side, face);
}

SelectedBend selected_bend_from(const CollectedBend& found)
{
    SelectedBend bend;
    bend.picked_side.assign(found.same_side.begin(), found.same_side.end());
    bend.other_side.assign(found.other_side.begin(), found.other_side.end());
    bend.values.inner_radius = found.inner_radius;
    bend.values.angle = found.angle;
    bend.values.thickness = found.thickness;
    return bend;
}

bool EditBendSelection::contains(const ENTITY* face) const
{
    return std::any_of(bends.begin(), bends.end(), [&](const SelectedBend& b) { return b.contains(face); });
}

void EditBendSelection::update_candidates(const BendFaceSet& set)
{
    candidate_faces.clear();
    // Reads both other lists, so call it after they have changed.
    for (FACE* face : set.bend_faces)
        if (!in_list(selected_faces, face) && !in_list(stored_faces, face))
            candidate_faces.push_back(face);
}

bool store_selected_bends(EditBendSelection& selection, const BendFaceSet& set, bool add_mode)
{
    if (!add_mode || selection.bends.empty())
        return false;
    record_delta_state_event();
    // store_bend appends the faces it wrote to stored_faces, which keeps them out of the
    // candidates rebuilt below.
    for (const SelectedBend& bend : selection.bends)
        store_bend(bend.picked_side, bend.other_side, bend.values, selection.stored_faces);
    empty_selection(selection);
    selection.update_candidates(set);
    return true;
}

bool clear_all_bend_data(EditBendSelection& selection, const BendFaceSet& set)
{
    const auto answer = services::message_box("Clear the stored bend data of every bend of the part?", "Korvane",
                                              services::MessageButtons::yes_no, services::MessageIcon::question);
    if (answer != services::MessageResult::yes)
        return false;
    bool group_open = false;
    for (FACE* face : set.bend_faces) {
        if (find_bendinfo(face) == nullptr)
            continue;
        // The group opens at the first face that has data, so a part with none gets no empty undo
        // step.
        if (!group_open) {
            record_delta_state_event();
            group_open = true;
        }
        clear_face_bendinfo(face);
    }
    empty_selection(selection);
    selection.stored_faces.clear();
    // With the selected and stored lists both empty, every bend face is a candidate and no
    // filtering is needed.
    selection.candidate_faces.assign(set.bend_faces.begin(), set.bend_faces.end());
    return true;
}

bool clear_stored_bend(ENTITY* face, std::vector<ENTITY*>& cleared_faces)
{
    bendinfo* info = find_bendinfo(face);
    if (info == nullptr)
        return false;
    std::vector<ENTITY*> faces;
    for (bendinfo* member : bendinfo_chain(info))
        if (member->entity() != nullptr && !in_list(faces, member->entity()))
            faces.push_back(member->entity());
    // The face asked for is included even if the chain walk did not yield it.
    if (!in_list(faces, face))
        faces.push_back(face);
    record_delta_state_event();
    for (ENTITY* member_face : faces)
        clear_face_bendinfo(member_face);
    cleared_faces.insert(cleared_faces.end(), faces.begin(), faces.end());
    return true;
}

int add_all_bends(EditBendSelection& selection, const BendFaceSet& set, const AddAllFilter& filter)
{
    if (set.bend_faces.empty())
        return 0;
    // A lower bound of 0 or less is refused before anything changes: radius 1 with tolerance 1
    // gives -1.
    if ((filter.by_radius && filter.radius - filter.radius_tol <= 0.0) ||
        (filter.by_angle && filter.angle_degrees - filter.angle_tol <= 0.0))
        return -1;

    // Every face of the selection must share one body for the search to be
    // held to that body.
    const ENTITY* required_body = nullptr;
    // An empty selection sets no body, so bends of any body in the set may be added.
    bool one_body = !selection.bends.empty();
    for (const SelectedBend& bend : selection.bends)
        for (const auto* side : {&bend.picked_side, &bend.other_side})
            for (ENTITY* face : *side) {
                const ENTITY* body = get_owner(face);
                if (required_body == nullptr)
                    required_body = body;
                else if (body != required_body)
                    one_body = false;
            }
    if (!one_body)
        required_body = nullptr;

    const bool had_selection = !selection.bends.empty();
    // Copied before the loop, because each push_back makes a new last bend. With no prior
    // selection it keeps the defaults of BendValues.
    BendValues tooling;
    if (had_selection)
        copy_tooling(selection.bends.back().values, tooling);

    double thickness = filter.thickness;
    int added = 0;
    std::vector<ENTITY*> covered;
    for (FACE* face : set.bend_faces) {
        // A face of a bend already selected, or found earlier in this run,
        // would add that bend a second time.
        if (in_list(covered, face) || selection.contains(face))
            continue;
        if (required_body != nullptr && get_owner(face) != required_body)
            continue;
        CollectedBend found;
        if (!collect_bend(face, set, found))
            continue;
        // Marked before the filters run, so a bend they reject is not collected again from its
        // other faces.
        covered.insert(covered.end(), found.same_side.begin(), found.same_side.end());
        covered.insert(covered.end(), found.other_side.begin(), found.other_side.end());
        const auto overlaps = [&](const std::vector<FACE*>& faces) {
            return std::any_of(faces.begin(), faces.end(), [&](FACE* f) { return selection.contains(f); });
        };
        // The start face is unselected, yet the collected bend may still share a face with a
        // selected one; it is then skipped whole.
        if (overlaps(found.same_side) || overlaps(found.other_side))
            continue;
        if (filter.by_radius && !within(found.inner_radius, filter.radius, filter.radius_tol))
            continue;
        // The collected angle is in radians, the filter's in degrees: 1.5708 becomes about
        // 90.0002.
        if (filter.by_angle && !within(found.angle * degrees_per_radian, filter.angle_degrees, filter.angle_tol))
            continue;
        // A one-sided bend carries no thickness, so it leaves the last usable value in place.
        if (found.thickness >= snap_tol)
            thickness = found.thickness;

        SelectedBend bend = selected_bend_from(found);
        bend.values.wanted_radius = filter.wanted_radius;
        bend.values.wanted_k_factor = filter.wanted_k_factor;
        copy_tooling(tooling, bend.values);
        selection.bends.push_back(std::move(bend));
        selection.current = static_cast<int>(selection.bends.size()) - 1;
        for (const auto* side : {&selection.bends.back().picked_side, &selection.bends.back().other_side})
            selection.selected_faces.insert(selection.selected_faces.end(), side->begin(), side->end());
        ++added;
    }
    // One thickness goes to every selected bend, those from before the call included: the last one
    // found, or the filter's if none was.
    for (SelectedBend& bend : selection.bends)
        bend.values.thickness = thickness;
    selection.update_candidates(set);
    return added;
}
