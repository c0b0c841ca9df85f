/*
 * Filters, sorts and searches position lists by comparing positions pairwise, without any index
 * structure. The functions that change a list build a new one and move it into place, so indices
 * and references into the old list no longer hold afterwards. Removing duplicates and sorting take
 * time that grows with the square of the list's length.
 */
#include "export/contours/position_lists.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace {

constexpr double same_coordinate = 1e-8;

// Because the comparison is strict, a tol of zero matches nothing, not even an identical position.
bool near(const SPAposition& a, const SPAposition& b, double tol) { return (a - b).len() < tol; }

}  // namespace

void remove_duplicate_points(std::vector<SPAposition>& positions, double tol)
{
    std::vector<SPAposition> kept;
    kept.reserve(positions.size());
    // Only kept positions are compared. With tol 1 and X values 0, 0.6 and 1.2, the second is
    // dropped and the third stays, being 1.2 from the first.
    for (const SPAposition& p : positions)
        if (std::none_of(kept.begin(), kept.end(), [&](const SPAposition& k) { return near(k, p, tol); }))
            kept.push_back(p);
    positions = std::move(kept);
}

void sort_points_xy(std::vector<SPAposition>& positions)
{
    // Each position's place: the number of positions clearly left of it,
    // plus, among those level with it in X, the number clearly below it.
    // Positions level in X and Y would share a place; ranking by (place,
    // original order) writes every position once, so no slot keeps a stale
    // or duplicated entry.
    const std::size_t n = positions.size();
    std::vector<std::size_t> place(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const SPAposition& p = positions[i];
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i)
                continue;
            const SPAposition& q = positions[j];
            // For (2,0), (1,5) and (1,3) the places come out as 2, 1 and 0, giving the order
            // (1,3), (1,5), (2,0).
            if (p.x() - q.x() >= same_coordinate)
                ++place[i];
            else if (std::fabs(p.x() - q.x()) < same_coordinate && p.y() - q.y() >= same_coordinate)
                ++place[i];
        }
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stability is what keeps positions with the same place in their original order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return place[a] < place[b]; });
    std::vector<SPAposition> sorted;
    sorted.reserve(n);
    for (const std::size_t i : order)
        sorted.push_back(positions[i]);
    positions = std::move(sorted);
}

int find_point_index(const std::vector<SPAposition>& positions, const SPAposition& p, double tol)
{
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (near(positions[i], p, tol))
            return static_cast<int>(i);
    return -1;
}

// Uses the kernel's own tolerance, so its count can differ from count_near_positions for the same
// point.
int count_equal_positions(const std::vector<SPAposition>& positions, const SPAposition& p)
{
    return static_cast<int>(
        std::count_if(positions.begin(), positions.end(), [&](const SPAposition& q) { return is_equal(q, p); }));
}

int count_near_positions(const std::vector<SPAposition>& positions, const SPAposition& p, double tol)
{
    return static_cast<int>(
        std::count_if(positions.begin(), positions.end(), [&](const SPAposition& q) { return near(q, p, tol); }));
}

void keep_first_near_position(std::vector<SPAposition>& positions, const SPAposition& p, double tol)
{
    std::vector<SPAposition> kept;
    kept.reserve(positions.size());
    bool first_seen = false;
    for (const SPAposition& q : positions) {
        // The survivor is the first in list order, not the closest. For X values 5, 0.5, -0.2 and
        // 7 with p at 0 and tol 1, the result is 5, 0.5, 7.
        if (near(q, p, tol)) {
            if (first_seen)
                continue;
            first_seen = true;
        }
        kept.push_back(q);
    }
    positions = std::move(kept);
}
