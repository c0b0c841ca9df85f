/*
 * Tells whether a later corner of the same chamfer feature starts its edge A at a given point.
 * While a scope is open, a feature's corners are filed by the grid cell of that start, along with
 * their places in the attribute list, and a question scans the few cells around the point.
 * Otherwise the list is walked. Both ways end in the same test, starts_there, so the grid only
 * picks candidates.
 */
#include "features/chamfer_corner_starts.h"

#include "features/chamfer_attributes.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/tolerances.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Far larger than the resolution, so that a point's neighbours within it
// lie in at most two cells along each axis.
constexpr double start_cell_size = 1.0;
// Cell numbers are kept to this, so that far points do not overflow them.
constexpr double farthest_cell = 1e15;

struct StartCell {
    long long x = 0;
    long long y = 0;
    long long z = 0;
    bool operator==(const StartCell&) const = default;
};

struct StartCellHash {
    std::size_t operator()(const StartCell& c) const
    {
        // The multipliers keep swapped coordinates apart: under plain XOR, cells (1, 2, 0) and (2,
        // 1, 0) would hash alike.
        const std::hash<long long> h;
        return h(c.x) ^ (h(c.y) * 0x9e3779b97f4a7c15ULL) ^ (h(c.z) * 0xc2b2ae3d27d4eb4fULL);
    }
};

long long cell_along(double value)
{
    // Floor, not the cast's truncation, keeps cells equally wide: -0.5 goes to cell -1 and 0.5 to
    // cell 0. The clamp has to come before the cast, which is undefined for values out of range.
    return static_cast<long long>(std::clamp(std::floor(value / start_cell_size), -farthest_cell, farthest_cell));
}

StartCell cell_of(const SPAposition& p) { return {cell_along(p.x()), cell_along(p.y()), cell_along(p.z())}; }

// One feature's corners: their places in its list, and by cell of their
// edge A's start.
struct FiledStarts {
    std::unordered_map<const ATTRIB_CHAMFERDATA*, int> place;
    std::unordered_map<StartCell, std::vector<std::pair<int, const ATTRIB_CHAMFERDATA*>>, StartCellHash> cells;
};

using OpenStarts = std::unordered_map<const ENTITY*, FiledStarts>;

// The index of the open scope; null when none is open.
std::unique_ptr<OpenStarts> open_starts;

FiledStarts file_starts(const ENTITY* owner)
{
    FiledStarts filed;
    int place = 0;
    for (const ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(owner); c != nullptr;
         c = find_next_ATTRIB_CHAMFERDATA(c), ++place) {
        // Places are counted in the walk's own order, so a greater place means a later corner.
        filed.place.emplace(c, place);
        filed.cells[cell_of(c->get_EdgeAStart())].emplace_back(place, c);
    }
    return filed;
}

bool starts_there(const ATTRIB_CHAMFERDATA* later, const ATTRIB_CHAMFERDATA* corner, const SPAposition& at)
{
    return later->get_FlatObject() == corner->get_FlatObject() && is_equal(later->get_EdgeAStart(), at);
}

bool walk_later_corners(const ATTRIB_CHAMFERDATA* corner, const SPAposition& at)
{
    for (const ATTRIB_CHAMFERDATA* later = find_next_ATTRIB_CHAMFERDATA(corner); later != nullptr;
         later = find_next_ATTRIB_CHAMFERDATA(later))
        if (starts_there(later, corner, at))
            return true;
    return false;
}

}  // namespace

ChamferCornerStartsScope::ChamferCornerStartsScope() : outermost_(open_starts == nullptr)
{
    if (outermost_)
        open_starts = std::make_unique<OpenStarts>();
}

ChamferCornerStartsScope::~ChamferCornerStartsScope()
{
    // An inner scope leaves the index to the outer one still using it.
    if (outermost_)
        open_starts.reset();
}

bool later_chamfer_corner_starts_at(const ATTRIB_CHAMFERDATA* corner, const SPAposition& at)
{
    const ENTITY* owner = corner->entity();
    if (!open_starts || owner == nullptr)
        return walk_later_corners(corner, at);
    auto [found, added] = open_starts->try_emplace(owner);
    // The entry is new and empty only at the owner's first question, so its list is filed once.
    if (added)
        found->second = file_starts(owner);
    const FiledStarts& filed = found->second;
    const auto mine = filed.place.find(corner);
    if (mine == filed.place.end())
        return walk_later_corners(corner, at);
    // Wider than the resolution positions are compared with, against rounding.
    const SPAvector reach(4.0 * SPAresabs, 4.0 * SPAresabs, 4.0 * SPAresabs);
    // A point at x = 3.5 gives cell 3 alone; one at x = 3.0 gives cells 2 and 3, since a matching
    // start may lie a hair below.
    const StartCell low = cell_of(at - reach);
    const StartCell high = cell_of(at + reach);
    for (long long x = low.x; x <= high.x; ++x)
        for (long long y = low.y; y <= high.y; ++y)
            for (long long z = low.z; z <= high.z; ++z) {
                const auto cell = filed.cells.find({x, y, z});
                if (cell == filed.cells.end())
                    continue;
                // The strict comparison leaves out the corner itself and those before it.
                for (const auto& [place, later] : cell->second)
                    if (place > mine->second && starts_there(later, corner, at))
                        return true;
            }
    return false;
}
