/*
 * Creates, erases and shows reference dimensions under the active part manager's dimension
 * manager. The four creation forms test their codes and meet in create_dimension, which builds the
 * dimension, its two ends and its plane, fills them, regenerates and records the creation, or
 * takes everything back when a step fails. The two interactive deletions mark what is concerned,
 * ask the user and then go through erase_reference_dimension, which detaches the dimension and its
 * dimension system and records them for undo. The show functions only set switches on the manager.
 */
#include "dimensions/operations/reference_dimension_operations.h"

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_create_operations.h"
#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "model/design/design_entity.h"
#include "model/groups/group.h"
#include "model/operations/erase_entities.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "platform/services/application_globals.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_table.h"
#include "sketch/snap_point.h"
#include "sketch/snap_references.h"

#include <optional>

namespace dimensions {

namespace {

constexpr int delete_dimension_text = 61653;  // "Delete dimension."
constexpr int erase_all_text = 61660;         // "Are you sure to Erase all ref. dimensions"

// Both this and the next test accept a closed range, so they stay right only while the enumerators
// between the two ends belong to the same family.
bool standard_plane(int kind) { return kind >= plane_xy && kind <= plane_xz; }
bool distance_type(int type) { return type >= horizontal_dimension && type <= aligned_dimension; }

// Only creation passes make as true. Erasing and showing pass false, so asking about dimensions in
// a part without a manager does not create one.
reference_dimension_manager* active_manager(bool make)
{
    smpart_manager* root = get_active_smpart_manager();
    if (root == nullptr)
        return nullptr;
    auto* manager = dynamic_cast<reference_dimension_manager*>(root->get_ReferenceDimensionManager());
    // The result code is dropped because callers judge by the pointer alone.
    if (manager == nullptr && make)
        (void)api_qvl_create_reference_dimension_manager(root, &manager);
    return manager;
}

// The ends of one dimension: one or two position snap points each.
struct EndPositions {
    SPAposition first;
    // Left empty for a distance dimension, whose ends are single points; filled with the leg's end
    // for a line angle dimension.
    std::optional<SPAposition> second;
};

// A plane of three points, or a standard plane.
struct PlaneRequest {
    int kind = plane_xy;
    // The three points count only when kind is plane_by_snap_points; for a standard plane
    // fill_plane returns before it reads them.
    SPAposition origin;
    SPAposition major_axis_end;
    SPAposition minor_axis_end;
};

// Makes the snap points of one end with the dimension point as their owner and stores them in its
// parameter slots. False can come after the first slot was filled, so the caller has to erase the
// point rather than go on with it.
bool fill_end(reference_dimension_point* point, const EndPositions& at)
{
    snap_point* first = make_snap_point(nullptr, at.first, point);
    if (first == nullptr)
        return false;
    point->set_SnapPointParameter(parameter::snap_point_1, static_cast<ATTRIB*>(first), 0);
    if (at.second) {
        snap_point* second = make_snap_point(nullptr, *at.second, point);
        if (second == nullptr)
            return false;
        point->set_SnapPointParameter(parameter::snap_point_2, static_cast<ATTRIB*>(second), 0);
    }
    return true;
}

// Kind and offset are set for every plane, so an offset also moves a plane defined by points. Only
// a plane by snap points goes on to fill its five slots.
bool fill_plane(reference_dimension_coordinat_system* plane, const PlaneRequest& request, double offset)
{
    plane->set_Kind(request.kind);
    plane->set_Offset(offset);
    if (request.kind != plane_by_snap_points)
        return true;
    // Three points fill five slots, because each axis is stored as a start and an end and both
    // start at the origin. Each slot gets a snap point of its own, although three of them lie at
    // the same place.
    const struct {
        ParameterId id;
        SPAposition at;
    } slots[] = {{parameter::plane_origin, request.origin},
                 {parameter::major_axis_start, request.origin},
                 {parameter::major_axis_end, request.major_axis_end},
                 {parameter::minor_axis_start, request.origin},
                 {parameter::minor_axis_end, request.minor_axis_end}};
    for (const auto& s : slots) {
        snap_point* made = make_snap_point(nullptr, s.at, plane);
        if (made == nullptr)
            return false;
        plane->set_SnapPointParameter(s.id, static_cast<ATTRIB*>(made), 0);
    }
    return true;
}

// Every form ends here once its codes passed their tests.
bool create_dimension(int type, const EndPositions& start, const EndPositions& end, const SPAposition& location,
                      const PlaneRequest& plane_request, double offset, const std::string& text)
{
    // The manager is made here when the part has none yet. It is not among the things undo_made
    // removes, so it stays even if the dimension fails.
    reference_dimension_manager* manager = active_manager(true);
    if (manager == nullptr)
        return false;
    reference_dimension* dimension = nullptr;
    if (!api_qvl_create_reference_dimension(manager, &dimension).ok() || dimension == nullptr)
        return false;
    // These start as null so that undo_made can tell which parts exist. If filling the second end
    // fails, plane is still null and is skipped, while the second end, the first end and the
    // dimension are erased in that order.
    reference_dimension_point* first = nullptr;
    reference_dimension_point* second = nullptr;
    reference_dimension_coordinat_system* plane = nullptr;
    // What the call made so far goes again, newest first.
    const auto undo_made = [&] {
        for (entity_qvl* made : {static_cast<entity_qvl*>(plane), static_cast<entity_qvl*>(second),
                                 static_cast<entity_qvl*>(first)})
            if (made != nullptr)
                made->erase();
        dimension->erase();
        return false;
    };
    // An object that was created but could not be filled counts as a failure too. The pointer is
    // already set by then, so undo_made erases it with the rest.
    if (!api_qvl_create_reference_dimension_point(dimension, &first).ok() || first == nullptr ||
        !fill_end(first, start))
        return undo_made();
    if (!api_qvl_create_reference_dimension_point(dimension, &second).ok() || second == nullptr ||
        !fill_end(second, end))
        return undo_made();
    if (!api_qvl_create_reference_dimension_coordinat_system(dimension, &plane).ok() || plane == nullptr ||
        !fill_plane(plane, plane_request, offset))
        return undo_made();
    const int display_configuration =
        services::SettingsProfile::current().get_int("DialogReferenceDimension", "m_intDimensionDisplayConfig", 0);
    // Without an active view (a builder run in the background) the
    // dimension lives in the model, where its positions were given.
    const int view_type = services::get_active_view_display_type();
    dimension->set_Space(view_type == flat_pattern_space ? flat_pattern_space : model_space);
    // Type, ends, plane and location are all in place before the dimension is regenerated and
    // added to the view, so neither step meets a half-filled dimension.
    dimension->set_Type(type);
    dimension->set_DisplayConfiguration(display_configuration);
    dimension->set_Text(text);
    dimension->set_StartPoint(first);
    dimension->set_EndPoint(second);
    dimension->set_Plane(plane);
    dimension->set_Location(location);
    dimension->set_TextParameter(0.0);
    dimension->set_ShowDisplayObjects(true);
    (void)dimension->regenerate_end();
    (void)add_dimension_to_active_view(dimension);
    // The creation joins the caller's open undo group: undoing the group
    // takes the dimension away with everything else the caller made.
    record_create_entity_event(dimension);
    return true;
}

PlaneRequest defined_plane(const SPAposition& origin, const SPAposition& major_end, const SPAposition& minor_end)
{
    // The braces follow the member order of PlaneRequest: kind, origin, major axis end, minor axis
    // end. Reordering the members would swap the points without a compile error.
    return PlaneRequest{plane_by_snap_points, origin, major_end, minor_end};
}

}  // namespace

// Both codes are tested before anything is made, so a refused call leaves the model unchanged.
bool create_reference_dimension(SPAposition first, SPAposition second, SPAposition location, int type, int plane_kind,
                                double offset, std::string text)
{
    if (!distance_type(type) || !standard_plane(plane_kind))
        return false;
    PlaneRequest plane;
    plane.kind = plane_kind;
    // The empty braces leave the optional second position unset, so each end gets one snap point.
    return create_dimension(type, {first, {}}, {second, {}}, location, plane, offset, text);
}

bool create_reference_dimension_in_plane(SPAposition first, SPAposition second, SPAposition location, int type,
                                         SPAposition origin, SPAposition major_axis_end, SPAposition minor_axis_end,
                                         double offset, std::string text)
{
    if (!distance_type(type))
        return false;
    return create_dimension(type, {first, {}}, {second, {}}, location,
                            defined_plane(origin, major_axis_end, minor_axis_end), offset, text);
}

bool create_reference_dimension_between_lines(SPAposition first_start, SPAposition first_end,
                                              SPAposition second_start, SPAposition second_end, SPAposition location,
                                              int plane_kind, double offset, std::string text)
{
    if (!standard_plane(plane_kind))
        return false;
    PlaneRequest plane;
    plane.kind = plane_kind;
    // The first pair becomes the start point and the second pair the end point, each holding two
    // snap points that span one line.
    return create_dimension(line_angle_dimension, {first_start, first_end}, {second_start, second_end}, location,
                            plane, offset, text);
}

bool create_reference_dimension_between_lines_in_plane(SPAposition first_start, SPAposition first_end,
                                                       SPAposition second_start, SPAposition second_end,
                                                       SPAposition location, SPAposition origin,
                                                       SPAposition major_axis_end, SPAposition minor_axis_end,
                                                       double offset, std::string text)
{
    return create_dimension(line_angle_dimension, {first_start, first_end}, {second_start, second_end}, location,
                            defined_plane(origin, major_axis_end, minor_axis_end), offset, text);
}

// Gathers what hangs on the dimension while the links can still be followed. A null dimension
// gives empty links, and a system of another class gives only the system itself. The driven entity
// is filled in only for a system stored in the part, so callers must expect it to be missing.
DimensionSystemLinks collect_dimension_system_links(const reference_dimension* dimension)
{
    DimensionSystemLinks links;
    if (dimension == nullptr)
        return links;
    links.system = dimension->get_ParametricDimension();
    if (!is_dimension_system3d_ver2(links.system))
        return links;
    const auto* system = static_cast<const dimension_system3d_ver2*>(links.system);
    // Undo puts the system back after the feature it followed.
    links.system_previous = system->get_PreviousFeature();
    // What a stored system drives belongs to the dimension's constraint.
    if (system->is_stored_in_part())
        links.driven = system->get_DrivenEntity();
    return links;
}

// Removes one dimension without asking. It records the deletions but no delta state: the two
// interactive callers do that themselves beforehand, and any other caller that wants one has to do
// the same.
bool erase_reference_dimension(reference_dimension* dimension, bool record_undo)
{
    if (dimension == nullptr)
        return false;
    // The links and the previous neighbour are read before the detach, because the delete event
    // needs the place the dimension had in its chain.
    const DimensionSystemLinks links = collect_dimension_system_links(dimension);
    reference_dimension* previous = dimension->get_Previous();
    dimension->detach();
    // A dimension without a system gives null here, and the casts and tests below pass that
    // through, so only the dimension itself is handled.
    auto* system = dynamic_cast<entity_qvl*>(links.system);
    if (system != nullptr)
        system->detach();
    // The driven entity is left alone: erasing an annotation never takes
    // model geometry with it, the entity keeps the value it has now.
    if (record_undo) {
        record_delete_entity_event(dimension, previous);
        if (system != nullptr)
            record_delete_entity_event(system, links.system_previous);
    }
    // The group the dimension system was made in ("Dimension System 3D")
    // goes with it once it holds nothing else.
    if (auto* member = dynamic_cast<design_entity*>(system))
        leave_parent_group_when_emptied(member->get_GroupOwner(), record_undo);
    return true;
}

// Asks about a single dimension with it and its driven entity highlighted. True says that a
// dimension was given and the question was put, not that it was erased; a caller who needs to know
// has to look at the dimension.
bool delete_reference_dimension(reference_dimension* dimension, bool record_undo)
{
    if (dimension == nullptr)
        return false;
    const DimensionSystemLinks links = collect_dimension_system_links(dimension);
    auto* driven = dynamic_cast<entity_qvl*>(links.driven);
    // The driven entity's state is saved before it is marked, since marking overwrites both
    // switches.
    const bool driven_shown = driven != nullptr && driven->get_ShowDisplayObjects();
    const bool driven_highlighted = driven != nullptr && driven->get_Highlighted();
    dimension->set_ShowDisplayObjects(true);
    dimension->set_Highlighted(true);
    if (driven != nullptr) {
        driven->set_ShowDisplayObjects(true);
        driven->set_Highlighted(true);
    }
    (void)shell_neighbour().redraw_active_view();
    const auto answer = services::message_box(services::load_string(delete_dimension_text), "Korvane",
                                              services::MessageButtons::yes_no, services::MessageIcon::question);
    if (answer == services::MessageResult::yes) {
        // The marks come off before the erase, while the dimension is still attached.
        dimension->set_ShowDisplayObjects(false);
        dimension->set_Highlighted(false);
        if (driven != nullptr) {
            driven->set_ShowDisplayObjects(driven_shown);
            driven->set_Highlighted(false);
        }
        if (record_undo)
            record_delta_state_event();
        (void)erase_reference_dimension(dimension, record_undo);
    } else {
        dimension->set_ShowDisplayObjects(true);
        dimension->set_Highlighted(false);
        // The driven entity shows again what it showed before it was marked.
        if (driven != nullptr) {
            driven->set_ShowDisplayObjects(driven_shown);
            driven->set_Highlighted(driven_highlighted);
        }
    }
    (void)shell_neighbour().redraw_active_view();
    return true;
}

// Asks once for all dimensions that are not hidden. False covers a missing manager, nothing to
// erase and an answer other than yes, so it does not tell a refusal from an empty part.
bool erase_all_reference_dimensions(bool record_undo)
{
    reference_dimension_manager* manager = active_manager(false);
    if (manager == nullptr)
        return false;
    struct Marked {
        reference_dimension* dimension;
        bool hidden;
        bool shown;
    };
    // The list is complete before anything is changed. The erase loop can then detach dimensions
    // without depending on get_Next of one that has already gone.
    std::vector<Marked> marked;
    for (reference_dimension* d = manager->get_FirstReferenceDimension(); d != nullptr; d = d->get_Next())
        if (!d->get_Hidden())
            marked.push_back({d, d->get_Hidden(), d->get_ShowDisplayObjects()});
    if (marked.empty())
        return false;
    // A dimension that is not hidden may still have its display objects off. It is switched on
    // here so that the user sees all that the question covers.
    for (const Marked& m : marked) {
        m.dimension->set_ShowDisplayObjects(true);
        m.dimension->set_Hidden(false);
        m.dimension->set_Highlighted(true);
        m.dimension->update_display();
    }
    (void)shell_neighbour().redraw_active_view();
    const auto answer = services::message_box(services::load_string(erase_all_text), "Korvane",
                                              services::MessageButtons::yes_no, services::MessageIcon::question);
    // The saved state returns whatever the answer is. After a no, a dimension that was switched
    // off is off again; after a yes, each one is erased in its own state and not in the marked
    // one.
    for (const Marked& m : marked) {
        m.dimension->set_ShowDisplayObjects(m.shown);
        m.dimension->set_Hidden(m.hidden);
        m.dimension->set_Highlighted(false);
        m.dimension->update_display();
    }
    (void)shell_neighbour().redraw_active_view();
    if (answer != services::MessageResult::yes)
        return false;
    // Recorded once ahead of the loop, not once for each dimension.
    if (record_undo)
        record_delta_state_event();
    for (const Marked& m : marked)
        (void)erase_reference_dimension(m.dimension, record_undo);
    return true;
}

// The type filter is set to 1 whether the dimensions are being shown or hidden. The answer only
// says whether there was a manager to set.
bool show_all_reference_dimensions(bool show)
{
    reference_dimension_manager* manager = active_manager(false);
    if (manager == nullptr)
        return false;
    manager->set_TypeFilter(1);
    manager->set_ShowDimensions(show);
    return true;
}

bool show_all_intersection_lines(bool show)
{
    reference_dimension_manager* manager = active_manager(false);
    if (manager == nullptr)
        return false;
    manager->set_ShowIntersectionLines(show);
    return true;
}

bool show_all_dimension_points(bool show)
{
    reference_dimension_manager* manager = active_manager(false);
    if (manager == nullptr)
        return false;
    manager->set_ShowDimensionPoints(show);
    return true;
}

// Null means no manager or an empty list. Further dimensions are reached through get_Next, as
// erase_all_reference_dimensions does; hidden ones are not skipped here.
reference_dimension* get_first_reference_dimension()
{
    reference_dimension_manager* manager = active_manager(false);
    return manager != nullptr ? manager->get_FirstReferenceDimension() : nullptr;
}

}  // namespace dimensions
