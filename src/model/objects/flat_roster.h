#pragma once

// The flats of a part's features in feature order, listed once for a
// regeneration pass. Every cut looks through the plates of the features
// before it, and every reference to a vertex through the solids of the
// features before its flat: listing each feature's objects anew for every
// one of them made a pass cost in the square of the part's features.
//
// A roster lives on the stack of the pass, which adds and removes no
// features or objects while it is open (or of a caller that keeps to the
// same); it is listed on first use, so a pass that never looks costs
// nothing. Outside a pass (or for a feature it
// does not know) the callers walk the features as before.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class VERTEX;
class feature;
class flat_object;
class smpart;
class solid_entity_index;
class solid_map_index;

class flat_roster {
public:
    // Opens a roster of the part's flats; the one opened last is found first.
    explicit flat_roster(smpart* part);
    ~flat_roster();
    flat_roster(const flat_roster&) = delete;
    flat_roster& operator=(const flat_roster&) = delete;

    // The open roster of the feature's part that lists the feature, or
    // none; the two walks below take only a feature it lists.
    static flat_roster* open_for(const feature* f);

    // The flats of the features before own, nearest feature first and each
    // feature's in the order it gives them, until visit answers true;
    // answers whether one did.
    template <class Visit>
    bool find_before_nearest_first(const feature* own, Visit&& visit) const
    {
        for (std::size_t g = group_of(own); g-- > 0;)
            for (std::size_t i = groups_[g].begin; i < groups_[g].end; ++i)
                if (visit(flats_[i]))
                    return true;
        return false;
    }

    // The flats find_before_nearest_first visits whose solid may map the
    // outline vertex (flat_object::may_map_OutlineVertex), in the same
    // order; the others are passed over through an index of the solids'
    // maps (solid_map_index.h), so that a pass that looks up every plate's
    // vertices costs in proportion to the plates. The flats visited may
    // include some that no longer map it: visit asks each.
    template <class Visit>
    bool find_mapping_before_nearest_first(const feature* own, const VERTEX* outline_vertex, Visit&& visit) const
    {
        std::vector<const flat_object*> candidates;
        mapping_candidates_nearest_first(own, outline_vertex, candidates);
        for (const flat_object* flat : candidates)
            if (visit(flat))
                return true;
        return false;
    }

    // The pass's index of the plates' solids' vertices and edges by the
    // outline entities they map (solid_entity_index.h), made at first use.
    solid_entity_index& solid_entities() const;

    // Told by a flat whose solid or solid maps changed: the open rosters'
    // indexes list it again.
    static void note_SolidChanged(const flat_object* flat);

    // The flats of the features before own, first feature first.
    template <class Visit>
    void for_each_before(const feature* own, Visit&& visit) const
    {
        const std::size_t end = groups_[group_of(own)].begin;
        for (std::size_t i = 0; i < end; ++i)
            visit(flats_[i]);
    }

private:
    struct group {
        std::size_t begin;
        std::size_t end;
    };

    void list() const;
    void mapping_candidates_nearest_first(const feature* own, const VERTEX* outline_vertex,
                                          std::vector<const flat_object*>& out) const;
    // The index of the feature's group (which must be listed).
    std::size_t group_of(const feature* f) const { return group_index_.at(f); }
    bool lists(const feature* f) const;

    smpart* part_;
    flat_roster* outer_;
    mutable bool listed_ = false;
    mutable std::vector<flat_object*> flats_;
    mutable std::vector<group> groups_;
    mutable std::unordered_map<const feature*, std::size_t> group_index_;
    // The group of each flat, by position.
    mutable std::vector<std::size_t> group_of_flat_;
    // Made at the first search by outline vertex.
    mutable std::unique_ptr<solid_map_index> solid_maps_;
    mutable std::unique_ptr<solid_entity_index> solid_entities_;
};
