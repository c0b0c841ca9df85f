#pragma once
// How a punch record enters the seventeen punch arrays (punch_record_sets.h):
// the rules of its kind (a rectangle turned so its length is the larger
// side, stretched kinds folded below 180 degrees, round kinds unturned) and
// the array the collection switches send it to.

#include <memory>

#include "export/contours_geo/punch_record_sets.h"

// Which punches the collection keeps as punches: cutting punches (codes 0
// to 3) go to their arrays only with `cutting`, else to the name-only
// arrays; formed punches (codes 4 to 10) only with `forming`, else nowhere.
struct PunchCollectionSwitches {
    bool cutting = false;
    bool forming = true;
};

// The kind rules, applied to a record whose kind, sizes and rotation are
// set. half_turn_tolerance decides when a rotation counts as 180 degrees.
void apply_punch_kind_rules(GeLoopShape& record, double half_turn_tolerance);

// The array element (0 for array 1 ... 16 for array 17) the record enters,
// or -1 for none (a formed punch without `forming`, an unknown kind).
int punch_record_array_index(const GeLoopShape& record, const PunchCollectionSwitches& switches);

// Applies the kind rules and hands the record to its array; false, and the
// record is gone, when it enters none.
bool file_punch_record(std::unique_ptr<GeLoopShape> record, const PunchCollectionSwitches& switches,
                       double half_turn_tolerance, PunchRecordArrays& arrays);
