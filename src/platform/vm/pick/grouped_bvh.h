#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/vm/pick/bvh.h"

// Pick trees for primitives that come in groups (the triangles of each
// face, the segments of each edge): one tree per group under a small tree
// over the groups' boxes. A rebuild keeps the tree of every group whose
// content hash and primitive count are those of a group of the previous
// build, so after an edit that changed one face only that face's tree is
// built again (the tree over the groups is cheap: one box per face).
class vm_grouped_bvh {
public:
    // hash_of(g): a hash of everything the boxes of group g depend on (the
    // primitives' vertex positions); boxes_of(g, out): the boxes of its
    // primitives, asked for only when its tree must be built.
    using hash_fn = std::function<std::uint64_t(std::size_t group)>;
    using boxes_fn = std::function<void(std::size_t group, std::vector<vm_box>& out)>;
    using count_fn = std::function<std::size_t(std::size_t group)>;

    void rebuild(std::size_t groups, const count_fn& count_of, const hash_fn& hash_of, const boxes_fn& boxes_of);
    // Groups whose trees were built (rather than kept) by the last rebuild.
    std::size_t built_last() const { return built_last_; }

    // Calls visit(group, primitive index within the group) for every
    // primitive whose box may touch the frustum.
    template <class Visit>
    void query(const vm_pick_frustum& frustum, Visit&& visit) const
    {
        top_.query(frustum, [&](std::uint32_t k) {
            const std::uint32_t g = top_groups_[k];
            groups_[g].tree.query(frustum, [&](std::uint32_t i) { visit(g, i); });
        });
    }

private:
    struct group {
        std::uint64_t hash = 0;
        std::size_t count = 0;
        vm_box box;
        vm_bvh tree;
    };
    std::vector<group> groups_;
    std::vector<std::uint32_t> top_groups_;  // group of each box of the top tree
    vm_bvh top_;
    std::size_t built_last_ = 0;
};

// A hash of vertex positions by their exact bits, for the content hashes.
class vm_position_hash {
public:
    void add(const vm_vec3& p);
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};
