#pragma once

// What both kinds of dimension system do alike around their solve: the
// target a solve changes and reads, beginning the solve and taking its step
// after each pass of the part's regeneration, the invalid mark a step that
// gives up sets, measuring in the frame, and the driven entity they depend
// on. They differ only in where their frame and measured point come from.
//
// A System offers get_DrivenFeature, get_DrivenEntity, get_DrivenParameter,
// get_MeasuredParameter, get_WantedValue, get_DoubleParameter, update_Axes,
// set_Invalid and is_stored_in_part besides feature's.

#include "dimensions/systems/driven_parameter_target.h"
#include "dimensions/systems/secant_solve.h"
#include "dimensions/systems/source_parts_regeneration.h"
#include "dimensions/systems/system_ids.h"
#include "model/design/feature.h"
#include "platform/kernel/math/spa_transf.h"

class smpart;

namespace dimensions {

// The driven value of a system and its measured value, read after the frame
// is brought up to date.
template <class System>
driven_parameter_target measured_value_target(System& system)
{
    return driven_parameter_target(system.get_DrivenEntity(), system.get_DrivenParameter(), [&system] {
        system.update_Axes();
        return system.get_DoubleParameter(system.get_MeasuredParameter());
    });
}

// A coordinate (31, 32, 33) of a point measured in the frame; 0.0 for any
// other id.
double measured_coordinate(const SPAvector& local, ParameterId id);

class driven_system_solve {
public:
    const secant_solve& state() const { return solve_; }
    bool solving() const { return solve_.solving(); }

    // Resets the solve; with `solving` the mark of an earlier solve that
    // gave up goes, and the next steps drive the value.
    template <class System>
    regen_status begin(System& system, bool solving)
    {
        driven_parameter_target target = measured_value_target(system);
        if (solving) {
            solve_.stop();
            (void)system.set_Invalid(false);
        }
        solve_.begin(target, solving);
        return regen_status(regen_status::DONE, &system);
    }

    // One step after a pass: the parts the frame and the measured point lie
    // on are brought up to date first (source_a, source_b), then the driven
    // value moves; a solve that gives up marks the system invalid.
    template <class System>
    regen_status step(System& system, smpart* source_a, smpart* source_b)
    {
        if (!solve_.solving()) return regen_status(regen_status::DONE, &system);
        if (const feature* driven = system.get_DrivenFeature(); driven != nullptr)
            regenerate_source_parts(driven->get_SMPart(), source_a, source_b);
        driven_parameter_target target = measured_value_target(system);
        const bool gave_up_before = solve_.gave_up();
        const int flags = solve_.step(target, system.get_WantedValue());
        if (solve_.gave_up() && !gave_up_before) {
            marking_invalid_ = true;
            (void)system.set_Invalid(true);
            marking_invalid_ = false;
        }
        return regen_status(static_cast<unsigned>(flags), &system);
    }

    // The pass must not mark a system invalid in the middle of its solve;
    // only the step that gives up does.
    bool allows_invalid_mark() const { return !solve_.solving() || marking_invalid_; }

    // The point in the frame's coordinates; a singular frame measures in
    // model coordinates and beeps once per solve, since a beep at every
    // evaluation would stall each pass.
    SPAvector measure(const SPAtransf& frame, const SPAposition& point);

private:
    secant_solve solve_;
    bool marking_invalid_ = false;
};

// Whether the driven feature or the driven entity depends on (references)
// the list; a system goes with what it drives.
bool driven_depends_on(const feature* driven, const ENTITY* driven_entity, const ENTITY_LIST& list);
bool driven_references(const feature* driven, const ENTITY* driven_entity, const ENTITY_LIST& list, int flag);

// The system joins the list when it references it and, stored in a part,
// takes what it drives along: both change together.
template <class System>
void collect_with_driven(System& system, ENTITY_LIST& list, int flag)
{
    if (system.references(list, flag)) {
        list.add(&system);
        if (system.is_stored_in_part() && system.get_DrivenEntity() != nullptr) list.add(system.get_DrivenEntity());
    }
    system.feature::collect_if_references(list, flag);
}

}  // namespace dimensions
