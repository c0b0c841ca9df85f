/*
 * Lays out a pattern's outline points in three parallel rows with a fixed stride per slot, so a
 * slot's points are found by arithmetic alone.
 */
#include "features/instance_preview.h"

#include "features/pattern_source_frames.h"

#include <algorithm>

void InstancePreview::clear()
{
    // Asks for the memory back as well, since clearing a vector alone keeps its capacity.
    instances_ = 0;
    points_ = 0;
    for (std::vector<SPAposition>& row : rows_) {
        row.clear();
        row.shrink_to_fit();
    }
}

void InstancePreview::fill(const PatternSourceOutline& outline, int slot_count, const std::vector<Placed>& placed)
{
    clear();
    if (slot_count <= 0 || outline.count <= 0)
        return;
    instances_ = slot_count;
    points_ = std::min(outline.count, points_per_instance);
    const std::size_t size = static_cast<std::size_t>(slot_count) * points_per_instance;
    for (std::vector<SPAposition>& row : rows_)
        row.assign(size, SPAposition(0.0, 0.0, 0.0));
    for (const Placed& p : placed) {
        if (p.slot < 0 || p.slot >= slot_count)
            continue;
        // The stride is the full 25 even when the outline has fewer points: slot 2 starts at 50,
        // and its unused places stay at the origin.
        const std::size_t base = static_cast<std::size_t>(p.slot) * points_per_instance;
        for (int k = 0; k < points_; ++k) {
            const auto at = static_cast<std::size_t>(k);
            rows_[lower_row][base + at] = outline.lower[at] * p.model;
            rows_[upper_row][base + at] = outline.upper[at] * p.model;
            rows_[flat_row][base + at] = outline.flat[at] * p.flat;
        }
    }
}
