/*
 * Turns one window's viewing state into an entity record and back. save_common and restore_common
 * mirror each other: both walk the fields in the same order, and the reader leaves out the groups
 * that an older model version lacks. Pointers come out of a restore in encoded form and become
 * usable once fix_fields has exchanged them through the entity array. The list getters and
 * clear_lists work on the stored members, so they do not show what a live view currently holds.
 */
#include "model/root/view_config.h"

#include "model/framework/model_links.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/kernel_errors.h"

namespace {

void write_entity_vector(const std::vector<ENTITY*>& entities, ENTITY_LIST& list)
{
    // The count goes first because the reader has no other sign of where the pointers end; an
    // empty vector is written as a lone 0.
    write_int(static_cast<int>(entities.size()));
    for (ENTITY* e : entities)
        write_ptr(e, list);
}

// The count is checked before anything is read; each pointer is checked
// again when the pointers are fixed.
std::vector<ENTITY*> read_entity_vector(const char* what)
{
    const int count = read_int();
    if (count < 0)
        sys_error(SAT_BAD_DATA, std::string("view_config: negative count of ") + what);
    std::vector<ENTITY*> entities;
    for (int i = 0; i < count; ++i) {
        // Holds an encoded reference, not an address, so it must not be dereferenced before
        // fix_entity_vector has replaced it.
        ENTITY* encoded = nullptr;
        read_ptr(encoded);
        entities.push_back(encoded);
    }
    return entities;
}

void fix_entity_vector(std::vector<ENTITY*>& entities, ENTITY* array[])
{
    for (ENTITY*& e : entities)
        e = read_array(array, e);
}

ENTITY_LIST as_list(const std::vector<ENTITY*>& entities)
{
    ENTITY_LIST list;
    for (ENTITY* e : entities)
        list.add(e);
    return list;
}

}  // namespace

KERNEL_ENTITY_DEF(view_config, "view_config")

view_state view_config::written_state() const { return view_ != nullptr ? view_->current_view_state() : state_; }

void view_config::save_common(ENTITY_LIST& list) const
{
    write_id_level("view_config", LEVEL);
    entity_qvl::save_common(list);
    // One snapshot serves the whole record, so each count matches the pointers after it even if
    // the live view changes later.
    const view_state s = written_state();
    write_ptr(owner_, list);
    write_ptr(older_, list);
    write_ptr(newer_, list);
    write_int(s.display_type);
    write_int(s.show_imported_model ? 1 : 0);
    write_entity_vector(s.viewed_parts, list);
    write_int(s.show_pipe_model ? 1 : 0);
    write_int(s.view_flag ? 1 : 0);
    write_entity_vector(s.dimensions, list);
    write_int(s.has_frame_title ? 1 : 0);
    write_string(s.frame_title);
    write_entity_vector(s.extra_entities, list);
}

void view_config::restore_common()
{
    entity_qvl::restore_common();
    const int version = get_file_model_version();
    read_ptr(owner_);
    read_ptr(older_);
    read_ptr(newer_);
    state_.display_type = read_int();
    state_.show_imported_model = read_int() != 0;
    state_.viewed_parts = read_entity_vector("viewed parts");
    // Fields a file is too old to hold keep the members' present values. A version 155 file fills
    // the dimensions, but a fresh record stays without a frame title and with no extra entities.
    if (version >= 153) {
        state_.show_pipe_model = read_int() != 0;
        state_.view_flag = read_int() != 0;
        state_.dimensions = read_entity_vector("dimensions");
    }
    if (version >= 156) {
        state_.has_frame_title = read_int() != 0;
        state_.frame_title = read_string();
    }
    if (version >= 158)
        state_.extra_entities = read_entity_vector("extra entities");
}

// Covers just the three vectors; owner_, older_ and newer_ are listed in own_links instead.
void view_config::fix_fields(ENTITY* array[])
{
    fix_entity_vector(state_.viewed_parts, array);
    fix_entity_vector(state_.dimensions, array);
    fix_entity_vector(state_.extra_entities, array);
}

void view_config::set_Owner(smpart_manager* owner) { set_field(owner_, owner); }

void view_config::set_Older(view_config* older) { set_field(older_, older); }

void view_config::set_Newer(view_config* newer) { set_field(newer_, newer); }

// Builds a new list on every call, so adding to the result does not change the record.
ENTITY_LIST view_config::get_ViewedParts() const { return as_list(state_.viewed_parts); }
ENTITY_LIST view_config::get_Dimensions() const { return as_list(state_.dimensions); }
ENTITY_LIST view_config::get_ExtraEntities() const { return as_list(state_.extra_entities); }

void view_config::clear_lists()
{
    // Must come before the first change, since it keeps the state that a roll back returns to.
    backup();
    state_.viewed_parts.clear();
    state_.dimensions.clear();
    state_.extra_entities.clear();
}

void view_config::erase() { clear_lists(); }
void view_config::detach() { clear_lists(); }

bool is_view_config(const ENTITY* e) { return is_type<view_config>(e); }
