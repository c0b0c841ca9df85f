/*
 * Turns edits already written into a dimension into one undo step, by comparing a snapshot with
 * the dimension's state when the editing ends. begin takes the snapshot, open_step can start the
 * undo step early so that a solve's records join it, and finish records old and new values and
 * lets go of the dimension.
 */
#include "tools/reference_dimension_edit_session.h"

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_ids.h"
#include "model/history/event_recorders.h"

using namespace dimensions;

void ReferenceDimensionEditSession::begin(reference_dimension* dimension)
{
    // Has to come before the fields below are overwritten, since finish compares the previous
    // dimension with them.
    finish();
    if (dimension == nullptr || dimension->is_lost())
        return;
    dimension_ = dimension;
    step_open_ = false;
    plane_kind_ = dimension->get_IntegerParameter(parameter::plane_kind);
    offset_ = dimension->get_DoubleParameter(parameter::plane_offset);
    type_ = dimension->get_Type();
    display_configuration_ = dimension->get_DisplayConfiguration();
    text_ = dimension->get_Text();
}

void ReferenceDimensionEditSession::open_step()
{
    if (dimension_ == nullptr || step_open_)
        return;
    record_delta_state_event();
    step_open_ = true;
}

void ReferenceDimensionEditSession::finish()
{
    // Let go of before the first return, so a second finish does nothing, even after a lost or
    // unchanged dimension.
    reference_dimension* d = dimension_;
    dimension_ = nullptr;
    if (d == nullptr || d->is_lost())
        return;
    const int plane_kind = d->get_IntegerParameter(parameter::plane_kind);
    const double offset = d->get_DoubleParameter(parameter::plane_offset);
    // The offset is compared exactly, with no tolerance.
    const bool changed = plane_kind != plane_kind_ || offset != offset_ || d->get_Type() != type_ ||
                         d->get_DisplayConfiguration() != display_configuration_ || d->get_Text() != text_;
    if (!changed)
        return;
    // A step opened by open_step is reused; a second one would split the solve from the edit that
    // caused it.
    if (!step_open_)
        record_delta_state_event();
    step_open_ = false;
    if (d->get_Type() != type_)
        record_change_integer_event(d, parameter::dimension_type, type_, d->get_Type());
    if (plane_kind != plane_kind_)
        record_change_integer_event(d, parameter::plane_kind, plane_kind_, plane_kind);
    if (offset != offset_)
        record_change_double_event(d, parameter::plane_offset, offset_, offset);
    if (d->get_DisplayConfiguration() != display_configuration_)
        record_change_integer_event(d, parameter::display_configuration, display_configuration_,
                                    d->get_DisplayConfiguration());
    if (d->get_Text() != text_)
        record_change_string_event(d, parameter::text, text_, d->get_Text());
}
