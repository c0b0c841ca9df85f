/*
 * Implements the two entities that stand for joined circles and arcs in a views drawing. Saving
 * and restoring an arc run through the circle's functions and from there to entity_qvl. Copying
 * and debug output are split by class instead: each function handles just the fields its own class
 * adds.
 */
#include "export/views/ihl_circle.h"

#include "platform/kernel/entity/entity_pattern.h"

#include <cstdio>

KERNEL_ENTITY_DEF(ihl_circle, "ihl_circle")
KERNEL_ENTITY_DEF(ihl_arc, "ihl_arc")

ihl_circle::ihl_circle(const SPAposition& centre, double radius, bool visible)
    : centre_(centre), radius_(radius), visible_(visible)
{}

void ihl_circle::save_common(ENTITY_LIST& list) const
{
    // The identifier goes out before the base part, so an arc's record names ihl_arc first, then
    // ihl_circle, then what entity_qvl writes.
    write_id_level("ihl_circle", LEVEL);
    entity_qvl::save_common(list);
}

void ihl_circle::restore_common() { entity_qvl::restore_common(); }

void ihl_circle::copy_fields(const ihl_circle& from)
{
    centre_ = from.centre_;
    radius_ = from.radius_;
    visible_ = from.visible_;
}

void ihl_circle::debug_fields(FILE* fp) const
{
    if (fp == nullptr)
        return;
    std::fprintf(fp, "  centre (%g, %g, %g) radius %g visible %d\n", centre_.x(), centre_.y(), centre_.z(), radius_,
                 visible_ ? 1 : 0);
}

ihl_arc::ihl_arc(const SPAposition& centre, double radius, bool visible, double start_angle, double end_angle)
    : ihl_circle(centre, radius, visible), start_angle_(start_angle), end_angle_(end_angle)
{}

void ihl_arc::save_common(ENTITY_LIST& list) const
{
    write_id_level("ihl_arc", LEVEL);
    ihl_circle::save_common(list);
}

void ihl_arc::restore_common() { ihl_circle::restore_common(); }

void ihl_arc::copy_fields(const ihl_arc& from)
{
    // Only the angles are handled here; centre, radius and visibility are private to ihl_circle
    // and belong to its own copy_fields.
    start_angle_ = from.start_angle_;
    end_angle_ = from.end_angle_;
}

void ihl_arc::debug_fields(FILE* fp) const
{
    if (fp == nullptr)
        return;
    std::fprintf(fp, "  start angle %g end angle %g\n", start_angle_, end_angle_);
}

bool is_ihl_circle(const ENTITY* e) { return is_type<ihl_circle>(e); }

bool is_ihl_arc(const ENTITY* e) { return is_type<ihl_arc>(e); }
