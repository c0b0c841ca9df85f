/*
 * Takes the punch hits of one part over from the installed collector, carries them into the output
 * frame and lines them up for writing. The calls must come in that order, collect, transform,
 * build the list, because sorting measures positions from the GEO origin. The punch list only
 * borrows pointers that the arrays own, so releasing the records empties both together.
 */
#include "export/contours_geo/punch_record_sets.h"

#include <cassert>

#include "export/contours_geo/punch_record_order.h"
#include "model/design/feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/part/smpart.h"

namespace {

bool has_punch_features(const smpart& part)
{
    for (const feature* f = part.get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (feature_kinds_neighbour().is_punch_feature_kind(f))
            return true;
    return false;
}

}  // namespace

bool PunchRecordCollector::collect(const smpart& part, PunchRecordArrays&, std::string& message)
{
    if (!has_punch_features(part))
        return true;
    message = "Part \"" + part.get_SMPartName() + "\": the punch collection is not available";
    return false;
}

bool PunchRecordCollector::collect_with(const smpart& part, const PunchCollectionSwitches&, PunchRecordArrays& arrays,
                                        std::string& message)
{
    // The qualified call bypasses any override, so a derived collector that replaces only collect
    // still gets the built-in answer here.
    return PunchRecordCollector::collect(part, arrays, message);
}

GeoPunchRecordSets::~GeoPunchRecordSets() { ReleasePunchRecords(); }

bool GeoPunchRecordSets::CollectPunchRecords(const smpart* part, std::string& message)
{
    ReleasePunchRecords();
    if (part == nullptr)
        return true;
    // These are raw pointers in a local, so there must be no early return before the loop below
    // has taken them over, not even when ok is false.
    PunchRecordArrays collected;
    const bool ok = NeighbourSlot<PunchRecordCollector>::get().collect(*part, collected, message);
    // Whatever was collected belongs to the sets now, so it is freed with
    // them even when the collection failed half-way.
    for (int i = 0; i < geo_punch_array_count; ++i)
        for (GeLoopShape* record : collected[i])
            if (record != nullptr)
                arrays_[i].push_back(record);
    return ok;
}

void GeoPunchRecordSets::TransformPunchRecords(const SPAtransf& transform)
{
    // The indexed centres date from before the move, so they are dropped. Records are used
    // unchecked because collection has left out the null ones.
    ForgetCentres();
    for (GeLoopShapeArray& array : arrays_)
        for (GeLoopShape* record : array)
            record->Transform(transform);
}

void GeoPunchRecordSets::BuildPunchList()
{
    punch_list_.clear();
    for (int number = geo_first_written_array; number <= geo_last_written_array; ++number)
        SortPunchRecordsKeepingAll(Array(number), punch_list_, SPAposition(0.0, 0.0, 0.0), punch_rows_bottom_first);
}

void GeoPunchRecordSets::ReleasePunchRecords()
{
    ForgetCentres();
    punch_list_.clear();
    for (GeLoopShapeArray& array : arrays_) {
        for (GeLoopShape* record : array)
            delete record;
        array.clear();
    }
}

const GeLoopShapeArray& GeoPunchRecordSets::Array(int number) const
{
    // Array 1 sits at index 0 and array 17 at index 16. Only the assert guards the range.
    assert(number >= 1 && number <= geo_punch_array_count);
    return arrays_[static_cast<std::size_t>(number - 1)];
}

GeLoopShape* GeoPunchRecordSets::Append(int number, std::unique_ptr<GeLoopShape> record)
{
    assert(number >= 1 && number <= geo_punch_array_count);
    GeLoopShape* raw = record.release();
    arrays_[static_cast<std::size_t>(number - 1)].push_back(raw);
    return raw;
}

GeLoopShapeArray GeoPunchRecordSets::WrittenRecords() const
{
    GeLoopShapeArray records;
    for (int number = geo_first_written_array; number <= geo_last_written_array; ++number)
        records.insert(records.end(), Array(number).begin(), Array(number).end());
    return records;
}
