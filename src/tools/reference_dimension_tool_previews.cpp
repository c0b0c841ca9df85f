// What the reference dimension tool shows while the user picks: the
// dimension as it would be placed, the rectangle of its plane over the
// model, the highlight of what the next click takes, and the views' shaded
// mode seen through the transparency pack so that both show through.

#include <array>
#include <cmath>

#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/geometry/dimension_placement.h"
#include "dimensions/geometry/plane_rectangle.h"
#include "display/display_ids.h"
#include "display/display_seams.h"
#include "display/draw_options.h"
#include "display/plane_display_object.h"
#include "display/reference_dimension_display_object.h"
#include "display/register_display_classes.h"
#include "model/part/smpart.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/math/spa_convert.h"
#include "platform/vm/props/props.h"
#include "tools/reference_dimension_tool.h"
#include "tools/reference_dimension_tool_seams.h"
#include "tools/single_pick.h"

namespace {

using namespace dimensions;

// Keeps two display objects, made once by make_previews, and shows or hides them through their
// suppressed flag as picks and dialog settings change. Both update methods call compute_plane
// before they read the shared frame, and the plane rectangle is sized by the boxes
// collect_model_boxes gathered beforehand. The dimension preview prefers the candidates the mouse
// moves left over the picks themselves. The highlight works apart from these: it pushes one tagged
// material on the candidates' display objects and remembers in lit_ which entities carry it.
constexpr const char* view_options_section = "OptionsView";
constexpr const char* shaded_as_transparency_value = "m_blnRunShadedModeAsTransparencyMode";

// An empty result means there is nothing to light; show_Candidates tests for it before it touches
// the object.
InterfacePtr<IVMDisplayObject> highlightable_object_of(ENTITY* entity)
{
    if (entity == nullptr)
        return {};
    if (is_FACE(entity))
        return GetFaceDOFromEntity(entity);
    if (is_EDGE(entity))
        return GetEdgeDOFromEntity(entity);
    return {};  // vertices are not lit
}

vm_vec3 as_vm(const SPAunit_vector& v) { return vm_from_spa(SPAvector(v)); }

}  // namespace

void vm_qvl_reference_dimension_tool::make_previews()
{
    // A preview that cannot be made stops the tool's construction with the
    // class factory's report of the class.
    register_display_object_classes();
    // The class factory creates by class id, so the registration above has to come first.
    preview_ = vm_create_instance<IQVLReferenceDimension>(CLSID_qvl_reference_dimension);
    plane_preview_ = vm_create_instance<IQVLPlaneDisplayObject>(CLSID_qvl_plane);
    // Both start hidden, as they have no geometry until the first update gives them some.
    preview_->set_Suppressed(true);
    plane_preview_->set_Suppressed(true);
    // The tag marks the material as this tool's, so that show_Candidates can later remove it by
    // tag from an object that carries other materials too.
    highlight_tag_ = vm_make<vm_tag>();
    auto material = vm_make<vm_material_props>();
    material->set_Tag(highlight_tag_.get());
    highlight_ = InterfacePtr<IVMMaterialProps>(material.get());
}

bool vm_qvl_reference_dimension_tool::is_dimension_preview_shown() const
{
    InterfacePtr<EntityDisplayObject> object = preview_.query<EntityDisplayObject>();
    // Visibility and suppression are separate flags, and the preview counts as shown when it is
    // visible and not suppressed.
    return object && object->get_Visible() && !preview_->is_Suppressed();
}

bool vm_qvl_reference_dimension_tool::is_plane_preview_shown() const
{
    InterfacePtr<EntityDisplayObject> object = plane_preview_.query<EntityDisplayObject>();
    return object && object->get_Visible() && !plane_preview_->is_Suppressed();
}

void vm_qvl_reference_dimension_tool::collect_model_boxes()
{
    // Emptied before the early return, so that a view other than the model's does not keep the
    // boxes of an earlier call.
    box_lows_.clear();
    box_highs_.clear();
    const smpart_manager* root = get_active_smpart_manager();
    const bool model_view = single_pick_ == nullptr || single_pick_->get_DisplayType() == display_model;
    if (root == nullptr || !model_view)
        return;
    for (const smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
        for (ENTITY* body : part->get_Bodies3D()) {
            // The box is taken with the transform of the body's owner, so that bodies of
            // differently placed parts are measured in one space.
            const SPAtransf placed = get_owner_body_transf(body);
            const SPAbox box = get_body_box(static_cast<BODY*>(body), &placed);
            // An empty box has no corners to use. Skipping it leaves both lists alone, so that
            // entry i of each still belongs to the same body.
            if (box.empty())
                continue;
            box_lows_.push_back(box.low());
            box_highs_.push_back(box.high());
        }
}

// ---- the dimension being placed -------------------------------------------------------------

void vm_qvl_reference_dimension_tool::update_DimensionPreview()
{
    // During the plane pick the preview is left just as it is, neither moved nor hidden.
    if (!preview_ || dialog_ == nullptr || dialog_->is_pick_plane())
        return;
    const int t = type();
    // The held text goes with the preview, otherwise Ctrl could bring back the value of an earlier
    // dimension when the next one begins.
    if (!preview_wanted_ || !is_new() || t == intersection_line_dimension) {
        preview_->set_Suppressed(true);
        held_text_.clear();
        return;
    }
    compute_plane();
    const int view_kind = single_pick_ != nullptr ? single_pick_->get_DisplayType() : display_model;
    const SPAposition on_plane = plane_origin_ + offset_ * SPAvector(plane_normal_);
    const vm_vec3 plane_point = vm_from_spa(on_plane);
    preview_->set_DisplayOptions(dialog_->display_config());
    // Ctrl held keeps the value the preview last showed, so that the user
    // can move the dimension line away without the number running with the
    // cursor; the line itself still follows.
    const bool keep_value = display::key_states().control_down() && !held_text_.empty();
    if (keep_value)
        preview_->set_Text(held_text_, held_overlay_);
    else
        preview_->set_Text("", "");
    // A candidate comes before the pick because the angle moves put the picks there reordered and
    // reversed for the cursor's sector; first_ and second_ alone would show the wrong angle.
    const ReferenceDimensionPick& one = first_candidate_.taken() ? first_candidate_ : first_;
    const ReferenceDimensionPick& two = second_candidate_.taken() ? second_candidate_ : second_;
    switch (t) {
    case horizontal_dimension:
    case vertical_dimension:
    case aligned_dimension: {
        const SPAposition a = one.position;
        const SPAposition b = second_.taken() || second_candidate_.taken() ? two.position
                                                                           : second_candidate_.position;
        // Until the second point is taken the dimension line goes through b; after that it follows
        // the cursor in location_.
        const SPAposition at = second_.taken() ? location_ : b;
        double along = 0.0, length = 0.0;
        const double line_offset =
            compute_linear_dimension(a, b, at, t, plane_origin_, plane_x_, plane_y_, along, length);
        // Drawn away from the points, on the side the placed dimension takes.
        SPAunit_vector side = t == horizontal_dimension ? plane_y_ : plane_x_;
        if (t == aligned_dimension) {
            // Flattens a to b into the plane before turning it a quarter. With normal (0,0,1), a
            // at (0,0,0) and b at (3,4,2), d is (0.6,0.8,0) and side (-0.8,0.6,0). Points that
            // coincide in the plane give no direction, and the plane's Y axis stands in.
            const SPAunit_vector d = normalise((b - a) - ((b - a) % SPAvector(plane_normal_)) * SPAvector(plane_normal_));
            side = is_zero(d) ? plane_y_ : normalise(SPAvector(plane_normal_) * SPAvector(d));
        }
        preview_->set_Offset(line_offset);
        preview_->SetLinear(vm_from_spa(a), vm_from_spa(b), as_vm(normalise(-SPAvector(side))), plane_point,
                            as_vm(plane_normal_), view_kind);
        break;
    }
    case radius_dimension:
    case diameter_dimension: {
        // Here the pick comes before the candidate, the reverse of the other types: once a circle
        // is taken, what the cursor passes over no longer matters.
        const ReferenceDimensionPick& circle = first_.taken() ? first_ : first_candidate_;
        const SPAunit_vector u = circle.major;
        // The normal crossed with the major axis completes the circle's own axes, in which its
        // start and end angles are measured.
        const SPAunit_vector v = normalise(SPAvector(circle.normal) * SPAvector(u));
        SPAposition at = location_;
        // The placement begins from the angle and leader length the preview holds, and the results
        // are written back before the shape is set.
        double angle = preview_->get_PlacementAngle();
        double distance = preview_->get_LeaderLength();
        if (t == radius_dimension)
            place_radius_dimension(circle.centre, u, v, circle.start_angle, circle.end_angle, at, angle, distance,
                                   true);
        else
            place_diameter_dimension(circle.centre, u, v, at, angle, distance, true);
        preview_->set_PlacementAngle(angle);
        preview_->set_LeaderLength(distance);
        if (t == radius_dimension)
            preview_->SetRadius(vm_from_spa(circle.centre), circle.radius, circle.start_angle, circle.end_angle,
                                vm_from_spa(circle.centre), as_vm(u), as_vm(v), view_kind);
        else
            preview_->SetDiameter(vm_from_spa(circle.centre), circle.radius, vm_from_spa(circle.centre), as_vm(u),
                                  as_vm(v), view_kind);
        break;
    }
    case line_angle_dimension: {
        SPAposition vertex;
        double position = 0.0, angle = 0.0;
        // Measured in the plane shifted by offset_, as move_line_angle does when it chooses the
        // sector. The radius is what the preview uses; the other results are dropped.
        const double radius = compute_line_angle_dimension(one.position, one.second, two.position, two.second,
                                                           location_, on_plane, plane_normal_, vertex, position, angle);
        preview_->set_ArcRadius(radius);
        preview_->SetAngularByPoints(vm_from_spa(one.position), vm_from_spa(one.second), vm_from_spa(two.position),
                                     vm_from_spa(two.second), plane_point, as_vm(plane_x_), as_vm(plane_y_),
                                     view_kind);
        break;
    }
    case face_angle_dimension: {
        // Turns the reverse flag set by move_face_angle into a direction: a reversed face with
        // into_face (1,0,0) enters the angle as (-1,0,0).
        const auto signed_direction = [](const ReferenceDimensionPick& face) {
            return face.reverse ? normalise(-SPAvector(face.into_face)) : face.into_face;
        };
        const SPAunit_vector u = signed_direction(one);
        const SPAunit_vector v = signed_direction(two);
        SPAposition at = location_;
        double position = 0.0, angle = 0.0;
        const double radius = compute_vertex_angle_dimension(plane_origin_, u, v, at, position, angle);
        // Without a positive radius the arc keeps the size it had.
        if (radius > 0.0)
            preview_->set_ArcRadius(radius);
        preview_->SetAngularByApex(vm_from_spa(plane_origin_), as_vm(u), as_vm(v), as_vm(plane_normal_), view_kind);
        break;
    }
    default:
        preview_->set_Suppressed(true);
        return;
    }
    preview_->set_Suppressed(false);
    // Read back after the switch, once the shape has been set. While Ctrl keeps the value, the
    // held text is not overwritten and so lasts as long as the key is down.
    if (!keep_value) {
        held_text_ = preview_->get_Shape().text;
        held_overlay_ = preview_->get_Shape().overlay;
    }
}

// ---- the rectangle of the dimension plane ---------------------------------------------------

void vm_qvl_reference_dimension_tool::update_PlanePreview()
{
    if (!plane_preview_)
        return;
    const int t = type();
    const int view_kind = single_pick_ != nullptr ? single_pick_->get_DisplayType() : display_model;
    // The range test relies on the types from horizontal to aligned being numbered in a row.
    // Radius, diameter and face angle dimensions get no rectangle.
    const bool planar_type = (t >= horizontal_dimension && t <= aligned_dimension) || t == line_angle_dimension;
    // All of these have to hold. The setting is read with 1 as its default, so the rectangle is
    // not switched off where the profile has no such value.
    bool wanted = dialog_ != nullptr && planar_type && view_kind != display_flat_pattern &&
                  services::SettingsProfile::current().get_int(view_options_section, shaded_as_transparency_value, 1) != 0 &&
                  (dialog_->display_config() & display_bits::show_plane) != 0;
    // A defined plane shows once its face is picked.
    if (wanted && dialog_->location_kind() == plane_by_snap_points && dialog_->is_pick_plane() &&
        defined_face_ == nullptr)
        wanted = false;
    SPAposition corners[4];
    if (wanted) {
        compute_plane();
        const SPAposition on_plane = plane_origin_ + offset_ * SPAvector(plane_normal_);
        // The rectangle is fitted to the collected boxes; when none can be made, wanted turns
        // false and the object is hidden below.
        wanted = compute_plane_rectangle(box_lows_, box_highs_, on_plane, plane_x_, plane_y_, corners[0], corners[1],
                                         corners[2], corners[3]);
        if (wanted)
            plane_preview_->SetPlane({vm_from_spa(corners[0]), vm_from_spa(corners[1]), vm_from_spa(corners[2]),
                                      vm_from_spa(corners[3])},
                                     vm_from_spa(on_plane), as_vm(plane_x_), as_vm(plane_y_), 0.0, view_kind);
    }
    plane_preview_->set_Suppressed(!wanted);
}

// ---- the candidates' highlight ----------------------------------------------------------------

void vm_qvl_reference_dimension_tool::show_Candidates(bool on)
{
    // Takes the slot by reference and empties it even when the entity has no display object, so
    // lit_ never keeps an entity that was taken off.
    const auto take_off = [this](ENTITY*& lit) {
        if (InterfacePtr<IVMDisplayObject> object = highlightable_object_of(lit)) {
            object->RemoveMaterialPropByTag(highlight_tag_.get());
            object->Redisplay();
        }
        lit = nullptr;
    };
    if (!on) {
        take_off(lit_[0]);
        take_off(lit_[1]);
        return;
    }
    // The material is set up anew on each call, so that changed options take effect; one material
    // serves both slots.
    if (highlight_) {
        const display::DrawOptions options = display::current_options();
        rgb_color colour = options.highlight;
        double transparency = options.transparency;
        // The general options, where they exist, replace the colour and transparency of the
        // drawing options.
        if (COptionsHolder::HasGeneral()) {
            const options::RgbColor general = COptionsHolder::GetGeneral().GetHighlightColor();
            colour = {general.red, general.green, general.blue};
            transparency = COptionsHolder::GetGeneral().GetTransparency();
            highlight_->set_NumSides(COptionsHolder::GetGeneral().GetNumberOfSides());
        }
        highlight_->set_BaseColor(colour);
        // Views that shade by transparency alone get a fixed 1.0 in place of the user's
        // transparency.
        highlight_->set_Transparency(reference_dimension_views().shades_as_transparency_only() ? 1.0 : transparency);
    }
    const std::array<ENTITY*, 2> wanted{first_candidate_.entity, second_candidate_.entity};
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // The old entity loses the material before the slot is used for another, as the slot is
        // the only record of what has to be undone.
        if (lit_[i] != nullptr && lit_[i] != wanted[i])
            take_off(lit_[i]);
        // An entity already lit is left alone, otherwise each mouse move would push the material
        // on it once more.
        if (lit_[i] != nullptr || wanted[i] == nullptr || !highlight_)
            continue;
        if (InterfacePtr<IVMDisplayObject> object = highlightable_object_of(wanted[i])) {
            object->PushMaterialProps(highlight_.get());
            object->Redisplay();
            // Recorded only after the push, so an entity without a display object leaves the slot
            // empty and is tried again at the next call.
            lit_[i] = wanted[i];
        }
    }
}
