#pragma once

// Which flats of a roster have a solid that may hold a vertex mapped to a
// given outline vertex (flat_object::may_map_OutlineVertex). A search for
// the current vertex of a reference asks this of every plate before the
// reference's own; asking each plate in turn made a regeneration pass cost
// in the square of the part's plates.
//
// The index lists each flat under the outline vertices its solid is known
// to map, and keeps the flats whose solid is not known (it may map any
// vertex) apart. A flat tells the open rosters whenever its solid or its
// solid maps change (flat_roster::note_SolidChanged), and the index lists
// that flat again before its next answer; a transaction rolled back since
// the index was made (it puts flats back without telling) has it made
// afresh. Its answers may hold flats that no longer map the vertex, never
// lack one that does: callers still ask each flat it names.

#include <cstddef>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

class VERTEX;
class flat_object;

class solid_map_index {
public:
    // The flats, in the roster's order; they must outlive the index.
    explicit solid_map_index(const std::vector<flat_object*>& flats);

    // The positions (into the flats) below `end` of the flats whose solid may
    // map the outline vertex, in ascending order.
    void candidates(const VERTEX* outline_vertex, std::size_t end, std::vector<std::size_t>& out);
    // The flat's solid or solid maps changed; a flat the index does not
    // list is ignored.
    void note_changed(const flat_object* flat);

private:
    void list_all();
    void list(std::size_t position);
    void unlist(std::size_t position);
    void catch_up();

    const std::vector<flat_object*>& flats_;
    // A flat's positions (one, unless several features list it).
    std::unordered_map<const flat_object*, std::vector<std::size_t>> positions_of_;
    // Outline vertex -> the positions of the flats known to map it.
    std::unordered_map<const VERTEX*, std::vector<std::size_t>> known_;
    // Per position: the outline vertices it is listed under in known_.
    std::vector<std::vector<const VERTEX*>> listed_under_;
    // The positions of the flats whose solid may map any vertex.
    std::set<std::size_t> unknown_;
    std::vector<const flat_object*> changed_;
    std::uint64_t rollbacks_seen_ = 0;
};
