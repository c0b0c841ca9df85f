/*
 * Rebuilds the per-group pick trees, reusing those whose content hash and count match the previous
 * build, then always rebuilds the tree over the group boxes. Vertex positions are hashed by their
 * bits, so the smallest change in a coordinate counts as a change.
 */
#include "platform/vm/pick/grouped_bvh.h"

#include <cstring>
#include <unordered_map>
#include <utility>

void vm_position_hash::add(const vm_vec3& p)
{
    for (double c : {p.x, p.y, p.z}) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &c, sizeof bits);
        h_ ^= bits;
        h_ *= 0x100000001b3ull;
        // Multiplication carries changes only upwards, so this folds the high bits back into the
        // low ones. The result depends on the order of the vertices.
        h_ ^= h_ >> 29;
    }
}

void vm_grouped_bvh::rebuild(std::size_t groups, const count_fn& count_of, const hash_fn& hash_of,
                             const boxes_fn& boxes_of)
{
    // A multimap, because identical groups share a hash; it stores indices, which stay valid when
    // the groups are moved to old.
    std::unordered_multimap<std::uint64_t, std::size_t> previous;
    for (std::size_t g = 0; g < groups_.size(); ++g)
        previous.emplace(groups_[g].hash, g);
    std::vector<group> old = std::move(groups_);
    groups_.assign(groups, {});
    built_last_ = 0;
    std::vector<vm_box> boxes;
    for (std::size_t g = 0; g < groups; ++g) {
        group& fresh = groups_[g];
        fresh.count = count_of(g);
        fresh.hash = hash_of(g);
        bool kept = false;
        auto [from, to] = previous.equal_range(fresh.hash);
        for (auto it = from; it != to; ++it)
            if (old[it->second].count == fresh.count) {
                fresh.box = old[it->second].box;
                fresh.tree = std::move(old[it->second].tree);
                // The tree has been moved out, so the entry must go, or a second identical group
                // would take an empty tree.
                previous.erase(it);
                kept = true;
                break;
            }
        if (kept || fresh.count == 0)
            continue;
        boxes.clear();
        boxes_of(g, boxes);
        fresh.box = vm_box();
        for (const vm_box& b : boxes)
            fresh.box.extend(b);
        fresh.tree.build(boxes);
        ++built_last_;
    }
    std::vector<vm_box> group_boxes;
    top_groups_.clear();
    // Empty groups are skipped, so positions in the top tree differ from group numbers: counts 5,
    // 0, 3 give top_groups_ {0, 2}.
    for (std::size_t g = 0; g < groups; ++g)
        if (groups_[g].count > 0 && !groups_[g].tree.empty()) {
            group_boxes.push_back(groups_[g].box);
            top_groups_.push_back(static_cast<std::uint32_t>(g));
        }
    top_.build(group_boxes);
}
