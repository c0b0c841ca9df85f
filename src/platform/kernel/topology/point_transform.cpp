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

void APOINT::copy_common(ENTITY_LIST& list, const APOINT* from, pointer_map* pm, bool skip, SCAN_TYPE scan)
{
    ENTITY::copy_common(list, from, pm, skip, scan);
    coords_ = from->coords_;
    use_count_ = 0;
}

void APOINT::fix_common(ENTITY* array[], SCAN_TYPE scan) { ENTITY::fix_common(array, scan); }

void APOINT::set_coords(const SPAposition& p)
{
    backup();
    coords_ = p;
}

APOINT& APOINT::operator*=(const SPAtransf& t)
{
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
    if (--use_count_ <= 0)
        lose();
}

void APOINT::debug_ent(FILE* fp) const
{
    ENTITY::debug_ent(fp);
    std::fprintf(fp, "Position: %g %g %g\n", coords_.x(), coords_.y(), coords_.z());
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

void TRANSFORM::copy_common(ENTITY_LIST& list, const TRANSFORM* from, pointer_map* pm, bool skip, SCAN_TYPE scan)
{
    ENTITY::copy_common(list, from, pm, skip, scan);
    transform_ = from->transform_;
}

void TRANSFORM::fix_common(ENTITY* array[], SCAN_TYPE scan) { ENTITY::fix_common(array, scan); }

void TRANSFORM::set_transform(const SPAtransf& t)
{
    backup();
    transform_ = t;
}

void TRANSFORM::debug_ent(FILE* fp) const
{
    ENTITY::debug_ent(fp);
    const SPAvector d = transform_.translation();
    std::fprintf(fp, "Translation: %g %g %g  Scale: %g\n", d.x(), d.y(), d.z(), transform_.scaling());
}
