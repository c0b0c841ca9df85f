/*
 * Carries an entity from creation to deletion and keeps its transaction record. Creation is noted
 * on the bulletin board, a backup precedes each change made through the setters, and lose tells
 * the attributes before the entity is marked or deleted. Copies take two routes: make_copy shares
 * the pointees, while copy_scan, copy_data and fix_pointers, run in that order, replace pointers
 * by list indices and then by the copies.
 */
#include "platform/kernel/entity/entity.h"

#include "platform/kernel/bb/bulletin_board.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/entity/debug.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/kernel/entity/part.h"
#include "platform/kernel/entity/pointer_fix.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_io.h"

const entity_type_info& ENTITY::type_info()
{
    static const entity_type_info info = make_entity_type_info("entity", nullptr);
    return info;
}

namespace {

int& live_entities()
{
    static int count = 0;
    return count;
}

}  // namespace

int live_entity_count() { return live_entities(); }

// Taking the current stamp at birth makes backup() a no-op for the rest of the creating
// transaction; note_created has recorded the entity instead.
ENTITY::ENTITY() : bb_stamp_(bb_detail::current_stamp())
{
    ++live_entities();
    bb_detail::note_created(this);
}

ENTITY::~ENTITY() { --live_entities(); }

// The stamp and part keep their defaults and note_created is not called, because this also makes
// backups. fixup_copy does the registering for real copies.
ENTITY::ENTITY(const ENTITY& other) : attrib_(other.attrib_), tag_(other.tag_), lost_(other.lost_)
{
    ++live_entities();
}

ENTITY& ENTITY::operator=(const ENTITY& other)
{
    attrib_ = other.attrib_;
    tag_ = other.tag_;
    lost_ = other.lost_;
    return *this;
}

int ENTITY::identity(int level) const { return level == 0 ? id() : -1; }

const char* ENTITY::type_name() const { return "entity"; }

int ENTITY::size() const { return static_cast<int>(sizeof(ENTITY)); }

void ENTITY::lose()
{
    if (lost_)
        return;  // losing twice inside a transaction must not delete twice
    lose_attrib(this);
    // The backup must be taken while lost_ is still false, so that assigning it back on rollback
    // revives the entity.
    backup();
    lost_ = true;
    // When note_lost returns false the entity is deleted right here, so nothing may touch it
    // afterwards.
    if (!bb_detail::note_lost(this))
        destroy_entity(this);
}

ENTITY* ENTITY::make_copy() const
{
    ENTITY* copy = new ENTITY(*this);
    fixup_copy(copy);
    return copy;
}

void ENTITY::fixup_copy(ENTITY* copy) const
{
    // The copy constructor brought along the source's chain. It has to be cleared before
    // copy_attrib, where attributes may hook their own copies onto this entity.
    copy->attrib_ = nullptr;
    copy->tag_ = -1;
    copy->lost_ = false;
    copy->bb_stamp_ = bb_detail::current_stamp();
    bb_detail::note_created(copy);
    copy_attrib(this, copy);
}

void ENTITY::copy_scan(ENTITY_LIST& list, SCAN_TYPE /*scan*/, bool /*dpcpy_skip*/) const
{
    for (ATTRIB* a = attrib_; a != nullptr; a = a->next())
        list.add(a);
}

ENTITY* ENTITY::copy_data(ENTITY_LIST& list, pointer_map* pm, bool dpcpy_skip, SCAN_TYPE scan) const
{
    ENTITY* copy = new ENTITY;
    copy->copy_common(list, this, pm, dpcpy_skip, scan);
    return copy;
}

void ENTITY::fix_pointers(ENTITY* array[], SCAN_TYPE scan) { fix_common(array, scan); }

void ENTITY::save(ENTITY_LIST& list) const
{
    save_begin();
    save_common(list);
    save_end(list);
}

void ENTITY::save_common(ENTITY_LIST& list) const
{
    // For a class with pattern fields, version 600 writes the attribute pointer alone, 700 adds
    // the tag and a null pattern pointer, and 1100 puts -1 between those two.
    write_ptr(attrib_, list);
    const int version = get_save_version_number();
    if (version >= 700)
        write_int(tag_);
    if (has_pattern_fields()) {
        // No patterns here: the pattern index and pointer are always empty.
        if (version >= 1100)
            write_int(-1);
        if (version >= 700)
            write_ptr(nullptr, list);
    }
}

void ENTITY::restore_common()
{
    read_ptr(attrib_);
    const int version = restore_version_number();
    if (version >= 700)
        tag_ = read_int();
    if (has_pattern_fields()) {
        // The values are dropped but must be read, or the derived class's fields would start at
        // the wrong place.
        if (version >= 1100)
            (void)read_int();
        if (version >= 700)
            (void)read_ptr();
    }
}

void ENTITY::copy_common(ENTITY_LIST& list, const ENTITY* from, pointer_map* /*pm*/, bool /*dpcpy_skip*/,
                         SCAN_TYPE /*scan*/)
{
    // Until fix_common runs, attrib_ holds an encoded list index and must not be followed.
    attrib_ = ptr_from_index<ATTRIB>(list.lookup(from->attrib_));
    tag_ = -1;
}

void ENTITY::fix_common(ENTITY* array[], SCAN_TYPE /*scan*/) { attrib_ = read_attrib_link(array, attrib_, true); }

void ENTITY::debug_ent(FILE* fp) const
{
    debug_title(type_name(), fp);
    debug_new_pointer("Attribute", attrib_, fp);
    debug_int("Tag", tag_, fp);
}

int ENTITY::lookup(bool create) const { return debug_list_lookup(id(), this, create); }

bool ENTITY::call_method(const METHOD_ID& /*method*/, const METHOD_ARGS& /*args*/) { return false; }

void ENTITY::set_attrib(ATTRIB* first) { set_field(attrib_, first); }

void ENTITY::set_tag(int tag) { set_field(tag_, tag); }

void ENTITY::backup()
{
    const std::uint64_t stamp = bb_detail::current_stamp();
    // Stamp 0 means no open transaction. With current stamp 7 and an entity stamped 4, the first
    // change records a backup and sets 7; later changes return here.
    if (stamp == 0 || bb_stamp_ == stamp)
        return;
    // The old stamp is handed over separately, as the copy constructor leaves it out of the
    // backup.
    bb_detail::note_backup(this, backup_copy(), bb_stamp_);
    bb_stamp_ = stamp;
}

ENTITY* ENTITY::backup_copy() const { return new ENTITY(*this); }

void ENTITY::restore_from_backup(const ENTITY& backup) { *this = backup; }

void destroy_entity(ENTITY* e)
{
    if (e == nullptr)
        return;
    // Observers are told while the entity is still whole; the part and debug lists then drop it
    // before its memory goes.
    notify_entity_lost(e);
    if (e->part_ != nullptr)
        e->part_->forget(e);
    debug_list_forget(e);
    delete e;
}

void split_attrib(ENTITY* owner, ENTITY* new_entity)
{
    for (ATTRIB* a = owner->attrib(); a != nullptr;) {
        // Fetched before the call, since an attribute that unhooks itself clears its next pointer.
        // The other notification loops do the same.
        ATTRIB* next = a->next();
        a->split_owner(new_entity);
        a = next;
    }
}

void merge_attrib(ENTITY* owner, ENTITY* other)
{
    // The survivor's attributes are told first, so those that move over from other in the second
    // loop are not notified twice.
    for (ATTRIB* a = owner->attrib(); a != nullptr;) {
        ATTRIB* next = a->next();
        a->merge_owner(other, false);
        a = next;
    }
    for (ATTRIB* a = other->attrib(); a != nullptr;) {
        ATTRIB* next = a->next();
        a->merge_owner(owner, true);
        a = next;
    }
}

void copy_attrib(const ENTITY* from, ENTITY* copy)
{
    for (ATTRIB* a = from->attrib(); a != nullptr;) {
        ATTRIB* next = a->next();
        a->copy_owner(copy);
        a = next;
    }
}

void trans_attrib(ENTITY* owner, const SPAtransf& t)
{
    for (ATTRIB* a = owner->attrib(); a != nullptr;) {
        ATTRIB* next = a->next();
        a->trans_owner(t);
        a = next;
    }
}

void lose_attrib(ENTITY* owner)
{
    for (ATTRIB* a = owner->attrib(); a != nullptr;) {
        ATTRIB* next = a->next();
        a->lose_owner();
        a = next;
    }
}
