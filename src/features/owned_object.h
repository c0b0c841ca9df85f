#pragma once
// What a feature that owns exactly one flat or bend object does with it:
// lifecycle calls go on to the object, so the object leaves and rejoins the
// model with its feature, and the feature depends on what its object
// depends on.

#include "model/framework/regen_status.h"
#include "model/objects/flat_object.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/bb/outcome.h"

namespace features_detail {

// Inside a transaction: a failed step ends it with the step's own error.
inline void raise_failed_step(const outcome& result)
{
    if (!result.ok())
        sys_error(result.error_number(), result.error_info_ref());
}

// A feature's regeneration stage. The part's pass runs the object's own
// stages right after the feature's (the object is in the feature's
// objects), so the feature only says whether it has one to build.
inline regen_status object_stage(ENTITY* feature_entity, const flat_object* object)
{
    if (object == nullptr)
        return {regen_status::MISSING_INPUT, feature_entity};
    return {regen_status::DONE, feature_entity};
}

// The alignment stage is the exception: the part's pass gives it to
// features only, so the feature hands it on to its plate; without that the
// plates of a built part would all stay where their outlines lie in the
// developed plane.
inline regen_status object_alignment_stage(ENTITY* feature_entity, flat_object* object)
{
    if (object == nullptr)
        return {regen_status::MISSING_INPUT, feature_entity};
    if (object->get_Suppressed() != 0 || object->get_Invalid() != 0)
        return {regen_status::DONE, feature_entity};
    return object->regenerate_alignment();
}

inline void set_object_invalid(flat_object* object, bool on)
{
    if (object != nullptr)
        object->set_Invalid(on);
}

inline void set_object_suppressed(flat_object* object, bool on)
{
    if (object != nullptr)
        object->set_Suppressed(on);
}

inline void erase_object(flat_object* object)
{
    if (object != nullptr)
        object->erase();
}

inline void detach_object(flat_object* object)
{
    if (object != nullptr)
        object->detach();
}

inline void attach_object(flat_object* object, ENTITY* follow, int flag)
{
    if (object != nullptr)
        object->attach(follow, flag);
}

inline bool object_depends_on(const flat_object* object, const ENTITY_LIST& list)
{
    return object != nullptr && object->depends_on(list);
}

inline bool object_references(const flat_object* object, const ENTITY_LIST& list, int flag)
{
    return object != nullptr && object->references(list, flag);
}

}  // namespace features_detail
