/*
 * Implements the list operations on points and the index array's edits. The searches and duplicate
 * tests share one notion of equality, GeVector3::IsEqual with the caller's tolerance, and ignore
 * the weight. Such equality does not carry over from one pair to the next, so results can depend
 * on the order of the points. The const operations return new arrays or answers; the editing calls
 * work in place and refuse a bad index.
 */
#include "unfold/geometry/ge_point_array.h"

#include <algorithm>

#include "platform/kernel/math/spa_position.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_matrix4.h"
#include "unfold/geometry/near_point_grid.h"

GePointArray::GePointArray(const std::vector<SPAposition>& positions)
{
    points_.reserve(positions.size());
    for (const SPAposition& p : positions)
        points_.emplace_back(p);
}

void GePointArray::Append(const GePointArray& other)
{
    // The other array must not be this one, since a vector cannot insert a range of its own
    // elements; the same holds for AppendReversed.
    points_.insert(points_.end(), other.points_.begin(), other.points_.end());
}

void GePointArray::AppendReversed(const GePointArray& other)
{
    points_.insert(points_.end(), other.points_.rbegin(), other.points_.rend());
}

bool GePointArray::SetAt(const GePoint4& p, int index)
{
    if (index < 0 || index >= GetSize())
        return false;
    points_[static_cast<std::size_t>(index)] = p;
    return true;
}

GePointArray GePointArray::OrderedBy(const std::function<double(const GePoint4&)>& key, double tol) const
{
    std::vector<double> keys;
    keys.reserve(points_.size());
    for (const GePoint4& p : points_)
        keys.push_back(key(p));
    // Sorting on whole-number ranks gives stable_sort the consistent order it requires, which a
    // direct comparison with a tolerance would not. With tol 0.1, the keys 1.0, 1.05 and 1.12 rank
    // 0, 0 and 1: the last exceeds only the first by more than 0.1. Counting compares all pairs,
    // so the cost grows with the square of the size.
    std::vector<std::size_t> rank(points_.size(), 0);
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (const double other : keys)
            if (keys[i] - other > tol)
                ++rank[i];
    std::vector<std::size_t> order(points_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&rank](std::size_t a, std::size_t b) { return rank[a] < rank[b]; });
    GePointArray result;
    result.Reserve(GetSize());
    for (const std::size_t i : order)
        result.Add(points_[i]);
    return result;
}

GePointArray GePointArray::RemoveDuplicates(double tol) const
{
    // Points are compared with the kept ones, not with dropped ones. With tol 0.1 and points at x
    // = 0, 0.08 and 0.16, the second is dropped and the third stays, because it is measured
    // against 0.
    GePointArray result;
    result.Reserve(GetSize());
    // Most faces have a handful of ends, which are compared pair by pair
    // faster than they are filed.
    constexpr std::size_t few_points = 64;
    if (points_.size() <= few_points) {
        for (const GePoint4& p : points_)
            if (std::none_of(result.points_.begin(), result.points_.end(),
                             [&](const GePoint4& kept) { return p.AsVector().IsEqual(kept, tol); }))
                result.Add(p);
        return result;
    }
    // Only the kept points in the cells round a point can equal it: the ends
    // of a face with thousands of edges (the side of a long staircase) are
    // sifted in linear time instead of comparing every pair.
    near_point_grid kept(tol);
    std::vector<int> candidates;
    for (const GePoint4& p : points_) {
        const SPAposition at(p.x, p.y, p.z);
        candidates.clear();
        kept.candidates_near(at, candidates);
        // The grid merely narrows the choice; the same IsEqual test as in the short path decides.
        const bool seen = std::any_of(candidates.begin(), candidates.end(), [&](int k) {
            return p.AsVector().IsEqual(result.points_[static_cast<std::size_t>(k)], tol);
        });
        if (!seen) {
            // The number filed is the index the point is about to take in result, so this must
            // come before the Add.
            kept.add(static_cast<int>(result.points_.size()), at);
            result.Add(p);
        }
    }
    return result;
}

GePointArray GePointArray::GetUniquePoints(double tol) const
{
    GePointArray result;
    // A repeated point loses all its copies: A, A, B gives just B. Each point is tested against
    // the whole array, whose size therefore counts squared.
    for (std::size_t i = 0; i < points_.size(); ++i) {
        bool repeated = false;
        for (std::size_t j = 0; j < points_.size() && !repeated; ++j)
            repeated = j != i && points_[i].AsVector().IsEqual(points_[j], tol);
        if (!repeated)
            result.Add(points_[i]);
    }
    return result;
}

bool GePointArray::AreDirectionsAligned(double tol) const
{
    // A single direction has nothing to align with and answers false.
    if (points_.size() < 2)
        return false;
    const GeVector3 first = points_.front().AsVector();
    // Comparison is with the first direction alone, so two later ones may differ from each other
    // by up to twice tol.
    for (std::size_t i = 1; i < points_.size(); ++i)
        if (first.GetAngle(points_[i].AsVector(), ge::zero_length) > tol)
            return false;
    return true;
}

int GePointArray::Find(const GePoint4& p, double tol) const
{
    for (std::size_t i = 0; i < points_.size(); ++i)
        if (points_[i].AsVector().IsEqual(p, tol))
            return static_cast<int>(i);
    return -1;
}

int GePointArray::FindLast(const GePoint4& p, double tol, int& count) const
{
    // The count is reset here, so a result of -1 comes with a count of 0.
    count = 0;
    int last = -1;
    for (std::size_t i = 0; i < points_.size(); ++i)
        if (points_[i].AsVector().IsEqual(p, tol)) {
            ++count;
            last = static_cast<int>(i);
        }
    return last;
}

void GePointArray::Transform(const GeMatrix4& m, bool flatten_z)
{
    for (GePoint4& p : points_) {
        p = p.Transform(m);
        if (flatten_z)
            p.z = 0.0;
    }
}

std::vector<SPAposition> GePointArray::ToPositions() const
{
    std::vector<SPAposition> out;
    out.reserve(points_.size());
    // Positions have no weight, so w is dropped.
    for (const GePoint4& p : points_)
        out.push_back(p.ToPosition());
    return out;
}

bool GeIndexArray::SetAt(int index, unsigned int value)
{
    if (index < 0 || index >= GetSize())
        return false;
    values_[static_cast<std::size_t>(index)] = value;
    return true;
}

bool GeIndexArray::RemoveAt(int index)
{
    if (index < 0 || index >= GetSize())
        return false;
    // Later values move down one place, so a caller removing while counting upwards must look at
    // the same index again.
    values_.erase(values_.begin() + index);
    return true;
}

bool GeIndexArray::Contains(unsigned int value) const
{
    for (unsigned int v : values_)
        if (v == value)
            return true;
    return false;
}
