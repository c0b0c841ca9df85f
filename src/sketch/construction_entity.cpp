/*
 * Keeps an entity and its sketch plane's list in step: construction and attach enter the list,
 * erase and detach leave it, and the last three do so before handing on to design_entity.
 * Dependency queries walk the list through the links towards the newest, while the geometric
 * questions get neutral answers for derived kinds to override. The delete command joins these
 * parts: it clears the plane's snap points, gathers the dependents, erases them, then has the
 * plane restore its snap points and display.
 */
#include "sketch/construction_entity.h"

#include "model/framework/active_model_root.h"
#include "model/framework/context_menu.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/operations/erase_entities.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/services/command_ids.h"
#include "platform/services/string_table.h"
#include "sketch/sketch_plane.h"

KERNEL_ENTITY_DEF_RECORD(construction_entity, "construction_entity")

bool is_construction_entity(const ENTITY* e) { return is_type<construction_entity>(e); }

construction_entity::construction_entity(sketch_plane* plane) : plane_(plane)
{
    // A null plane is accepted and leaves the entity in no list; the other methods therefore test
    // plane_ before using it.
    if (plane != nullptr)
        plane->add_ConstructionEntity(this);
}

construction_entity::nearest_point construction_entity::find_NearestPoint(const SPAposition& /*p*/,
                                                                          double /*tolerance*/) const
{
    return {};
}

construction_entity::nearest_point construction_entity::find_IntersectionNear(const construction_entity* /*other*/,
                                                                              const SPAposition& /*p*/) const
{
    return {};
}

bool construction_entity::get_Intersection(const construction_entity* /*other*/, SPAposition& /*point*/) const
{
    return false;
}

bool construction_entity::get_SnapPosition(int /*kind*/, SPAposition& /*position*/) const { return false; }

void construction_entity::create_SnapPoints(sketch_plane* /*plane*/, int /*mask*/) {}

void construction_entity::erase()
{
    if (plane_ != nullptr)
        plane_->remove_ConstructionEntity(this);
    design_entity::erase();
}

void construction_entity::detach()
{
    if (plane_ != nullptr)
        plane_->remove_ConstructionEntity(this);
    design_entity::detach();
}

void construction_entity::attach(ENTITY* follow, int flag)
{
    if (plane_ != nullptr) {
        // A place relative to follow is used only with a non-zero flag. The type test is what
        // makes the cast below valid, and a null follow passes it and is handed on as null.
        // Otherwise the entity joins through add_ConstructionEntity, as at construction.
        const bool fits = follow == nullptr || is_construction_entity(follow);
        if (fits && flag != 0)
            plane_->insert_ConstructionEntity(this, static_cast<construction_entity*>(follow));
        else
            plane_->add_ConstructionEntity(this);
    }
    design_entity::attach(follow, flag);
}

bool construction_entity::depends_on(const ENTITY_LIST& list) const
{
    return list.contains(this) || (plane_ != nullptr && list.contains(plane_));
}

// Towards the newest along the plane's list, walked rather than recursed.
void construction_entity::collect_following_dependents(ENTITY_LIST& list)
{
    // Hits enter the list at once, so one pass also follows chains: if B depends on this entity
    // and the newer C on B, B is already listed when C is asked.
    for (construction_entity* e = this; e != nullptr; e = e->newer_) {
        if (e->depends_on(list))
            list.add(e);
        // Ends the walk when the links close into a ring at the starting entity, where the null
        // test alone would loop forever.
        if (e->newer_ == this)
            break;
    }
}

void construction_entity::collect_if_references(ENTITY_LIST& list, int flag)
{
    for (construction_entity* e = this; e != nullptr; e = e->newer_) {
        if (e->references(list, flag))
            list.add(e);
        if (e->newer_ == this)
            break;
    }
}

bool construction_entity::references(const ENTITY_LIST& list, int flag) const
{
    if (list.contains(this) || (plane_ != nullptr && list.contains(plane_)))
        return true;
    return design_entity::references(list, flag);
}

bool construction_entity::on_display_object_select(IVMInputPosition* position, IVMDisplayObject* object)
{
    return plane_ != nullptr && plane_->on_display_object_select(position, object);
}

bool construction_entity::on_widget_drag(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    // Without a plane or a part there is nothing to rebuild, yet the drag still counts as handled.
    if (plane_ != nullptr && plane_->get_SMPart() != nullptr)
        regeneration_neighbour().regenerate_part(plane_->get_SMPart());
    return true;
}

bool construction_entity::append_context_menu(IVMDisplayObject* /*object*/, context_menu* menu, int /*flag*/)
{
    if (menu == nullptr)
        return false;
    menu->append(
        delete_construction_entity_command,
        services::find_string(services::ids::ID_DELETE_CONSTRUCTION_ENTITY).value_or("Delete Construction Entity"));
    return true;
}

bool construction_entity::on_context_menu_command(IVMDisplayObject* /*object*/, int command)
{
    if (command != delete_construction_entity_command)
        return false;
    // Read before the clearing below, so that snap points come back only if the plane carried
    // them.
    const bool active = plane_ != nullptr && plane_->get_SnapPointsActive();
    if (plane_ != nullptr)
        plane_->clear_SnapPoints();
    // The erase may reach this entity itself, so the steps after it use this local copy and no
    // member.
    sketch_plane* plane = plane_;
    auto* root = dynamic_cast<smpart_manager*>(find_active_model_root());
    ENTITY_LIST list;
    // Only a smpart_manager root can name the dependents; under any other root the entity is
    // erased alone.
    if (root != nullptr)
        list = root->get_Dependents(this, 0);
    else
        list.add(this);
    // The erase opens the undo group itself.
    erase_entities(list, true);
    if (active && plane != nullptr)
        plane->update_SnapPoints(0xffff, nullptr);
    if (plane != nullptr)
        plane->update_display();
    return true;
}

bool withdraw_new_construction_entity()
{
    history_manager* history = get_active_history_manager();
    return history != nullptr && history->take_back_last_group();
}
