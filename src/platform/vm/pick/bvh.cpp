/*
 * Builds the tree top down with a list of pending ranges instead of recursion. Each node covers a
 * contiguous range of order_, a permutation of the primitive indices; splitting rearranges that
 * range in place, so a leaf needs only a start and a count. The boxes themselves are not kept,
 * only the node boxes.
 */
#include "platform/vm/pick/bvh.h"

#include <algorithm>

namespace {
constexpr std::uint32_t leaf_size = 4;
}

void vm_bvh::build(const std::vector<vm_box>& boxes)
{
    nodes_.clear();
    order_.resize(boxes.size());
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
        order_[i] = i;
    if (boxes.empty())
        return;
    std::vector<vm_vec3> centres(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        centres[i] = boxes[i].center();

    // An estimate, not a limit: push_back may still move the array, so nodes are reached by index
    // and not by a held reference.
    nodes_.reserve(2 * boxes.size() / leaf_size + 1);
    nodes_.push_back({});
    struct task {
        std::uint32_t node, first, count;
    };
    // Median splits keep the depth near log2(n / leaf_size), well inside the
    // query's fixed stack.
    std::vector<task> tasks{{0, 0, static_cast<std::uint32_t>(boxes.size())}};
    while (!tasks.empty()) {
        const task t = tasks.back();
        tasks.pop_back();
        vm_box box, centre_box;
        for (std::uint32_t i = t.first; i < t.first + t.count; ++i) {
            box.extend(boxes[order_[i]]);
            centre_box.extend(centres[order_[i]]);
        }
        nodes_[t.node].box = box;
        const vm_vec3 extent = centre_box.size();
        // When all centres coincide no axis can separate them, so such a range becomes a leaf even
        // above leaf_size.
        if (t.count <= leaf_size || (extent.x <= 0 && extent.y <= 0 && extent.z <= 0)) {
            nodes_[t.node].first = t.first;
            nodes_[t.node].count = t.count;
            continue;
        }
        const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
        const std::uint32_t half = t.count / 2;
        // Partitioning round the median is enough; neither half needs sorting. Ten primitives
        // split into 5 and 5, then each into 2 and 3.
        std::nth_element(order_.begin() + t.first, order_.begin() + t.first + half, order_.begin() + t.first + t.count,
                         [&](std::uint32_t a, std::uint32_t b) { return centres[a][axis] < centres[b][axis]; });
        const auto left = static_cast<std::uint32_t>(nodes_.size());
        // Both children are added together because a query finds the right one at left + 1.
        nodes_.push_back({});
        nodes_.push_back({});
        nodes_[t.node].first = left;
        nodes_[t.node].count = 0;
        tasks.push_back({left, t.first, half});
        tasks.push_back({left + 1, t.first + half, t.count - half});
    }
}
