/*
 * Implements saving, restoring, copying and changing of the point and transform entities. Saving
 * writes the id, then the ENTITY fields, then the class's own data, and restoring reads them back
 * in that order. Points also count their users, and the count is kept out of the record.
 */
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/transform.h"

// ---- APOINT: "point ⟨E⟩⟨P⟩ x y z" ---------------------------------------

KERNEL_ENTITY_DEF(APOINT, "point")

bool is_APOINT(const ENTITY* e) { return is_type<APOINT>(e); }

void APOINT::save_common(ENTITY_LIST& list) const
{
    write_id_level("point", LEVEL);
    ENTITY::save_common(list);
    write_position(coords_);
}

void APOINT::restore_common()
{
    ENTITY::restore_common();
    coords_ = read_position();
}

void APOINT::copy_fields(const APOINT& from)
{
    coords_ = from.coords_;
    // The users hold the original, so the copy starts without a use.
    use_count_ = 0;
}

void APOINT::debug_fields(FILE* fp) const
{
    std::fprintf(fp, "Position: %g %g %g\n", coords_.x(), coords_.y(), coords_.z());
}

void APOINT::set_coords(const SPAposition& p) { set_field(coords_, p); }

APOINT& APOINT::operator*=(const SPAtransf& t)
{
    // Has to come before the coordinates change, so that the old position is what gets backed up.
    backup();
    coords_ *= t;
    trans_attrib(this, t);
    return *this;
}

void APOINT::add_use()
{
    backup();
    ++use_count_;
}

void APOINT::remove_use()
{
    backup();
    // Going from 1 to 0 loses the point; callers must not use it after giving up the last use.
    if (--use_count_ <= 0)
        lose();
}

// ---- TRANSFORM: "transform ⟨E⟩ 3x3 translation scale flags" -------------

KERNEL_ENTITY_DEF(TRANSFORM, "transform")

bool is_TRANSFORM(const ENTITY* e) { return is_type<TRANSFORM>(e); }

void TRANSFORM::save_common(ENTITY_LIST& list) const
{
    write_id_level("transform", LEVEL);
    ENTITY::save_common(list);
    write_transf(transform_);
}

void TRANSFORM::restore_common()
{
    ENTITY::restore_common();
    transform_ = read_transf();
}

void TRANSFORM::copy_fields(const TRANSFORM& from) { transform_ = from.transform_; }

void TRANSFORM::debug_fields(FILE* fp) const
{
    const SPAvector d = transform_.translation();
    std::fprintf(fp, "Translation: %g %g %g  Scale: %g\n", d.x(), d.y(), d.z(), transform_.scaling());
}

void TRANSFORM::set_transform(const SPAtransf& t) { set_field(transform_, t); }
