#pragma once

#include <cstdint>
#include <vector>

#include "platform/vm/pick/pick.h"

// Bounding-volume tree over primitive boxes (triangles, segments); a pick
// visits only the primitives whose boxes may touch the pick frustum.
class vm_bvh {
public:
    void build(const std::vector<vm_box>& primitive_boxes);
    bool empty() const { return nodes_.empty(); }
    std::size_t node_count() const { return nodes_.size(); }

    template <class Visit>
    void query(const vm_pick_frustum& frustum, Visit&& visit) const
    {
        if (nodes_.empty())
            return;
        std::uint32_t stack[64];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const node& n = nodes_[stack[--top]];
            if (!frustum.may_touch(n.box))
                continue;
            if (n.count > 0) {
                for (std::uint32_t i = n.first; i < n.first + n.count; ++i)
                    visit(order_[i]);
            } else if (top + 2 <= 64) {
                stack[top++] = n.first;
                stack[top++] = n.first + 1;
            }
        }
    }

private:
    struct node {
        vm_box box;
        std::uint32_t first = 0;  // leaf: first primitive in order_; inner: left child (right = first + 1)
        std::uint32_t count = 0;  // 0 for inner nodes
    };
    std::vector<node> nodes_;
    std::vector<std::uint32_t> order_;
};
