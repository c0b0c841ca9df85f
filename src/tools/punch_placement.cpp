#include "tools/punch_placement.h"

#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/objects/flat_object.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/queries/measure.h"
#include "platform/services/string_table.h"
#include "punch/punch_feature_anchorage.h"
#include "punch/punch_feature_ball_imprint.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_countersink.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_feature_dimple_circular.h"
#include "punch/punch_feature_dimple_obround.h"
#include "punch/punch_feature_louver_1.h"
#include "punch/punch_feature_louver_2.h"
#include "punch/punch_feature_obround.h"
#include "punch/punch_feature_polygon.h"
#include "punch/punch_feature_rectangular.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "sketch/snap_point_kinds.h"

namespace punch_placement {

namespace {

constexpr int ids_punch_group = 41685;  // "Punch"
constexpr int measure_origin_parameter = 25;

template <class Kind>
punch_feature_ver2* create(outcome (*operation)(smpart*, Kind**), smpart* part)
{
    Kind* made = nullptr;
    if (!operation(part, &made).ok())
        return nullptr;
    return made;
}

punch_feature_ver2* create_of_kind(int kind, smpart* part)
{
    switch (kind) {
    case 0: return create(api_qvl_create_punch_feature_circular, part);
    case 1: return create(api_qvl_create_punch_feature_rectangular, part);
    case 2: return create(api_qvl_create_punch_feature_obround, part);
    case 3: return create(api_qvl_create_punch_feature_polygon, part);
    case 4: return create(api_qvl_create_punch_feature_dimple_circular, part);
    case 5: return create(api_qvl_create_punch_feature_dimple_obround, part);
    case 6: return create(api_qvl_create_punch_feature_louver_1, part);
    case 7: return create(api_qvl_create_punch_feature_louver_2, part);
    case 8: return create(api_qvl_create_punch_feature_ball_imprint, part);
    case 9: return create(api_qvl_create_punch_feature_anchorage, part);
    case 10: return create(api_qvl_create_punch_feature_countersink, part);
    default: return nullptr;
    }
}

template <class Kind>
bool copy_as(const punch_feature_ver2& from, punch_feature_ver2& to)
{
    const auto* source = dynamic_cast<const Kind*>(&from);
    auto* target = dynamic_cast<Kind*>(&to);
    if (source == nullptr || target == nullptr)
        return false;
    target->copy_Parameters_from(*source);
    return true;
}

}  // namespace

punch_feature_ver2* make_preview(int kind)
{
    // No part: the create joins no feature list and no group, and no event
    // is recorded, so the preview never reaches the model or its history.
    return create_of_kind(kind, nullptr);
}

void erase_preview(punch_feature_ver2* preview)
{
    if (preview == nullptr)
        return;
    preview->set_ShowDisplayObjects(false);
    // The part and plane the preview was placed on may be gone by now (an
    // undo, a closed document): it belongs to neither, so it lets go of both
    // before erasing, which would otherwise ask the part to unlist it.
    preview->set_SMPart(nullptr);
    preview->set_SketchPlane(nullptr);
    api_run([preview] { preview->erase(); });
}

bool copy_parameters(const punch_feature_ver2& from, punch_feature_ver2& to)
{
    if (from.get_ToolKind() != to.get_ToolKind())
        return false;
    switch (from.get_ToolKind()) {
    case 0: return copy_as<punch_feature_circular>(from, to);
    case 3: return copy_as<punch_feature_polygon>(from, to);
    case 4: return copy_as<punch_feature_dimple_circular>(from, to);
    case 8: return copy_as<punch_feature_ball_imprint>(from, to);
    case 9: return copy_as<punch_feature_anchorage>(from, to);
    case 10: return copy_as<punch_feature_countersink>(from, to);
    case 1:
    case 2:
    case 5:
    case 6:
    case 7: return copy_as<punch_feature_stretched>(from, to);
    default: return false;
    }
}

punch_feature_ver2* create_punch_from_preview(const punch_feature_ver2& preview, smpart* part)
{
    sketch_plane* plane = preview.get_SketchPlaneEntity();
    if (part == nullptr || plane == nullptr)
        return nullptr;
    smpart_manager* root = part->get_SMPartManager();
    if (root == nullptr || root->get_GroupManager() == nullptr)
        return nullptr;
    // Made before anything is recorded: a failed create leaves no empty
    // undo step behind.
    punch_feature_ver2* made = create_of_kind(preview.get_ToolKind(), part);
    if (made == nullptr)
        return nullptr;

    record_delta_state_event();
    record_create_entity_event(made);
    copy_parameters(preview, *made);
    made->set_SketchPlane(plane);
    made->set_Distances(preview.get_Distance1(), preview.get_Distance2());

    snap_point* origin = nullptr;
    if (snap_point* from = preview.get_MeasureOriginSnapPoint()) {
        if (snap_point* old = made->get_MeasureOriginSnapPoint())
            made->detach_SnapPoint(old);
        origin = from->copy_to_Feature(made, made);
    }
    if (origin == nullptr)
        origin = new snap_point_vertex(made, made, plane->get_FrontSide(), plane->get_OriginReference());
    made->set_MeasureOriginSnapPoint(origin);
    record_create_attrib_event(origin, made);
    record_change_snap_point_event(made, measure_origin_parameter, nullptr, origin);
    made->update_Outline();

    group* punch_group = nullptr;
    if (api_qvl_create_group(services::load_string(ids_punch_group), &punch_group).ok() && punch_group != nullptr) {
        root->get_GroupManager()->add_SubGroup(punch_group);
        record_create_entity_event(punch_group);
        group* from = made->get_GroupOwner();
        ENTITY* before = from == nullptr ? nullptr : from->get_PreviousFeature(made);
        punch_group->add_Feature(made);
        record_move_entity_event(made, from, before, punch_group, nullptr);
    }
    return made;
}

namespace {

// The 2D faces of the part's plates in the features before `stop` (all
// features without one) whose boxes meet `reach`. Cuts (other punches'
// outlines among them) are no plates.
std::vector<BODY*> plate_faces_reached(smpart* part, const SPAbox& reach, const feature* stop)
{
    std::vector<BODY*> faces;
    ENTITY_LIST objects;
    for (feature* f = part->get_FirstFeature(); f != nullptr && f != stop; f = f->get_NextFeature()) {
        objects.clear();
        f->get_Objects(objects);
        for (ENTITY* e : objects) {
            if (!is_flat_object(e))
                continue;
            auto* plate = static_cast<flat_object*>(e);
            if (!plate->get_Operation() || plate->get_Invalid() || plate->get_Suppressed())
                continue;
            if (BODY* face = plate->get_Body2D(); face != nullptr && overlap(reach, get_body_box(face), SPAresabs))
                faces.push_back(face);
        }
    }
    return faces;
}

double area_of(BODY* body)
{
    double area = 0.0;
    double accuracy = 0.0;
    return api_ent_area(body, 1e-9, area, accuracy).ok() ? area : -1.0;
}

// Whether the outline face holds the whole plate face: the outline less the
// plate is then the outline's area less the plate's (a plate reaching out of
// the outline takes away less). Worked on copies; the model is untouched.
bool outline_holds(BODY* outline, BODY* plate)
{
    BODY* rest = nullptr;
    BODY* tool = nullptr;
    if (!api_copy_body(outline, rest).ok())
        return false;
    const double outline_area = area_of(rest);
    const double plate_area = area_of(plate);
    bool holds = false;
    if (api_copy_body(plate, tool).ok() && plate_area > 0.0) {
        if (api_subtract(tool, rest).ok())
            holds = std::abs(outline_area - area_of(rest) - plate_area) <= 1e-6 * outline_area;
        else
            (void)api_delent(tool);
    }
    (void)api_delent(rest);
    return holds;
}

}  // namespace

bool outline_reaches_a_plate(const punch_feature_ver2& punch)
{
    smpart* part = punch.get_SMPart();
    flat_object* outline = punch.get_OutlineFlat();
    if (part == nullptr || outline == nullptr || outline->get_Body2D() == nullptr)
        return true;  // nothing to judge by: say nothing rather than something wrong
    return !plate_faces_reached(part, get_body_box(outline->get_Body2D()), nullptr).empty();
}

bool outline_covers_a_whole_plate(const punch_feature_ver2& punch)
{
    smpart* part = punch.get_SMPart();
    flat_object* outline = punch.get_OutlineFlat();
    // A refused cut leaves its flat without a face: its outline's own face
    // (the one the face is copied from) is judged instead.
    BODY* shape = outline == nullptr ? nullptr
                  : outline->get_Body2D() != nullptr ? outline->get_Body2D()
                                                     : outline->get_Body1D();
    if (part == nullptr || shape == nullptr)
        return false;
    for (BODY* face : plate_faces_reached(part, get_body_box(shape), &punch))
        if (outline_holds(shape, face))
            return true;
    return false;
}

std::string covered_plate_notice(const punch_feature_ver2& punch)
{
    return "The punch \"" + punch.get_FeatureName() +
           "\" covers a whole plate and would leave nothing of it: the plate is kept as it was. Make the punch "
           "smaller or move it.";
}

std::string cuts_nothing_notice(const punch_feature_ver2& punch)
{
    if (!outline_reaches_a_plate(punch))
        return outside_plate_notice(punch);
    if (outline_covers_a_whole_plate(punch))
        return covered_plate_notice(punch);
    return {};
}

std::string outside_plate_notice(const punch_feature_ver2& punch)
{
    return "The punch \"" + punch.get_FeatureName() +
           "\" lies wholly outside the plate and cuts nothing. Move it onto the plate or delete it.";
}

}  // namespace punch_placement
