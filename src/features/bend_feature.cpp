/*
 * Ties one bend object to a feature in the part's history and passes the feature's life on to it.
 * create_BendObject makes and places the object once; after that the regeneration stages, state
 * changes, erasing, attaching and dependency questions are forwarded to it through shared helpers.
 * Where the base class has a part in such a call, the object is handled first and the base class
 * second.
 */
#include "features/bend_feature.h"

#include "features/owned_object.h"
#include "features/reference_frame.h"
#include "model/objects/bend_object.h"
#include "model/operations/create_operations.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"

using namespace features_detail;

KERNEL_ENTITY_DEF_RECORD(bend_feature, "bend_feature")

bend_feature::bend_feature(smpart* part, std::string name) : feature(part, std::move(name)) {}

outcome bend_feature::create_BendObject(const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction,
                                        int axis_to_align, double angle_degrees, double inner_radius)
{
    return api_run([&] {
        // Tested before anything is made, so a refused second call leaves the first bend in place.
        if (object_ != nullptr)
            sys_error(KERN_BAD_ARGUMENT, "the feature has its bend already");
        bend_object* made = nullptr;
        const outcome created =
            api_qvl_create_bend_object(this, axis_to_align, angle_degrees, inner_radius, nullptr, &made);
        // A null object counts as failure even when the outcome is ok, because it is dereferenced
        // below.
        if (!created.ok() || made == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "the bend could not be made");
        set_field(object_, made);
        made->set_OriginReference(origin);
        made->set_AxisDirectionReference(axis_direction);
        // The frame is stored only when the two references yield one; otherwise the bend keeps the
        // transform it was made with.
        if (SPAtransf frame; reference_frame(origin, axis_direction, axis_to_align, frame))
            made->set_StoredReferenceTransf(frame);
    });
}

regen_status bend_feature::regenerate_placement() { return object_stage(this, object_); }
regen_status bend_feature::regenerate_flat() { return object_stage(this, object_); }
regen_status bend_feature::regenerate_solid() { return object_stage(this, object_); }
regen_status bend_feature::regenerate_alignment() { return object_alignment_stage(this, object_); }
regen_status bend_feature::regenerate_begin() { return object_stage(this, object_); }

// The returned value is the base class's alone; the object's helper reports nothing here.
bool bend_feature::set_Invalid(bool on)
{
    set_object_invalid(object_, on);
    return feature::set_Invalid(on);
}

bool bend_feature::set_Suppressed(bool on)
{
    set_object_suppressed(object_, on);
    return feature::set_Suppressed(on);
}

void bend_feature::erase()
{
    erase_object(object_);
    feature::erase();
}

void bend_feature::detach()
{
    detach_object(object_);
    feature::detach();
}

void bend_feature::attach(ENTITY* follow, int flag)
{
    attach_object(object_, follow, flag);
    feature::attach(follow, flag);
}

bool bend_feature::depends_on(const ENTITY_LIST& list) const { return object_depends_on(object_, list); }

bool bend_feature::references(const ENTITY_LIST& list, int flag) const
{
    // The base class is asked only when the object does not already reference the list.
    return object_references(object_, list, flag) || feature::references(list, flag);
}

void bend_feature::get_Objects(ENTITY_LIST& list)
{
    // There is no object to add until create_BendObject has succeeded.
    if (object_ != nullptr)
        list.add(object_);
}

bool is_bend_feature(const ENTITY* e) { return is_type<bend_feature>(e); }
