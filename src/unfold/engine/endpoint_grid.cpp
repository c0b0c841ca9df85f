/*
 * Sorts edge ends into cubic cells and answers a proximity query by reading the 27 cells around a
 * point. Build must run first, since it sets the cell size that turns coordinates into keys for
 * both storing and searching.
 */
#include "unfold/engine/endpoint_grid.h"

#include <cmath>

std::size_t EndpointGrid::KeyHash::operator()(const Key& k) const
{
    // Large odd multipliers spread neighbouring cells over the buckets.
    const auto h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull ^
                   static_cast<std::uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full ^
                   static_cast<std::uint64_t>(k.z) * 0x165667B19E3779F9ull;
    // Unsigned products wrap, so negative cell numbers hash as well; Key's equality settles
    // collisions.
    return static_cast<std::size_t>(h);
}

EndpointGrid::Key EndpointGrid::KeyOf(const GePoint4& p) const
{
    // Rounding down keeps cells equally wide across zero: with cell 2, x = -0.5 falls in cell -1
    // and x = 0.5 in cell 0.
    return {static_cast<std::int64_t>(std::floor(p.x / cell)), static_cast<std::int64_t>(std::floor(p.y / cell)),
            static_cast<std::int64_t>(std::floor(p.z / cell))};
}

void EndpointGrid::Add(const GePoint4& p, int surface)
{
    std::vector<int>& list = cells[KeyOf(p)];
    // Build adds surfaces in ascending order, so a repeated index can only be the last entry.
    if (list.empty() || list.back() != surface)
        list.push_back(surface);
}

void EndpointGrid::Build(const std::vector<GePointArray>& starts, const std::vector<GePointArray>& ends,
                         double cell_size)
{
    cells.clear();
    cell = cell_size;
    // Written as a negation so that NaN is refused too.
    if (!(cell_size > 0.0))
        return;
    for (std::size_t k = 0; k < starts.size() && k < ends.size(); ++k) {
        const int surface = static_cast<int>(k);
        for (int i = 0; i < starts[k].GetSize(); ++i)
            Add(starts[k][i], surface);
        for (int i = 0; i < ends[k].GetSize(); ++i)
            Add(ends[k][i], surface);
    }
}

void EndpointGrid::CollectNear(const GePoint4& p, std::vector<int>& surfaces) const
{
    // Also keeps KeyOf from dividing by a cell size that is not above 0.
    if (cells.empty())
        return;
    const Key centre = KeyOf(p);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                const auto found = cells.find({centre.x + dx, centre.y + dy, centre.z + dz});
                // Appends without clearing, and a surface with ends in several of these cells
                // appears several times.
                if (found != cells.end())
                    surfaces.insert(surfaces.end(), found->second.begin(), found->second.end());
            }
}
