/*
 * Makes the one flat object of a feature and passes on to it what is asked of the feature.
 * create_FlatObject has to succeed before there is anything to pass on; until then object_ is null
 * and the display calls and get_Objects leave it alone. The regeneration stages go through shared
 * stage helpers with the feature and its object, while most state changes go to the object first
 * and then to the base class.
 */
#include "features/flat_feature.h"

#include "features/owned_object.h"
#include "features/reference_frame.h"
#include "model/objects/flat_object.h"
#include "model/operations/create_operations.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"

using namespace features_detail;

KERNEL_ENTITY_DEF_RECORD(flat_feature, "flat_feature")

flat_feature::flat_feature(smpart* part, std::string name) : feature(part, std::move(name)) {}

outcome flat_feature::create_FlatObject(const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction,
                                        int axis_to_align, bool operation, ENTITY* plane)
{
    return api_run([&] {
        if (object_ != nullptr)
            sys_error(KERN_BAD_ARGUMENT, "the feature has its flat already");
        flat_object* made = nullptr;
        // Success needs both a good outcome and a non-null pointer. object_ is set after this
        // check, so a refused creation leaves it null and create_FlatObject can be called again.
        const outcome created = api_qvl_create_flat_object(this, axis_to_align, operation, plane, &made);
        if (!created.ok() || made == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "the flat could not be made");
        set_field(object_, made);
        made->set_OriginReference(origin);
        made->set_AxisDirectionReference(axis_direction);
        // When the two references give no frame, the flat is still created, just without a stored
        // transform.
        if (SPAtransf frame; reference_frame(origin, axis_direction, axis_to_align, frame))
            made->set_StoredReferenceTransf(frame);
    });
}

regen_status flat_feature::regenerate_placement() { return object_stage(this, object_); }
regen_status flat_feature::regenerate_flat() { return object_stage(this, object_); }
regen_status flat_feature::regenerate_solid() { return object_stage(this, object_); }
regen_status flat_feature::regenerate_alignment() { return object_alignment_stage(this, object_); }
regen_status flat_feature::regenerate_begin() { return object_stage(this, object_); }

void flat_feature::update_display()
{
    if (object_ != nullptr)
        object_->update_display();
}

bool flat_feature::set_ShowDisplayObjects(bool on)
{
    if (object_ != nullptr)
        object_->set_ShowDisplayObjects(on);
    return feature::set_ShowDisplayObjects(on);
}

bool flat_feature::set_Invalid(bool on)
{
    set_object_invalid(object_, on);
    return feature::set_Invalid(on);
}

bool flat_feature::set_Suppressed(bool on)
{
    // The qualified call reaches the base class directly and so goes past the override above.
    // Clearing the suppression does not switch the display objects on again.
    if (on)
        feature::set_ShowDisplayObjects(false);
    set_object_suppressed(object_, on);
    return feature::set_Suppressed(on);
}

void flat_feature::erase()
{
    erase_object(object_);
    feature::erase();
}

void flat_feature::detach()
{
    detach_object(object_);
    feature::detach();
}

void flat_feature::attach(ENTITY* follow, int flag)
{
    attach_object(object_, follow, flag);
    feature::attach(follow, flag);
}

void flat_feature::collect_if_depends(ENTITY_LIST& list)
{
    // The flat's answer replaces the base class's instead of adding to it.
    if (object_ != nullptr)
        object_->collect_if_depends(list);
    else
        feature::collect_if_depends(list);
}

bool flat_feature::depends_on(const ENTITY_LIST& list) const { return object_depends_on(object_, list); }

bool flat_feature::references(const ENTITY_LIST& list, int flag) const
{
    return object_references(object_, list, flag) || feature::references(list, flag);
}

void flat_feature::get_Objects(ENTITY_LIST& list)
{
    if (object_ != nullptr)
        list.add(object_);
}

bool is_flat_feature(const ENTITY* e) { return is_type<flat_feature>(e); }
