#pragma once

// The flats of a part's features in feature order, listed once for a
// regeneration pass. Every cut looks through the plates of the features
// before it, and every reference to a vertex through the solids of the
// features before its flat: listing each feature's objects anew for every
// one of them made a pass cost in the square of the part's features.
//
// A roster lives on the stack of the pass, which adds and removes no
// features or objects while it is open; it is listed on first use, so a
// pass that never looks costs nothing. Outside a pass (or for a feature it
// does not know) the callers walk the features as before.

#include <cstddef>
#include <unordered_map>
#include <vector>

class feature;
class flat_object;
class smpart;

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
    // The index of the feature's group (which must be listed).
    std::size_t group_of(const feature* f) const { return group_index_.at(f); }
    bool lists(const feature* f) const;

    smpart* part_;
    flat_roster* outer_;
    mutable bool listed_ = false;
    mutable std::vector<flat_object*> flats_;
    mutable std::vector<group> groups_;
    mutable std::unordered_map<const feature*, std::size_t> group_index_;
};
