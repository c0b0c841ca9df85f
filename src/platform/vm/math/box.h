/*
 * Bounds points by a low and a high corner, starting inverted at infinity so that the first point
 * added becomes both corners.
 */
#pragma once

#include <limits>

#include "platform/vm/math/vec3.h"

// Axis-aligned box; a new box is empty and grows by extend().
struct vm_box {
    vm_vec3 low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                std::numeric_limits<double>::infinity()};
    vm_vec3 high{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                 -std::numeric_limits<double>::infinity()};

    bool empty() const { return low.x > high.x || low.y > high.y || low.z > high.z; }
    void extend(const vm_vec3& p)
    {
        low = vm_min(low, p);
        high = vm_max(high, p);
    }
    void extend(const vm_box& b)
    {
        // Without this return, the infinite corners of an empty box would stretch this one to
        // infinity.
        if (b.empty())
            return;
        extend(b.low);
        extend(b.high);
    }
    vm_vec3 center() const { return (low + high) * 0.5; }
    vm_vec3 size() const { return high - low; }
    double diagonal() const { return empty() ? 0.0 : length(high - low); }
    // Bits 0, 1 and 2 of i pick the high side in x, y and z: corner(5) is (high.x, low.y, high.z).
    vm_vec3 corner(int i) const { return {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z}; }
};
