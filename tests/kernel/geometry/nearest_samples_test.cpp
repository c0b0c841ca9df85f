/*
 * Runs the same queries through nearest_samples and through a plain scan, and requires identical
 * results. cases() supplies named sets of samples and queries, scan() gives the expected answer,
 * and tree() puts the search's output into the same Answer form. One search is built for each case
 * and reused for its queries with k of 1, 3 and 5. Indices and squared distances are compared
 * exactly, so a change to the arithmetic or to the order among equals shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "platform/kernel/geometry/nearest_samples.h"

// The tree must answer exactly as a scan of the samples in order does (the
// scan point inversion used before): the same indices in the same order and
// the same squared distances, ties going to the earlier sample.
namespace {

struct Answer {
    std::vector<std::size_t> indices;
    std::vector<double> distances;
};

// Keeps the k best in slots of rising distance. A newcomer takes the first slot it beats, and the
// entry it displaces is carried on to the later slots.
Answer scan(const std::vector<SPAposition>& samples, const SPAposition& p, std::size_t k)
{
    std::vector<std::size_t> index(k, 0);
    // Infinity marks an empty slot, so any finite distance can claim it.
    std::vector<double> distance(k, std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A NaN or infinite distance is never less than a slot's value, so such samples are never
        // taken.
        double d = distance_to_point_sq(samples[i], p);
        std::size_t at = i;
        for (std::size_t slot = 0; slot < k; ++slot)
            if (d < distance[slot]) {
                // The comparison is strict, so an entry passes over its equals, and a displaced
                // one does too. With k = 3, distances 4, 4, 1 end as 1, 4, 4 with indices 2, 1, 0.
                std::swap(d, distance[slot]);
                std::swap(at, index[slot]);
            }
    }
    Answer answer;
    // Slots fill from the front, so the first infinite one ends the answer, which may be shorter
    // than k.
    for (std::size_t slot = 0; slot < k && std::isfinite(distance[slot]); ++slot) {
        answer.indices.push_back(index[slot]);
        answer.distances.push_back(distance[slot]);
    }
    return answer;
}

Answer tree(const nearest_samples& search, const SPAposition& p, std::size_t k)
{
    // The buffers have a fixed size, so k must not exceed max_k.
    std::size_t index[nearest_samples::max_k];
    double distance[nearest_samples::max_k];
    const std::size_t found = search.nearest(p, k, index, distance);
    // Only the first found entries are copied, as the rest of the arrays is uninitialised.
    return {std::vector<std::size_t>(index, index + found), std::vector<double>(distance, distance + found)};
}

double fraction(double x) { return x - std::floor(x); }

SPAposition scattered(int i, double size)
{
    return SPAposition(size * fraction(i * 0.7548776662), size * fraction(i * 0.5698402910),
                       size * fraction(i * 0.3819660113));
}

struct Case {
    std::string name;
    std::vector<SPAposition> samples;
    std::vector<SPAposition> queries;
};

std::vector<Case> cases()
{
    std::vector<Case> all;
    Case spread{"scattered samples", {}, {}};
    for (int i = 0; i < 3000; ++i)
        spread.samples.push_back(scattered(i, 100.0));
    // Starting at 5000 avoids reusing the samples' own indices. The shifted box covers [-10, 110),
    // so some queries fall outside the samples' box [0, 100).
    for (int i = 0; i < 400; ++i)
        spread.queries.push_back(scattered(i + 5000, 120.0) - SPAvector(10, 10, 10));
    all.push_back(spread);

    // A plane grid: many samples at equal distances from the queries.
    Case grid{"a grid with ties", {}, {}};
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 60; ++i)
            grid.samples.emplace_back(i * 0.5, j * 0.5, 0.0);
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 30; ++i) {
            grid.queries.emplace_back(i * 1.0, j * 0.66, 0.0);
            // A quarter step puts x midway between two grid columns: (0.25, 0.25, 1) is equally
            // far from four samples.
            grid.queries.emplace_back(i * 1.0 + 0.25, j * 0.66 + 0.25, 1.0);
        }
    all.push_back(grid);

    // The same point many times over, and samples the scan never takes.
    Case doubled{"repeated and undefined samples", {}, {}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 200; ++i) {
        doubled.samples.emplace_back(1.0, 2.0, 3.0);
        doubled.samples.push_back(scattered(i, 4.0));
        if (i % 17 == 0)
            doubled.samples.emplace_back(nan, 0.0, 0.0);
        if (i % 23 == 0)
            doubled.samples.emplace_back(0.0, inf, 0.0);
    }
    for (int i = 0; i < 100; ++i)
        doubled.queries.push_back(scattered(i + 300, 6.0));
    doubled.queries.emplace_back(1.0, 2.0, 3.0);
    doubled.queries.emplace_back(nan, 0.0, 0.0);
    // Squaring 1e300 overflows to infinity, so this query, like the NaN one before it, has no
    // finite distance and expects an empty answer.
    doubled.queries.emplace_back(1e300, -1e300, 1e300);
    all.push_back(doubled);

    // Asking for 3 or 5 must return just the two samples there are.
    Case few{"fewer samples than asked for", {SPAposition(0, 0, 0), SPAposition(1, 0, 0)}, {SPAposition(0.4, 0, 0)}};
    all.push_back(few);
    return all;
}

TEST(NearestSamples, TheTreeAnswersAsTheScanInOrderDoes)
{
    for (const Case& c : cases()) {
        const nearest_samples search(c.samples);
        for (const std::size_t k : {std::size_t{1}, std::size_t{3}, std::size_t{5}})
            for (std::size_t q = 0; q < c.queries.size(); ++q) {
                const Answer expected = scan(c.samples, c.queries[q], k);
                const Answer got = tree(search, c.queries[q], k);
                // ASSERT ends the test at the first mismatch, which avoids a flood of failures
                // from the thousands of queries.
                ASSERT_EQ(got.indices, expected.indices) << c.name << ", query " << q << ", k " << k;
                ASSERT_EQ(got.distances, expected.distances) << c.name << ", query " << q << ", k " << k;
            }
    }
}

TEST(NearestSamples, NoSamplesGiveNoAnswer)
{
    const std::vector<SPAposition> none;
    const nearest_samples search(none);
    EXPECT_TRUE(tree(search, SPAposition(0, 0, 0), 3).indices.empty());
    // A default-constructed search must answer like one built from an empty list.
    EXPECT_TRUE(tree(nearest_samples(), SPAposition(0, 0, 0), 3).indices.empty());
}

}  // namespace
