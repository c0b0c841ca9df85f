/*
 * Chains the open rosters of flats through their constructors and destructors, so that a search
 * can start at the innermost and work outwards. Each roster lists its part once, on the first
 * question about a feature, into one array of flats with a begin and end position per feature. The
 * searches and the two lazily made indexes rest on those positions, and a changed solid is
 * reported to the whole chain.
 */
#include "model/objects/flat_roster.h"

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/solid_entity_index.h"
#include "model/objects/solid_map_index.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"

namespace {

flat_roster* innermost_roster = nullptr;

}  // namespace

flat_roster::flat_roster(smpart* part) : part_(part), outer_(innermost_roster) { innermost_roster = this; }

// Restores the outer roster, so rosters must close in the reverse order of their opening.
flat_roster::~flat_roster() { innermost_roster = outer_; }

flat_roster* flat_roster::open_for(const feature* f)
{
    if (f == nullptr)
        return nullptr;
    for (flat_roster* r = innermost_roster; r != nullptr; r = r->outer_)
        if (r->part_ != nullptr && r->part_ == f->get_SMPart() && r->lists(f))
            return r;
    return nullptr;
}

bool flat_roster::lists(const feature* f) const
{
    list();
    return group_index_.find(f) != group_index_.end();
}

void flat_roster::list() const
{
    if (listed_)
        return;
    listed_ = true;
    ENTITY_LIST objects;
    for (feature* f = part_->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        objects.clear();
        f->get_Objects(objects);
        const std::size_t begin = flats_.size();
        for (ENTITY* e : objects)
            if (is_flat_object(e)) {
                flats_.push_back(static_cast<flat_object*>(e));
                group_of_flat_.push_back(groups_.size());
            }
        // The size before the push is the number of the group about to be added. A feature without
        // flats still gets a group, an empty one, so it can be looked up.
        group_index_.emplace(f, groups_.size());
        groups_.push_back({begin, flats_.size()});
    }
}

void flat_roster::mapping_candidates_nearest_first(const feature* own, const VERTEX* outline_vertex,
                                                   std::vector<const flat_object*>& out) const
{
    out.clear();
    // Own's flats start here, so they and later ones are excluded; for the first feature this is
    // 0.
    const std::size_t end = groups_[group_of(own)].begin;
    if (!solid_maps_)
        solid_maps_ = std::make_unique<solid_map_index>(flats_);
    std::vector<std::size_t> found;
    solid_maps_->candidates(outline_vertex, end, found);
    // Ascending positions, regrouped as find_before_nearest_first walks:
    // the nearest feature's flats first, each feature's in their order.
    for (std::size_t last = found.size(); last > 0;) {
        // With flats 0 and 1 in group 0, 2 and 3 in group 1, and 0, 1, 3 found, out receives 3,
        // then 0, 1.
        const std::size_t group = group_of_flat_[found[last - 1]];
        std::size_t first = last;
        while (first > 0 && group_of_flat_[found[first - 1]] == group)
            --first;
        for (std::size_t i = first; i < last; ++i)
            out.push_back(flats_[found[i]]);
        last = first;
    }
}

solid_entity_index& flat_roster::solid_entities() const
{
    if (!solid_entities_)
        solid_entities_ = std::make_unique<solid_entity_index>();
    return *solid_entities_;
}

void flat_roster::note_SolidChanged(const flat_object* flat)
{
    for (flat_roster* r = innermost_roster; r != nullptr; r = r->outer_) {
        if (r->solid_maps_)
            r->solid_maps_->note_changed(flat);
        if (r->solid_entities_)
            r->solid_entities_->forget(flat);
    }
}
