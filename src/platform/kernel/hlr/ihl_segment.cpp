/*
 * Holds the entity side of a view segment: construction, change, saving, restoring, copying and a
 * debug print. The setters go through set_field, while restore_common and copy_fields assign the
 * fields directly.
 */
#include "platform/kernel/hlr/ihl_segment.h"

KERNEL_ENTITY_DEF(IHL_SEGMENT, "ihl_segment")

bool is_IHL_SEGMENT(const ENTITY* e) { return is_type<IHL_SEGMENT>(e); }

IHL_SEGMENT::IHL_SEGMENT(const SPAposition& start, const SPAposition& end, int visibility, int token)
    : start_(start), end_(end), visibility_(visibility), token_(token)
{}

void IHL_SEGMENT::set_start(const SPAposition& p) { set_field(start_, p); }

void IHL_SEGMENT::set_end(const SPAposition& p) { set_field(end_, p); }

void IHL_SEGMENT::set_visibility(int flags) { set_field(visibility_, flags); }

// The order of the writes is the record's format: restore_common must read the same fields in the
// same order, so a new field has to go into both.
void IHL_SEGMENT::save_common(ENTITY_LIST& list) const
{
    write_id_level("ihl_segment", LEVEL);
    ENTITY::save_common(list);
    write_position(start_);
    write_position(end_);
    write_int(visibility_);
    write_int(token_);
}

void IHL_SEGMENT::restore_common()
{
    ENTITY::restore_common();
    start_ = read_position();
    end_ = read_position();
    visibility_ = read_int();
    token_ = read_int();
}

// A new field must be added here too, or copies would keep its default.
void IHL_SEGMENT::copy_fields(const IHL_SEGMENT& from)
{
    start_ = from.start_;
    end_ = from.end_;
    visibility_ = from.visibility_;
    token_ = from.token_;
}

void IHL_SEGMENT::debug_fields(FILE* fp) const
{
    if (fp == nullptr)
        return;
    std::fprintf(fp, "  start (%g, %g, %g) end (%g, %g, %g) visibility %d token %d\n", start_.x(), start_.y(),
                 start_.z(), end_.x(), end_.y(), end_.z(), visibility_, token_);
}
