/*
 * Keeps one SPAtransf as an entity of its own, read by reference and replaced through
 * set_transform.
 */
#pragma once

#include "platform/kernel/entity/entity_pattern.h"
#include "platform/kernel/math/spa_transf.h"

// The transform from a body's own coordinates to model space.
class TRANSFORM : public ENTITY {
    KERNEL_ENTITY_DECL(TRANSFORM, ENTITY)
public:
    TRANSFORM() = default;
    explicit TRANSFORM(const SPAtransf& t) : transform_(t) {}

    // The reference points into this entity, so it must not be used after the entity is gone.
    const SPAtransf& transform() const { return transform_; }
    void set_transform(const SPAtransf& t);

private:
    SPAtransf transform_;

    void copy_fields(const TRANSFORM& from);
    void debug_fields(FILE* fp) const;
};

bool is_TRANSFORM(const ENTITY* e);
