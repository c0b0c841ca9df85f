#pragma once

#include "platform/kernel/entity/entity_pattern.h"
#include "platform/kernel/math/spa_position.h"

// One straight piece of a hidden-line view: start and end point in the
// view's plane (x to the right, y up, z 0), and visibility flags. A curved
// edge arrives as a run of equal chords, one segment each.
//
// Visibility flags: bit 0 a visible piece of an edge, bit 1 a visible piece
// of a silhouette, bit 2 a hidden piece of an edge, bit 3 a hidden piece of
// a silhouette. A segment is visible when either of the two lowest bits is
// set.
class IHL_SEGMENT : public ENTITY {
    KERNEL_ENTITY_DECL(IHL_SEGMENT, ENTITY)
public:
    enum : int { visible_edge = 1, visible_outline = 2, hidden_edge = 4, hidden_outline = 8 };

    IHL_SEGMENT() = default;
    IHL_SEGMENT(const SPAposition& start, const SPAposition& end, int visibility, int token = 0);

    const SPAposition& start() const { return start_; }
    const SPAposition& end() const { return end_; }
    int visibility() const { return visibility_; }
    bool is_visible() const { return (visibility_ & 3) != 0; }
    // The caller's token of the computation that made the segment.
    int token() const { return token_; }

    void set_start(const SPAposition& p);
    void set_end(const SPAposition& p);
    void set_visibility(int flags);

private:
    SPAposition start_;
    SPAposition end_;
    int visibility_ = 0;
    int token_ = 0;

    void copy_fields(const IHL_SEGMENT& from);
    void debug_fields(FILE* fp) const;
};

bool is_IHL_SEGMENT(const ENTITY* e);
