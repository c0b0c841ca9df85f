#pragma once
// The few sample points nearest a point, found through a tree of boxes
// instead of by looking at every sample. The answer is exactly the one of
// the scan point inversion makes over the samples in order: k slots kept
// sorted by distance, a sample taking the first slot it is strictly nearer
// than and pushing the slots after it down in the same way, so that with
// equal distances the order of arrival decides. Only samples no farther than
// the k-th nearest distance take part in that scan's outcome (farther ones
// only ever sink below them), so the tree finds those few and the scan is
// replayed on them in sample order. Squared distances are measured with
// distance_to_point_sq as the scan measures them, and a box is passed over
// only when it lies surely farther, with room for rounding. Samples that are
// not finite are never taken by the scan and are left out.
//
// Point inversion on a spline surface starts its Newton steps from the
// nearest points of its sample grid; a surface with a fine grid has
// thousands of them, and every sampled point of every edge is inverted.

#include <cstddef>
#include <vector>

#include "platform/kernel/math/spa_position.h"

class nearest_samples {
public:
    nearest_samples() = default;
    explicit nearest_samples(const std::vector<SPAposition>& samples);

    // The (at most k) indices of the samples nearest p, nearest first, and
    // their squared distances; samples at an infinite or undefined distance
    // are never taken. k is at most max_k.
    static constexpr std::size_t max_k = 8;
    std::size_t nearest(const SPAposition& p, std::size_t k, std::size_t* indices, double* distances) const;

private:
    struct node {
        double low[3];
        double high[3];
        std::size_t begin = 0, end = 0;  // its samples, a stretch of order_
        int first_child = -1;             // none for a leaf
        int sibling = -1;                 // on a first child: the second one
    };

    int build(std::size_t begin, std::size_t end, int depth);
    struct candidate {
        std::size_t index;
        double distance;
    };
    // Gathers the samples that may lie within the k nearest distances;
    // nearest holds the k smallest distances met so far.
    void visit(int n, const SPAposition& p, std::size_t k, std::size_t& met, double* nearest,
               std::vector<candidate>& candidates) const;

    const std::vector<SPAposition>* samples_ = nullptr;
    std::vector<std::size_t> order_;
    std::vector<node> nodes_;
};
