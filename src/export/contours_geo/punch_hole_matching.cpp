// Matching the holes recognised in a flat pattern with the punch records:
// a hole a written punch made is not written again; others are filed as
// punch records of their own.

#include <cassert>
#include <cmath>

#include "export/contours_geo/punch_record_sets.h"

namespace {

// A hole and a punch record are at one place when their centres are this close.
constexpr double centre_tolerance = 1e-8;

// Arrays by the hole's shape: the records written as punches, and the
// records that are not written but name the hole.
struct HoleArrays {
    int written;
    int lending;
};

HoleArrays arrays_for(const GeLoopShape& hole)
{
    switch (hole.shape) {
    case ge_shape_round:
        return {1, 13};
    case ge_shape_rectangle:
        return hole.IsSquare() ? HoleArrays{2, 14} : HoleArrays{3, 15};
    case ge_shape_slot:
        return {4, 16};
    default:
        return {5, 17};
    }
}

bool has_four_sides(const GeLoopShape& record) { return record.sideCount == 4; }

// Takes over the name of a record that is not written, and for a polygon
// given across corners the across-flats diameter of a matching record.
void lend(const GeLoopShape& record, GeLoopShape& hole)
{
    hole.SetName(record.GetName());
    if (hole.shape == ge_shape_polygon && hole.acrossCorners && !record.acrossCorners &&
        std::fabs(record.diameter - hole.innerDiameter) < ge_size_tolerance) {
        hole.acrossCorners = false;
        hole.diameter = record.diameter;
    }
}

}  // namespace

const PositionGrid& GeoPunchRecordSets::CentresOf(int number)
{
    assert(number >= 1 && number <= geo_punch_array_count);
    if (centres_.empty())
        centres_.assign(geo_punch_array_count, PositionGrid(centre_tolerance));
    PositionGrid& grid = centres_[static_cast<std::size_t>(number - 1)];
    const GeLoopShapeArray& array = Array(number);
    for (std::size_t i = static_cast<std::size_t>(grid.Size()); i < array.size(); ++i)
        grid.Add(array[i]->centre);
    return grid;
}

GeLoopShape* GeoPunchRecordSets::RecordAt(int number, const SPAposition& position, bool (*accept)(const GeLoopShape&))
{
    const GeLoopShapeArray& array = Array(number);
    const int id = CentresOf(number).FindFirst(
        position, [&](int i) { return accept == nullptr || accept(*array[static_cast<std::size_t>(i)]); });
    return id < 0 ? nullptr : array[static_cast<std::size_t>(id)];
}

void GeoPunchRecordSets::ForgetCentres() { centres_.clear(); }

bool GeoPunchRecordSets::MatchRecognisedHole(GeLoopShape& hole)
{
    const HoleArrays arrays = arrays_for(hole);
    if (RecordAt(arrays.written, hole.centre) != nullptr)
        return true;
    if (const GeLoopShape* record = RecordAt(arrays.lending, hole.centre))
        lend(*record, hole);
    // A square hole may also come from a four-sided polygon punch.
    if (hole.shape == ge_shape_rectangle && arrays.written == 2) {
        if (RecordAt(5, hole.centre, has_four_sides) != nullptr)
            return true;
        if (const GeLoopShape* record = RecordAt(17, hole.centre, has_four_sides))
            lend(*record, hole);
    }
    return false;
}

GeLoopShape* GeoPunchRecordSets::AddRecognisedHole(std::unique_ptr<GeLoopShape> hole)
{
    if (hole->shape == ge_shape_rectangle && hole->length < hole->width)
        hole->TurnQuarter();
    if (hole->shape == ge_shape_rectangle || hole->shape == ge_shape_slot)
        if (hole->angle >= 180.0 || std::fabs(hole->angle - 180.0) < 1e-8)
            hole->SetAngle(hole->angle - 180.0);
    const int number = arrays_for(*hole).written;
    return Append(number, std::move(hole));
}
