#pragma once
// The outline points a suppressed pattern keeps of each of its instances,
// so that its punch can show where the copies would be without the pattern
// cutting anything: per instance slot 25 points of the punch's lower and
// upper contours (model space) and of its flat outline (flat coordinates).
// Slots that hold no instance (the punch's own, or one that the layout
// skips) stay at the origin. Never saved: the regeneration pass refreshes
// it for every suppressed pattern.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"

#include <array>
#include <vector>

struct PatternSourceOutline;

class InstancePreview {
public:
    static constexpr int points_per_instance = 25;
    static constexpr int lower_row = 0;
    static constexpr int upper_row = 1;
    static constexpr int flat_row = 2;

    // Where one instance lies: its slot and its transforms in the flat and
    // in model space.
    struct Placed {
        int slot = 0;
        SPAtransf flat;
        SPAtransf model;
    };

    void clear();
    // slot_count slots at the origin, then the outline carried to each
    // placed instance. Slots outside 0 .. slot_count − 1 are left out.
    void fill(const PatternSourceOutline& outline, int slot_count, const std::vector<Placed>& placed);

    int get_InstanceCount() const { return instances_; }
    int get_PointCount() const { return points_; }
    // points_per_instance positions per slot, slot after slot.
    const std::vector<SPAposition>& get_Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

private:
    int instances_ = 0;
    int points_ = 0;
    std::array<std::vector<SPAposition>, 3> rows_;
};
