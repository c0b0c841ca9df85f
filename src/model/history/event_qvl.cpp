#include "model/history/event_qvl.h"

#include "model/framework/model_links.h"
#include "model/history/history_manager.h"

KERNEL_ENTITY_DEF(event_qvl, "event_qvl")

event_qvl::event_qvl(history_manager* manager) : manager_(manager)
{
    if (manager != nullptr) {
        manager->clear_RedoList();
        manager->add_UndoEvent(this);
    }
}

void event_qvl::save_common(ENTITY_LIST& list) const
{
    write_id_level("event_qvl", LEVEL);
    entity_qvl::save_common(list);
    write_ptr(manager_, list);
    write_ptr(newer_, list);
    write_ptr(older_, list);
    write_int(in_undo_list_ ? 1 : 0);
}

void event_qvl::restore_common()
{
    entity_qvl::restore_common();
    read_ptr(manager_);
    read_ptr(newer_);
    read_ptr(older_);
    in_undo_list_ = read_int() != 0;
}

void event_qvl::copy_fields(const event_qvl& from) { in_undo_list_ = from.in_undo_list_; }

void event_qvl::erase()
{
    if (manager_ != nullptr) {
        if (in_undo_list_)
            manager_->remove_UndoEvent(this);
        else
            manager_->remove_RedoEvent(this);
    }
    entity_qvl::erase();
}

void event_qvl::set_HistoryManager(history_manager* manager) { set_field(manager_, manager); }

void event_qvl::set_NewerEvent(event_qvl* e) { set_field(newer_, e); }

void event_qvl::set_OlderEvent(event_qvl* e) { set_field(older_, e); }

void event_qvl::set_InUndoList(bool on) { set_field(in_undo_list_, on); }

bool is_event_qvl(const ENTITY* e) { return is_type<event_qvl>(e); }

// ---- delta_state_event ---------------------------------------------------------

KERNEL_ENTITY_DEF(delta_state_event, "delta_state_event")

void delta_state_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("delta_state_event", LEVEL);
    event_qvl::save_common(list);
}

void delta_state_event::restore_common()
{
    event_qvl::restore_common();
    if (get_file_model_version() < 122)
        (void)read_string();  // a description older files carried; not kept
}

bool is_delta_state_event(const ENTITY* e) { return is_type<delta_state_event>(e); }
