/*
 * Holds a sheet-metal part's values and its chain of features, and keeps dependent things in step
 * when a value changes. Thickness and radius setters refresh the bend objects, display setters
 * reapply the materials, and placement is computed from the stored gap, angle and flips whenever
 * it is asked for. The parameter functions map ids, among them those that the properties edit
 * records, onto these setters. Dependency searches pass through the part to its features and on to
 * neighbouring parts, while erase and detach empty the feature chain before the part itself goes.
 */
#include "model/part/smpart.h"

#include "model/design/feature.h"
#include "model/framework/linked_chain.h"
#include "model/framework/model_links.h"
#include "model/framework/model_options.h"
#include "model/history/event_recorders.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_object.h"
#include "model/part/k_factor_source.h"
#include "model/part/part_placement_frame.h"
#include "model/operations/value_refusals.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"

#include <cmath>
#include <ctime>

namespace {

// Pi / 180: the part keeps angles in degrees, while the kernel rotation and the compensation call
// take radians, so 90 becomes about 1.5708.
constexpr double degrees_to_radians = 0.017453292519943295;

}  // namespace

KERNEL_ENTITY_DEF_RECORD(smpart, "smpart")

smpart::smpart() { take_option_defaults(); }

// The part joins the manager's list last, when its values, display defaults and creation time are
// already set. Without a manager it stays outside any list.
smpart::smpart(smpart_manager* manager, double thickness, double inner_radius, std::string name)
    : thickness_(thickness), inner_radius_(inner_radius), name_(std::move(name))
{
    take_option_defaults();
    creation_time_ = static_cast<long long>(std::time(nullptr));
    if (manager != nullptr)
        manager->add_SMPart(this);
}

// The options are copied into the part's own members, so a later change of the options leaves
// these members as they are. use_default_materials_ is not among them and keeps its initial true.
void smpart::take_option_defaults()
{
    PartDisplayOptions defaults = current_part_display_options();
    model_colour_ = defaults.model_colour;
    pattern_colour_ = defaults.pattern_colour;
    pattern_specular_colour_ = defaults.pattern_specular_colour;
    transparency_ = defaults.transparency_percent;
    texture_file_name_ = std::move(defaults.texture_file_name);
}

// ---- record ------------------------------------------------------------------------------------

void smpart::date_older_record(int version)
{
    if (version < 102)
        creation_time_ = static_cast<long long>(std::time(nullptr));
}

// ---- feature list ---------------------------------------------------------------------------------

void smpart::add_Feature(feature* f)
{
    if (f == nullptr)
        return;
    // backup() comes before the chain is touched, so that the state it keeps is the one before the
    // change. The null test stands earlier still, so a null feature causes no backup.
    backup();
    linked_chain::append(first_feature_, last_feature_, f);
    f->set_SMPart(this);
    refresh_part_manager_bar();
}

// Only unlinks the feature: the object stays alive and its link to the part is not cleared here.
// erase_Feature and detach_Feature go on from this point to deal with the object itself.
void smpart::remove_Feature(feature* f)
{
    if (f == nullptr)
        return;
    backup();
    linked_chain::remove(first_feature_, last_feature_, f);
    refresh_part_manager_bar();
}

void smpart::insert_Feature(feature* f, feature* follow)
{
    if (f == nullptr)
        return;
    backup();
    // The feature goes directly after follow, which therefore has to belong to this part's chain
    // when it is given.
    linked_chain::insert_after(first_feature_, last_feature_, f, follow);
    f->set_SMPart(this);
    refresh_part_manager_bar();
}

void smpart::erase_Feature(feature* f)
{
    if (f == nullptr)
        return;
    // The feature leaves the chain before it is erased, so the chain never points to an erased
    // feature and the unlinking still works on an intact one.
    remove_Feature(f);
    f->erase();
}

void smpart::detach_Feature(feature* f)
{
    if (f == nullptr)
        return;
    // Same order as in erase_Feature: out of the chain first, then detached.
    remove_Feature(f);
    f->detach();
}

// ---- values -----------------------------------------------------------------------------------------

void smpart::set_SMPartManager(smpart_manager* manager) { set_field(manager_, manager); }

void smpart::set_PartCoordinateSystem3D(ENTITY* system) { set_field(coordinate_system_, system); }

// Sets one side of a link only; whoever links two parts has to set the neighbour's matching
// pointer too.
void smpart::set_chain_next(smpart* p) { set_field(next_, p); }

void smpart::set_chain_previous(smpart* p) { set_field(previous_, p); }

void smpart::set_Thickness(double thickness)
{
    backup();
    thickness_ = thickness;
    // The bends are refreshed after the new thickness is stored, because refresh_from_Part() is
    // given no value and has to find it in the part. The number is not checked here: the callers
    // that take typed values test it with part_thickness_refusal first.
    refresh_BendObjects();
}

void smpart::set_InnerRadius(double radius)
{
    backup();
    inner_radius_ = radius;
    refresh_BendObjects();
}

void smpart::refresh_BendObjects()
{
    // During such a read the feature links may still be indices, which get_FlatObjects() would
    // follow as pointers.
    if (get_whole_model_io())
        return;
    for (ENTITY* object : get_FlatObjects())
        if (is_bend_object(object))
            static_cast<bend_object*>(object)->refresh_from_Part();
}

// Makes the setters that store a value and do nothing more. A value that other objects must react
// to needs a setter written out, as for the thickness or the colours; gap, angle and flips can
// stay here because get_PartTransf() reads them afresh at each call.
#define KORVANE_SMPART_SETTER(NAME, TYPE, MEMBER)                                                                      \
    void smpart::NAME(TYPE value) { set_field(MEMBER, value); }

KORVANE_SMPART_SETTER(set_Name, const std::string&, name_)
KORVANE_SMPART_SETTER(set_Comment, const std::string&, comment_)
KORVANE_SMPART_SETTER(set_Material, const std::string&, material_)
KORVANE_SMPART_SETTER(set_Gap, double, gap_)
KORVANE_SMPART_SETTER(set_Angle, double, angle_)
KORVANE_SMPART_SETTER(set_AddThicknessToGap, bool, add_thickness_to_gap_)
KORVANE_SMPART_SETTER(set_FlipGap, bool, flip_gap_)
KORVANE_SMPART_SETTER(set_FlipAngle, bool, flip_angle_)
KORVANE_SMPART_SETTER(set_ExtraFlag, bool, extra_flag_)
KORVANE_SMPART_SETTER(set_Transf, const SPAtransf&, transf_)
KORVANE_SMPART_SETTER(set_AppliedTransf, const SPAtransf&, applied_transf_)
KORVANE_SMPART_SETTER(set_CreationTime, long long, creation_time_)
// A display setting changes the part's own materials at once.
void smpart::set_ModelColor(std::uint32_t value)
{
    // Stored first, since apply_DisplayMaterials() takes no argument and works from the part's
    // members. The other display setters keep the same order.
    set_field(model_colour_, value);
    apply_DisplayMaterials();
}

void smpart::set_PatternColor(std::uint32_t value)
{
    set_field(pattern_colour_, value);
    apply_DisplayMaterials();
}

void smpart::set_PatternSpecularColor(std::uint32_t value)
{
    set_field(pattern_specular_colour_, value);
    apply_DisplayMaterials();
}

void smpart::set_Transparency(int value)
{
    set_field(transparency_, value);
    apply_DisplayMaterials();
}

void smpart::set_TextureFileName(const std::string& value)
{
    set_field(texture_file_name_, value);
    apply_DisplayMaterials();
}

void smpart::set_UseDefaultMaterials(bool on)
{
    // Compared before the member is overwritten; afterwards the two would be equal and the part
    // would not be regenerated.
    const bool changed = on != use_default_materials_;
    backup();
    use_default_materials_ = on;
    apply_DisplayMaterials();
    // The materials are reapplied on every call, but a regeneration is asked for only on a real
    // change, and not while a whole model is being read.
    if (changed && !get_whole_model_io())
        regeneration_neighbour().regenerate_part(this);
}

// ---- compensation and objects ------------------------------------------------------------------

bool smpart::get_KFactor(double angle_degrees, double radius, double& k, std::string* why_not) const
{
    // A radius of 0, a negative one, or a positive one below the kernel tolerance SPAresabs means
    // "use the part's own": with an inner radius of 1.5, both 0 and -2 ask for the K-factor at
    // 1.5.
    if (radius <= 0.0 || std::fabs(radius) < SPAresabs)
        radius = inner_radius_;
    const CompensationAnswer answer =
        k_factor_by_options(thickness_, radius, angle_degrees * degrees_to_radians, material_);
    // Without an answer k keeps what the caller had in it, so the caller must test the result
    // before using k.
    if (!answer.value) {
        if (why_not != nullptr)
            *why_not = answer.why_not;
        return false;
    }
    k = *answer.value;
    return true;
}

bendinfo_designer* smpart::find_BendinfoDesigner() const { return find_bendinfo_designer(this); }

// Without tooling the call stops at the null test, and both radius and why_not stay untouched; a
// caller that wants a reason for this case has to supply it.
bool smpart::get_DesignerInnerRadius(double angle_radians, double& radius, std::string* why_not) const
{
    const bendinfo_designer* tooling = find_BendinfoDesigner();
    return tooling != nullptr && tooling->get_InnerRadius(angle_radians, thickness_, material_, radius, why_not);
}

void smpart::update_InnerRadius()
{
    double radius = 0.0;
    // The angle is pi / 2. backup() sits inside the branch, so a part whose tooling gives no
    // radius is neither changed nor backed up.
    if (get_DesignerInnerRadius(1.5707963267948966, radius)) {
        backup();
        inner_radius_ = radius;
    }
}

// The list is gathered anew at each call, at the cost of a walk over all features, and is empty
// for a part without features. A caller that asks repeatedly should keep the result, as
// flats_by_plane_scope does.
ENTITY_LIST smpart::get_FlatObjects() const
{
    ENTITY_LIST objects;
    for (feature* f = first_feature_; f != nullptr; f = f->get_NextFeature())
        f->get_Objects(objects);
    return objects;
}

// ---- placement ------------------------------------------------------------------------------------------

SPAtransf smpart::get_PartTransf() const
{
    const double angle = (flip_angle_ ? -angle_ : angle_) * degrees_to_radians;
    const SPAtransf rotation = rotate_transf(angle, SPAvector(1.0, 0.0, 0.0));
    // The thickness is added only to an unflipped gap. With thickness 2 and gap 3 the shift is 5,
    // or 3 when add_thickness_to_gap_ is off; with the gap flipped it is -3 either way.
    double shift = flip_gap_ ? -gap_ : gap_;
    if (add_thickness_to_gap_ && !flip_gap_)
        shift = thickness_ + gap_;
    // The shift follows the z axis as already turned, so the gap is measured square to the tilted
    // sheet and not along the z axis it had before the turn.
    const SPAvector rotated_z = SPAvector(0.0, 0.0, 1.0) * rotation;
    const SPAtransf translation = translate_transf(rotated_z * shift);
    // Transforms act from left to right here: the rotation comes first, then the shift, then the
    // applied transform. Swapping the first two factors would turn the shift a second time.
    const SPAtransf placed = rotation * translation * applied_transf_;
    // A part snapped to other parts by its coordinate system stands in that
    // system's frame, after its own rotation, gap and applied transform.
    if (const part_placement_frame* frame = as_part_placement_frame(coordinate_system_); frame != nullptr)
        return placed * frame->get_FrameTransform();
    return placed;
}

// ---- dependencies -----------------------------------------------------------------------------------------

ENTITY_LIST smpart::get_FollowingDependents(ENTITY* entity)
{
    ENTITY_LIST list;
    if (entity == nullptr)
        return list;
    // The entity itself opens the list, because the searches below look for things that depend on
    // what the list already holds.
    list.add(entity);
    if (auto* e = dynamic_cast<entity_qvl*>(entity))
        e->collect_following_dependents(list);
    // One pass can miss an entity that is visited before the one it depends on joins the list, so
    // passes repeat until one adds nothing. If a first pass takes the count from 1 to 3 and the
    // second leaves it at 3, the loop ends. Starting from -1 makes sure that the first pass runs.
    int previous = -1;
    while (list.iteration_count() != previous) {
        previous = list.iteration_count();
        if (first_feature_ != nullptr)
            first_feature_->collect_following_dependents(list);
    }
    return list;
}

// Unlike the search for followers this makes a single call, on the entity itself, and lets that
// entity collect what it builds on. The entity is part of its own result.
ENTITY_LIST smpart::get_PrecedingEntities(ENTITY* entity)
{
    ENTITY_LIST list;
    if (entity == nullptr)
        return list;
    list.add(entity);
    if (auto* e = dynamic_cast<entity_qvl*>(entity))
        e->collect_preceding_dependents(list);
    return list;
}

// A flag other than 0 asks for what depends on the entity, 0 for what the entity depends on.
ENTITY_LIST smpart::get_DependencyList(ENTITY* entity, int flag)
{
    return flag != 0 ? get_FollowingDependents(entity) : get_PrecedingEntities(entity);
}

void smpart::collect_following_dependents(ENTITY_LIST& list)
{
    // The part is tested before its features, so that a feature depending on the part can be found
    // in the same pass.
    if (depends_on(list))
        list.add(this);
    if (first_feature_ != nullptr)
        first_feature_->collect_following_dependents(list);
    // Each part hands the search to the next one, so a call on the first part reaches the whole
    // chain, and the recursion is as deep as the chain is long.
    if (next_ != nullptr)
        next_->collect_following_dependents(list);
}

// The same walk as for following dependents, but the test is whether an object references
// something in the list, with the flag passed on unchanged.
void smpart::collect_if_references(ENTITY_LIST& list, int flag)
{
    if (references(list, flag))
        list.add(this);
    if (first_feature_ != nullptr)
        first_feature_->collect_if_references(list, flag);
    if (next_ != nullptr)
        next_->collect_if_references(list, flag);
}

void smpart::collect_preceding_dependents(ENTITY_LIST& list)
{
    if (depends_on(list))
        collect_if_depends(list);
    if (first_feature_ != nullptr)
        first_feature_->collect_preceding_dependents(list);
    // This search runs back through the chain, towards the parts that stand before this one.
    if (previous_ != nullptr)
        previous_->collect_preceding_dependents(list);
}

// ---- entity_qvl overrides ------------------------------------------------------------------------------------

void smpart::erase()
{
    // Each round removes the last feature, which moves last_feature_ back by one, so later
    // features go before the earlier ones and the loop ends with an empty chain.
    while (feature* f = last_feature_)
        erase_Feature(f);
    // The cast gives null both for a part without a coordinate system and for a system that is not
    // an entity_qvl, and either is passed over.
    if (auto* system = dynamic_cast<entity_qvl*>(coordinate_system_))
        system->erase();
    // The part leaves the manager's list before its base class erases it, so the list does not
    // keep an erased part.
    if (manager_ != nullptr)
        manager_->remove_SMPart(this);
    entity_qvl::erase();
}

// Runs the same steps in the same order as erase(), with features, coordinate system and part
// detached instead of erased.
void smpart::detach()
{
    while (feature* f = last_feature_)
        detach_Feature(f);
    if (auto* system = dynamic_cast<entity_qvl*>(coordinate_system_))
        system->detach();
    if (manager_ != nullptr)
        manager_->remove_SMPart(this);
    entity_qvl::detach();
}

void smpart::attach(ENTITY* follow, int flag)
{
    if (manager_ != nullptr) {
        // The part takes a given place only when the flag asks for it and follow is null or a
        // part; the type test is what makes the cast below valid. In other cases the part goes to
        // the end of the list.
        if (flag != 0 && (follow == nullptr || is_smpart(follow)))
            manager_->insert_SMPart(this, static_cast<smpart*>(follow));
        else
            manager_->add_SMPart(this);
    }
    // The system gets no follow entity, since follow names a neighbour in the list of parts.
    if (auto* system = dynamic_cast<entity_qvl*>(coordinate_system_))
        system->attach(nullptr, flag);
    entity_qvl::attach(follow, flag);
}

// Returns true and fills taken only when the value was stored; a refused value or an unknown id
// leaves both the part and taken as they were. Gap and angle accept any number, as their sign has
// a meaning.
bool smpart::set_DoubleParameter(ParameterId id, double value, double& taken, int /*flag*/)
{
    if (id == PARAMETER_PART_GAP || id == PARAMETER_PART_ANGLE) {
        if (id == PARAMETER_PART_GAP)
            set_Gap(value);
        else
            set_Angle(value);
        taken = value;
        return true;
    }
    // Any other id used to overwrite the thickness.
    if (id == PARAMETER_PART_INNER_RADIUS) {
        // A radius of 0 is accepted here, while the test for the thickness below refuses 0.
        if (!part_inner_radius_refusal(value).empty())
            return false;
        set_InnerRadius(value);
        taken = value;
        return true;
    }
    if (id != PARAMETER_THICKNESS || !part_thickness_refusal(value).empty())
        return false;
    backup();
    thickness_ = value;
    taken = value;
    return true;
}

bool smpart::set_IntegerParameter(ParameterId id, int value, int& taken, int /*flag*/)
{
    // The colours are 0x00BBGGRR words carried bit for bit in the integer.
    const auto colour = static_cast<std::uint32_t>(value);
    switch (id) {
    case PARAMETER_PART_MODEL_COLOUR:
        set_ModelColor(colour);
        break;
    case PARAMETER_PART_PATTERN_COLOUR:
        set_PatternColor(colour);
        break;
    case PARAMETER_PART_PATTERN_SPECULAR_COLOUR:
        set_PatternSpecularColor(colour);
        break;
    case PARAMETER_PART_TRANSPARENCY:
        set_Transparency(value);
        break;
    // An id not handled here returns before taken is written.
    default:
        return false;
    }
    taken = value;
    return true;
}

bool smpart::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    switch (id) {
    case PARAMETER_PART_USE_DEFAULT_MATERIALS:
        set_UseDefaultMaterials(value);
        break;
    case PARAMETER_PART_FLIP_GAP:
        set_FlipGap(value);
        break;
    case PARAMETER_PART_FLIP_ANGLE:
        set_FlipAngle(value);
        break;
    default:
        // Other ids go to the base class, which then decides the result and what becomes of taken.
        return entity_qvl::set_BooleanParameter(id, value, taken, flag);
    }
    taken = value;
    return true;
}

double smpart::get_DoubleParameter(ParameterId id) const
{
    switch (id) {
    case PARAMETER_PART_GAP:
        return gap_;
    case PARAMETER_PART_ANGLE:
        return angle_;
    default:
        return entity_qvl::get_DoubleParameter(id);
    }
}

bool smpart::get_BooleanParameter(ParameterId id) const
{
    switch (id) {
    case PARAMETER_PART_FLIP_GAP:
        return flip_gap_;
    case PARAMETER_PART_FLIP_ANGLE:
        return flip_angle_;
    default:
        return entity_qvl::get_BooleanParameter(id);
    }
}

// Goes through the setters and not straight to the members, so a new texture name also reapplies
// the display materials.
bool smpart::set_StringParameter(ParameterId id, const std::string& text)
{
    if (id == PARAMETER_NAME)
        set_Name(text);
    else if (id == PARAMETER_PART_MATERIAL)
        set_Material(text);
    else if (id == PARAMETER_PART_COMMENT)
        set_Comment(text);
    else if (id == PARAMETER_PART_TEXTURE_FILE)
        set_TextureFileName(text);
    return true;
}

std::string smpart::get_StringParameter(ParameterId id) const
{
    switch (id) {
    case PARAMETER_NAME:
        return name_;
    case PARAMETER_PART_COMMENT:
        return comment_;
    case PARAMETER_PART_TEXTURE_FILE:
        return texture_file_name_;
    default:
        return std::string();
    }
}

// The three member functions let general code handle a part's contents as plain entities; anything
// that is not a feature is ignored.
void smpart::remove_member(ENTITY* e)
{
    if (is_feature(e))
        remove_Feature(static_cast<feature*>(e));
}

void smpart::insert_member(ENTITY* e, ENTITY* follow)
{
    // A follow entity of another type is passed on as null, because casting it to a feature would
    // be invalid.
    if (is_feature(e))
        insert_Feature(static_cast<feature*>(e), is_feature(follow) ? static_cast<feature*>(follow) : nullptr);
}

void smpart::append_member(ENTITY* e)
{
    if (is_feature(e))
        add_Feature(static_cast<feature*>(e));
}

bool is_smpart(const ENTITY* e) { return is_type<smpart>(e); }
