#include "platform/kernel/geometry/nearest_samples.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// A leaf holds this many samples at most; small enough that a query reads
// few of them, large enough that the tree stays shallow.
constexpr std::size_t leaf_size = 8;

double coordinate(const SPAposition& p, int axis) { return axis == 0 ? p.x() : axis == 1 ? p.y() : p.z(); }

bool finite(const SPAposition& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

}  // namespace

nearest_samples::nearest_samples(const std::vector<SPAposition>& samples) : samples_(&samples)
{
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (finite(samples[i]))
            order_.push_back(i);
    if (order_.empty())
        return;
    nodes_.emplace_back();
    build(0, order_.size(), 0);
}

int nearest_samples::build(std::size_t begin, std::size_t end, int depth)
{
    // The node is the last one added; its children go after it, side by side.
    const int n = static_cast<int>(nodes_.size()) - 1;
    node& here = nodes_[static_cast<std::size_t>(n)];
    here.begin = begin;
    here.end = end;
    for (int axis = 0; axis < 3; ++axis) {
        here.low[axis] = std::numeric_limits<double>::infinity();
        here.high[axis] = -std::numeric_limits<double>::infinity();
    }
    for (std::size_t s = begin; s < end; ++s)
        for (int axis = 0; axis < 3; ++axis) {
            const double c = coordinate((*samples_)[order_[s]], axis);
            here.low[axis] = std::min(here.low[axis], c);
            here.high[axis] = std::max(here.high[axis], c);
        }
    if (end - begin <= leaf_size || depth > 60)
        return n;
    int widest = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (here.high[axis] - here.low[axis] > here.high[widest] - here.low[widest])
            widest = axis;
    const std::size_t middle = begin + (end - begin) / 2;
    std::nth_element(order_.begin() + static_cast<std::ptrdiff_t>(begin),
                     order_.begin() + static_cast<std::ptrdiff_t>(middle),
                     order_.begin() + static_cast<std::ptrdiff_t>(end), [this, widest](std::size_t a, std::size_t b) {
                         const double ca = coordinate((*samples_)[a], widest), cb = coordinate((*samples_)[b], widest);
                         return ca < cb || (ca == cb && a < b);
                     });
    const int first = static_cast<int>(nodes_.size());
    nodes_[static_cast<std::size_t>(n)].first_child = first;  // no reference held across the additions
    nodes_.emplace_back();
    build(begin, middle, depth + 1);
    nodes_.emplace_back();
    // The first child's subtree was added in between, so the second child's
    // place is recorded on the first child.
    nodes_[static_cast<std::size_t>(first)].sibling = static_cast<int>(nodes_.size()) - 1;
    build(middle, end, depth + 1);
    return n;
}

std::size_t nearest_samples::nearest(const SPAposition& p, std::size_t k, std::size_t* indices,
                                     double* distances) const
{
    k = std::min(k, max_k);
    // Every distance is infinite or undefined for a point that is not
    // finite: the scan takes none.
    if (nodes_.empty() || k == 0 || !finite(p))
        return 0;
    double smallest[max_k];
    std::fill(smallest, smallest + k, std::numeric_limits<double>::infinity());
    std::size_t met = 0;
    std::vector<candidate> candidates;
    candidates.reserve(4 * k);
    visit(0, p, k, met, smallest, candidates);
    const double farthest = smallest[k - 1];
    std::erase_if(candidates, [farthest](const candidate& c) { return !(c.distance <= farthest); });
    std::sort(candidates.begin(), candidates.end(),
              [](const candidate& a, const candidate& b) { return a.index < b.index; });

    // The scan itself, over the samples that can decide it.
    std::fill(distances, distances + k, std::numeric_limits<double>::infinity());
    std::fill(indices, indices + k, std::size_t{0});
    for (const candidate& c : candidates) {
        double d = c.distance;
        std::size_t i = c.index;
        for (std::size_t slot = 0; slot < k; ++slot)
            if (d < distances[slot]) {
                std::swap(d, distances[slot]);
                std::swap(i, indices[slot]);
            }
    }
    std::size_t found = 0;
    while (found < k && distances[found] < std::numeric_limits<double>::infinity())
        ++found;
    return found;
}

void nearest_samples::visit(int n, const SPAposition& p, std::size_t k, std::size_t& met, double* nearest,
                            std::vector<candidate>& candidates) const
{
    const node& here = nodes_[static_cast<std::size_t>(n)];
    // The nearest the box can be, measured as distance_to_point_sq measures:
    // each offset is no shorter than the box's gap on its axis, so no sample
    // inside can measure less. A little room is left for rounding all the
    // same.
    const auto reach_of = [&p](const node& m) {
        const double gap[3] = {std::max({m.low[0] - p.x(), 0.0, p.x() - m.high[0]}),
                               std::max({m.low[1] - p.y(), 0.0, p.y() - m.high[1]}),
                               std::max({m.low[2] - p.z(), 0.0, p.z() - m.high[2]})};
        return gap[0] * gap[0] + gap[1] * gap[1] + gap[2] * gap[2];
    };
    if (reach_of(here) * (1.0 - 1e-12) > nearest[k - 1])
        return;
    if (here.first_child < 0) {
        for (std::size_t s = here.begin; s < here.end; ++s) {
            const std::size_t i = order_[s];
            const double d = distance_to_point_sq((*samples_)[i], p);
            if (!(d < std::numeric_limits<double>::infinity()) || d > nearest[k - 1])
                continue;
            candidates.push_back({i, d});
            // d joins the k smallest distances met.
            std::size_t at = std::min(met, k - 1);
            if (met < k)
                ++met;
            while (at > 0 && d < nearest[at - 1]) {
                nearest[at] = nearest[at - 1];
                --at;
            }
            nearest[at] = d;
        }
        return;
    }
    const int a = here.first_child;
    const int b = nodes_[static_cast<std::size_t>(a)].sibling;
    // The child nearer p first, so that the other is more often passed over.
    if (reach_of(nodes_[static_cast<std::size_t>(b)]) < reach_of(nodes_[static_cast<std::size_t>(a)])) {
        visit(b, p, k, met, nearest, candidates);
        visit(a, p, k, met, nearest, candidates);
    } else {
        visit(a, p, k, met, nearest, candidates);
        visit(b, p, k, met, nearest, candidates);
    }
}
