/*
 * Narrows a search for an outline vertex to the flats whose solids may map it. Flats with known
 * maps are filed by vertex, and the others form a set that is part of each answer. Changes are
 * only queued when told; the next call of candidates works them in before it answers, or lists
 * everything again after a rollback. Positions index the caller's vector, which is held by
 * reference and must keep its order and length.
 */
#include "model/objects/solid_map_index.h"

#include "model/objects/flat_object.h"
#include "platform/kernel/bb/bulletin_board.h"

#include <algorithm>

solid_map_index::solid_map_index(const std::vector<flat_object*>& flats) : flats_(flats)
{
    for (std::size_t i = 0; i < flats_.size(); ++i)
        positions_of_[flats_[i]].push_back(i);
    list_all();
}

void solid_map_index::list_all()
{
    known_.clear();
    unknown_.clear();
    changed_.clear();
    listed_under_.assign(flats_.size(), {});
    for (std::size_t i = 0; i < flats_.size(); ++i)
        list(i);
    rollbacks_seen_ = bb_rollback_count();
}

void solid_map_index::list(std::size_t position)
{
    const std::vector<VERTEX*>* known = flats_[position]->known_SolidMaps();
    if (known == nullptr) {
        unknown_.insert(position);
        return;
    }
    std::vector<const VERTEX*>& under = listed_under_[position];
    for (const VERTEX* v : *known)
        if (under.empty() || under.back() != v) {  // sorted: repeats are neighbours
            under.push_back(v);
            known_[v].push_back(position);
        }
}

void solid_map_index::unlist(std::size_t position)
{
    unknown_.erase(position);
    // Goes by the vertices noted at listing time, since the flat's present maps may already differ
    // and would leave old entries behind.
    for (const VERTEX* v : listed_under_[position]) {
        const auto found = known_.find(v);
        if (found == known_.end())
            continue;
        std::vector<std::size_t>& positions = found->second;
        positions.erase(std::remove(positions.begin(), positions.end(), position), positions.end());
        if (positions.empty())
            known_.erase(found);
    }
    listed_under_[position].clear();
}

void solid_map_index::note_changed(const flat_object* flat) { changed_.push_back(flat); }

void solid_map_index::catch_up()
{
    if (bb_rollback_count() != rollbacks_seen_) {
        list_all();
        return;
    }
    std::vector<const flat_object*> changed;
    changed.swap(changed_);
    std::sort(changed.begin(), changed.end());
    // A flat told several times between two answers is listed again only once.
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (const flat_object* flat : changed)
        if (const auto found = positions_of_.find(flat); found != positions_of_.end())
            for (const std::size_t position : found->second) {
                unlist(position);
                list(position);
            }
}

void solid_map_index::candidates(const VERTEX* outline_vertex, std::size_t end, std::vector<std::size_t>& out)
{
    catch_up();
    out.clear();
    if (const auto found = known_.find(outline_vertex); found != known_.end())
        for (const std::size_t position : found->second)
            if (position < end)
                out.push_back(position);
    // A position is either filed by vertex or in this set, so none comes out twice. The set is
    // ascending, which allows the early stop.
    for (const std::size_t position : unknown_) {
        if (position >= end)
            break;
        out.push_back(position);
    }
    // Listing a flat again appends its position, so a vertex's list can be out of order: 4, 1 with
    // unknown 2, 7 and end 5 gives 1, 2, 4.
    std::sort(out.begin(), out.end());
}
