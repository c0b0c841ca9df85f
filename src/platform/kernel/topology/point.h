#pragma once

#include "platform/kernel/entity/entity_pattern.h"
#include "platform/kernel/math/spa_position.h"

// The position of a vertex. Shared geometry (points, curves, surfaces,
// pcurves) counts its users: the last user to let go loses it.
class APOINT : public ENTITY {
    KERNEL_ENTITY_DECL(APOINT, ENTITY)
public:
    APOINT() = default;
    explicit APOINT(const SPAposition& p) : coords_(p) {}

    const SPAposition& coords() const { return coords_; }
    void set_coords(const SPAposition& p);
    APOINT& operator*=(const SPAtransf& t);

    int use_count() const { return use_count_; }
    void add_use();
    // Loses the point when no user is left.
    void remove_use();
    // A copy from make_copy carries the original's count; it has no users yet.
    void reset_use_count() { use_count_ = 0; }

    bool has_pattern_fields() const override { return true; }

private:
    SPAposition coords_;
    int use_count_ = 0;

    void copy_fields(const APOINT& from);
    void debug_fields(FILE* fp) const;
};

bool is_APOINT(const ENTITY* e);
