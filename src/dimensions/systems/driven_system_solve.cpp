/*
 * Measures a point in a system's frame for the solve, picks single coordinates out of the result,
 * and answers dependency questions from the driven feature first and the driven entity second.
 */
#include "dimensions/systems/driven_system_solve.h"

#include "dimensions/systems/system_frame.h"
#include "model/framework/entity_qvl.h"
#include "platform/services/messages.h"

namespace dimensions {

double measured_coordinate(const SPAvector& local, ParameterId id)
{
    // With measured_x at 31, id 33 gives index 2, the z coordinate; the check keeps the index
    // within 0 to 2.
    if (id < measured_x || id > measured_z) return 0.0;
    return local.coordinate(id - measured_x);
}

SPAvector driven_system_solve::measure(const SPAtransf& frame, const SPAposition& point)
{
    const local_coordinates local = measure_in_frame(frame, point);
    // The frame is tested first because note_singular_frame() uses up the one beep allowed until
    // the next begin().
    if (local.singular_frame && solve_.note_singular_frame()) services::beep();
    return local.value;
}

bool driven_depends_on(const feature* driven, const ENTITY* driven_entity, const ENTITY_LIST& list)
{
    if (driven != nullptr && driven->depends_on(list)) return true;
    const auto* e = dynamic_cast<const entity_qvl*>(driven_entity);
    return e != nullptr && e->depends_on(list);
}

bool driven_references(const feature* driven, const ENTITY* driven_entity, const ENTITY_LIST& list, int flag)
{
    if (driven != nullptr && driven->references(list, flag)) return true;
    const auto* e = dynamic_cast<const entity_qvl*>(driven_entity);
    return e != nullptr && e->references(list, flag);
}

}  // namespace dimensions
