#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ENTITY;

// One record kept by a restore: its entity, the line it starts on and its
// type chain as the file names it.
struct sat_kept_record {
    ENTITY* entity;
    int line;
    std::string_view type;
};

// Checks that every list and ring of the restored topology ends where the
// format says: lump, shell, subshell, face, loop and wire lists end at $-1;
// a loop's coedges close into a ring linked both ways through next and
// previous (or end at $-1 for an open loop); wire coedges and partner rings do
// not run into a circle that misses their first member. Anything else
// would make every later walk of the body go astray, so the file is refused
// through sat_bad_record, naming the line of the record that owns the list.
void check_restored_chains(const std::vector<sat_kept_record>& records);

// The same over a restore's own table of records, read in place: a large
// model's records are not copied for the check. at() answers false for a
// record that was not kept.
class sat_kept_records {
public:
    virtual ~sat_kept_records() = default;
    virtual std::size_t count() const = 0;
    virtual bool at(std::size_t i, sat_kept_record& record) const = 0;
};
void check_restored_chains(const sat_kept_records& records);

// Whether the entity is a piece of topology (body down to vertex): such a
// record may not lose a link to a record that was skipped as unknown.
bool is_sat_topology_record(const ENTITY* e);

// Whether an unknown type chain names geometry (a surface, curve or point
// of a kind this reader does not know), which a body can lose and still be
// read, as opposed to a piece of its topology.
bool is_sat_geometry_chain(std::string_view chain);

// The type chain as a message shows it: control characters written as
// \xNN and long chains cut.
std::string printable_sat_chain(std::string_view chain);
