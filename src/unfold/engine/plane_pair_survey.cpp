#include "unfold/engine/plane_pair_survey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

#include "unfold/engine/opposite_face_thickness.h"

namespace thickness_survey {
namespace {

// Whether b's point lies on the side of a's plane that a's normal points to.
// The projection answers it through three angle-based distances, costly in
// a survey that meets every opposite pair of a long staircase; the side of a
// point clear of the plane is the sign of its offset along the normal, which
// gives the projection's answer wherever rounding cannot turn it. The margin
// is taken from the points' distances from the origin, which bound the
// offset's length without a square root per pair. Points about on the plane
// still take the projection.
bool in_front_of(const PlaneFacts& a, const PlaneFacts& b)
{
    if (a.has_point) {
        const double along = b.point.Subtract(a.point).Dot(a.normal);
        const double margin = 1e-6 * (1.0 + b.point_reach + 2.0 * a.point_reach);
        if (along > margin)
            return true;
        if (along < -margin)
            return false;
    }
    return b.point.Subtract(a.plane->ProjectPoint(a.first_point(), b.point)).Normalized().IsEqual(a.normal, same_value);
}

// A plane pair facing each other across the sheet: opposite normals, the
// second behind the first and of a like area.
bool facing_planes(const PlaneFacts& a, const PlaneFacts& b)
{
    if (!a.normal.IsEqual(b.reversed_normal, same_value) || !b.has_point)
        return false;
    if (in_front_of(a, b))
        return false;
    if (b.area == 0.0)
        return false;
    const double ratio = a.area / b.area;
    return ratio > 0.8 && ratio < 1.25;
}

// The planes whose normals may be opposite to a plane's within same_value, a
// superset of those facing_planes accepts. A part has few normal directions:
// the reversed normals are filed in cells a little wider than the tolerance,
// so that a plane reads only the cells round its own normal instead of every
// plane of a long staircase.
class OppositeNormalCells {
public:
    explicit OppositeNormalCells(const std::vector<PlaneFacts>& planes) : planes_(planes)
    {
        for (std::size_t j = 0; j < planes.size(); ++j) {
            const std::optional<Cell> cell = cell_of(planes[j].reversed_normal);
            if (cell)
                cells_[*cell].push_back(j);
            else
                unfiled_.push_back(j);  // compared with every plane, as ever
        }
    }

    // Calls visit(j) for each candidate j of plane i, in ascending order.
    template <class Visit>
    void for_each_candidate(std::size_t i, Visit visit)
    {
        const std::optional<Cell> home = cell_of(planes_[i].normal);
        if (!home) {
            for (std::size_t j = 0; j < planes_.size(); ++j)
                visit(j);
            return;
        }
        const std::vector<std::size_t>* lists[28];
        std::size_t count = 0;
        if (!unfiled_.empty())
            lists[count++] = &unfiled_;
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz)
                    if (const auto found = cells_.find({(*home)[0] + dx, (*home)[1] + dy, (*home)[2] + dz});
                        found != cells_.end())
                        lists[count++] = &found->second;
        // Each list is ascending already; most planes meet one cell only.
        if (count == 1) {
            for (const std::size_t j : *lists[0])
                visit(j);
            return;
        }
        merged_.clear();
        for (std::size_t k = 0; k < count; ++k)
            merged_.insert(merged_.end(), lists[k]->begin(), lists[k]->end());
        std::sort(merged_.begin(), merged_.end());
        for (const std::size_t j : merged_)
            visit(j);
    }

private:
    using Cell = std::array<long long, 3>;
    struct CellHash {
        std::size_t operator()(const Cell& c) const
        {
            return std::hash<long long>()(c[0] * 73856093LL ^ c[1] * 19349663LL ^ c[2] * 83492791LL);
        }
    };
    static constexpr double cell_width = 4.0 * same_value;

    // No cell for a vector that is not finite or too long to be a normal:
    // such a plane is compared with all.
    static std::optional<Cell> cell_of(const GeVector3& v)
    {
        for (const double c : {v.x, v.y, v.z})
            if (!(std::fabs(c) < 1e3))
                return std::nullopt;
        return Cell{static_cast<long long>(std::floor(v.x / cell_width)),
                    static_cast<long long>(std::floor(v.y / cell_width)),
                    static_cast<long long>(std::floor(v.z / cell_width))};
    }

    const std::vector<PlaneFacts>& planes_;
    std::unordered_map<Cell, std::vector<std::size_t>, CellHash> cells_;
    std::vector<std::size_t> unfiled_;
    std::vector<std::size_t> merged_;
};

// Calls measure(a, b) for every ordered pair of distinct facing planes, in
// database order. Facing is tested first: it turns most pairs away at the
// normals.
template <class Measure>
void for_each_facing_pair(const std::vector<PlaneFacts>& planes, Measure measure)
{
    OppositeNormalCells cells(planes);
    for (std::size_t i = 0; i < planes.size(); ++i)
        cells.for_each_candidate(i, [&](std::size_t j) {
            if (planes[i].plane != planes[j].plane && facing_planes(planes[i], planes[j]))
                measure(planes[i], planes[j]);
        });
}

// Facing planes have opposite normals within same_value; when the options'
// normal tolerance is no tighter they are parallel by it too, and the plane
// need not test it again for each of a long staircase's pairs.
bool facing_is_parallel() { return same_value <= GePlaneSurface::NormalTolerance(); }

// The exact distance of a facing pair, as the plane measures it.
bool measure_exactly(const PlaneFacts& a, const PlaneFacts& b, bool parallel, double& d)
{
    return parallel ? a.plane->DistanceToParallelPlane(a.first_point(), b.first_point(), d)
                    : a.plane->DistanceToPlane(a.first_point(), *b.plane, b.first_point(), d);
}

// Values kept in the order met, each dropped when a value kept before lies
// within same_value of it. The kept values are also filed in order, so that
// a test reads the few kept values round its value only.
class DistinctValues {
public:
    void offer(double v)
    {
        if (holds(v))
            return;
        kept_.push_back(v);
        if (!std::isnan(v))  // a NaN would unsettle the order; no value is near it anyway
            filed_.insert(std::upper_bound(filed_.begin(), filed_.end(), v), v);
    }

    // For a value known only within error of estimate: whether a kept value
    // surely lies within same_value of it, surely not, or cannot be told.
    enum class Judgement { held, free, unsure };
    Judgement judge(double estimate, double error) const
    {
        // The subtraction below rounds too; its error is added to the value's.
        const double slack = error + 1e-14 * (1.0 + std::fabs(estimate));
        Judgement judgement = Judgement::free;
        for (auto it = std::lower_bound(filed_.begin(), filed_.end(), estimate - 2 * same_value - slack);
             it != filed_.end() && *it <= estimate + 2 * same_value + slack; ++it) {
            const double apart = std::fabs(*it - estimate);
            if (apart < same_value - slack)
                return Judgement::held;
            if (apart < same_value + slack)
                judgement = Judgement::unsure;
        }
        return judgement;
    }

    std::vector<double> sorted() const
    {
        std::vector<double> values = kept_;
        std::sort(values.begin(), values.end());
        return values;
    }

private:
    bool holds(double v) const
    {
        for (auto it = std::lower_bound(filed_.begin(), filed_.end(), v - 2 * same_value);
             it != filed_.end() && *it <= v + 2 * same_value; ++it)
            if (std::fabs(*it - v) < same_value)
                return true;
        return false;
    }

    std::vector<double> kept_;
    std::vector<double> filed_;
};

}  // namespace

std::vector<PlaneFacts> plane_facts_of(const GeDatabase& db)
{
    std::vector<PlaneFacts> planes;
    for (int i = 0; i < db.GetCount(); ++i) {
        const auto* p = dynamic_cast<const GePlaneSurface*>(db.GetAt(i));
        if (p == nullptr)
            continue;
        PlaneFacts facts;
        facts.plane = p;
        facts.normal = p->GetNormal();
        facts.reversed_normal = facts.normal.Negated();
        facts.has_point = p->GetFirstPoint(facts.point);
        facts.point_reach = facts.point.AsVector().Length();
        facts.area = p->GetFaceArea();
        planes.push_back(facts);
    }
    return planes;
}

std::vector<double> facing_plane_distances(const std::vector<PlaneFacts>& planes)
{
    const bool parallel = facing_is_parallel();
    std::vector<double> distances;
    for_each_facing_pair(planes, [&](const PlaneFacts& a, const PlaneFacts& b) {
        double d = 0.0;
        if (measure_exactly(a, b, parallel, d) && d > coincident_face_distance)
            distances.push_back(d);
    });
    return distances;
}

std::vector<double> distinct_values(const std::vector<double>& values)
{
    DistinctValues distinct;
    for (const double v : values)
        distinct.offer(v);
    return distinct.sorted();
}

double most_frequent(const std::vector<double>& values)
{
    // A value counts when it lies in the sorted copy between x - 1e-6 and
    // x + 1e-6 and its rounded difference from x is within 1e-6. Both are
    // runs of the sorted copy (the rounded difference v - x never falls as v
    // grows), so the count is the length of their overlap, found by search
    // rather than value by value: a staircase's bends all give one value,
    // and counting its run value by value visits every pair. The original
    // order still settles ties.
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    double winner = values.front();
    long best = -1;
    for (double x : values) {
        const auto lo = std::max(std::lower_bound(sorted.begin(), sorted.end(), x - coincident_face_distance),
                                 std::partition_point(sorted.begin(), sorted.end(), [x](double v) {
                                     return v - x < -coincident_face_distance;
                                 }));
        const auto hi = std::min(std::upper_bound(sorted.begin(), sorted.end(), x + coincident_face_distance),
                                 std::partition_point(sorted.begin(), sorted.end(), [x](double v) {
                                     return v - x <= coincident_face_distance;
                                 }));
        const long count = hi > lo ? static_cast<long>(hi - lo) : 0;
        if (count >= best) {
            best = count;
            winner = x;
        }
    }
    return winner;
}

std::vector<double> distinct_facing_plane_distances(const std::vector<PlaneFacts>& planes)
{
    const bool parallel = facing_is_parallel();
    DistinctValues distinct;
    for_each_facing_pair(planes, [&](const PlaneFacts& a, const PlaneFacts& b) {
        double estimate = 0.0, error = 0.0;
        if (parallel && a.plane->EstimateDistanceToParallelPlane(a.first_point(), b.first_point(), estimate, error)) {
            const double slack = error + 1e-14 * (1.0 + estimate);
            if (estimate + slack <= coincident_face_distance)
                return;  // surely coincident faces, which the survey leaves out
            if (estimate - slack > coincident_face_distance &&
                distinct.judge(estimate, error) == DistinctValues::Judgement::held)
                return;  // surely a value already kept
        }
        double d = 0.0;
        if (measure_exactly(a, b, parallel, d) && d > coincident_face_distance)
            distinct.offer(d);
    });
    return distinct.sorted();
}

}  // namespace thickness_survey
