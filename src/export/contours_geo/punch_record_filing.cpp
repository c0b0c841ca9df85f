/*
 * Normalises a punch record by its kind, picks an array from the kind and the switches, and hands
 * the record over. The rules run before the choice of array, and they change the record even if no
 * array takes it.
 */
#include "export/contours_geo/punch_record_filing.h"

#include <cmath>

namespace {

constexpr int first_name_only_index = 12;
constexpr int first_formed_index = 5;

void fold_half_turn(GeLoopShape& record, double tolerance)
{
    // Subtracts a single half turn: 270 becomes 90. An angle just under 180 but within the
    // tolerance passes a slightly negative value to SetAngle.
    if (record.angle > 180.0 || std::fabs(record.angle - 180.0) < tolerance)
        record.SetAngle(record.angle - 180.0);
}

}  // namespace

void apply_punch_kind_rules(GeLoopShape& record, double half_turn_tolerance)
{
    switch (record.shape) {
    case ge_shape_rectangle:
        // The quarter turn comes before the fold, so the fold sees the final rotation.
        if (!record.IsSquare() && record.length < record.width)
            record.TurnQuarter();
        fold_half_turn(record, half_turn_tolerance);
        break;
    case ge_shape_slot:
    case ge_shape_emboss_oval:
        fold_half_turn(record, half_turn_tolerance);
        break;
    case ge_shape_round:
    case ge_shape_emboss_round:
    case ge_shape_weld_boss:
    case ge_shape_extrusion:
    case ge_shape_countersink:
        record.angle = 0.0;
        break;
    default:
        break;
    }
}

int punch_record_array_index(const GeLoopShape& record, const PunchCollectionSwitches& switches)
{
    int cutting_index = -1;
    switch (record.shape) {
    case ge_shape_round:
        cutting_index = 0;
        break;
    case ge_shape_rectangle:
        cutting_index = record.IsSquare() ? 1 : 2;
        break;
    case ge_shape_slot:
        cutting_index = 3;
        break;
    case ge_shape_polygon:
        cutting_index = 4;
        break;
    default:
        if (record.shape >= ge_shape_emboss_round && record.shape <= ge_shape_countersink)
            return switches.forming ? first_formed_index + record.shape - ge_shape_emboss_round : -1;
        return -1;
    }
    // Without the cutting switch the same order repeats from element 12, so a polygon moves from 4
    // to 16.
    return switches.cutting ? cutting_index : first_name_only_index + cutting_index;
}

bool file_punch_record(std::unique_ptr<GeLoopShape> record, const PunchCollectionSwitches& switches,
                       double half_turn_tolerance, PunchRecordArrays& arrays)
{
    apply_punch_kind_rules(*record, half_turn_tolerance);
    const int index = punch_record_array_index(*record, switches);
    // Returning before release lets the unique_ptr destroy the record; past this point the array's
    // raw pointer is what holds it.
    if (index < 0)
        return false;
    arrays[static_cast<std::size_t>(index)].push_back(record.release());
    return true;
}
