#pragma once
// The punch hits of the part a GEO export is writing, as records in
// seventeen arrays by punch kind and destination, and the ordered punch
// list the punch writer writes. The arrays own their records.
//
// Array numbers (1 to 17): 1 round, 2 square, 3 other rectangles, 4 slots
// and 5 polygons written as punches; 6 to 12 the formed kinds (codes 4 to
// 10); 13 to 17 the cutting kinds of 1 to 5 that are not written as
// punches and only lend their names to recognised holes.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "geometry/loop_shape/ge_loop_shape.h"
#include "export/contours_geo/position_grid.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/services/neighbour_slot.h"

class smpart;

inline constexpr int geo_punch_array_count = 17;
inline constexpr int geo_first_written_array = 1;
inline constexpr int geo_last_written_array = 12;
inline constexpr int geo_first_unwritten_array = 13;

using PunchRecordArrays = std::array<GeLoopShapeArray, geo_punch_array_count>;

// Which punches the collection keeps as punches (punch_record_filing.h).
struct PunchCollectionSwitches;

// The punch collection (installed through NeighbourSlot by the session):
// fills the seventeen arrays (element 0 is array 1) with new records, one
// per punch and per copy of a patterned punch, centres in model
// coordinates. The caller owns the records, also after a failure. A
// message may come with success: it names what was left out (a circular
// pattern without a centre of revolution) while every other record is
// there.
class PunchRecordCollector {
public:
    virtual ~PunchRecordCollector() = default;
    // Under the Export DXF settings stored in the profile.
    // Without the collection: true and nothing collected for a part without
    // punch features; false, "not available", for one with them.
    virtual bool collect(const smpart& part, PunchRecordArrays& arrays, std::string& message);
    // Under the given switches (the DXF export's own settings).
    virtual bool collect_with(const smpart& part, const PunchCollectionSwitches& switches, PunchRecordArrays& arrays,
                              std::string& message);
};

class GeoPunchRecordSets {
public:
    GeoPunchRecordSets() = default;
    ~GeoPunchRecordSets();
    GeoPunchRecordSets(const GeoPunchRecordSets&) = delete;
    GeoPunchRecordSets& operator=(const GeoPunchRecordSets&) = delete;

    // Releases the previous part's records and collects the part's punch
    // hits. A null part leaves every array empty. Without a collector a
    // part with punch features is refused ("not available") and one without
    // has no punches.
    bool CollectPunchRecords(const smpart* part, std::string& message);
    // Carries every record's centre through the transform into the GEO frame.
    void TransformPunchRecords(const SPAtransf& transform);
    // Orders arrays 1 to 12 by tool and rows from the GEO origin (bottom row
    // first) and joins them into the punch list. A record that breaks its
    // array's rule is ordered with its own kind, never dropped.
    void BuildPunchList();
    // Deletes every record and empties all arrays and the punch list.
    void ReleasePunchRecords();

    // Array by number, 1 to 17.
    const GeLoopShapeArray& Array(int number) const;
    // Takes a record over into array `number` (the recognised holes).
    GeLoopShape* Append(int number, std::unique_ptr<GeLoopShape> record);
    // The records of arrays 1 to 12, array after array: the hits written as
    // punches, in collection order.
    GeLoopShapeArray WrittenRecords() const;
    const GeLoopShapeArray& PunchList() const { return punch_list_; }

    // Recognised holes of the flat pattern (centres in the GEO frame).
    // Whether the hole is written already as a punch at its centre. When not,
    // a record at its centre that is not written lends the hole its name,
    // and a polygon record given across flats its diameter.
    bool MatchRecognisedHole(GeLoopShape& hole);
    // Files a hole no punch covers among the written records: a rectangle
    // turned so its length is the larger side, rectangles and slots folded
    // below 180 degrees. Returns the record, now owned by the sets.
    GeLoopShape* AddRecognisedHole(std::unique_ptr<GeLoopShape> hole);

private:
    // The centres of array `number`, indexed up to its present size.
    const PositionGrid& CentresOf(int number);
    // The first record of array `number` at the position that `accept` takes.
    GeLoopShape* RecordAt(int number, const SPAposition& position, bool (*accept)(const GeLoopShape&) = nullptr);
    void ForgetCentres();

    PunchRecordArrays arrays_;
    GeLoopShapeArray punch_list_;
    std::vector<PositionGrid> centres_;
};
