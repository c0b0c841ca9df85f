/*
 * Keeps the results of a pick and drops them when the kernel reports an entity's end. Each
 * PickedModel enters a shared list on construction and leaves it on destruction; entity_lost walks
 * that list and calls forget on each holder. The pick, the gesture targets and the last clicked
 * flat are forgotten separately, so losing one need not disturb the others.
 */
#include "tools/picked_model.h"

#include <algorithm>
#include <vector>

#include "model/design/feature.h"
#include "model/framework/attrib_qvl.h"
#include "model/framework/entity_qvl.h"
#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/entity/entity_lost_observers.h"

namespace {

// Every live holder, so that the kernel's end of an entity reaches them all.
std::vector<PickedModel*>& holders()
{
    static std::vector<PickedModel*> list;
    return list;
}

void entity_lost(ENTITY* entity)
{
    for (PickedModel* holder : holders())
        holder->forget(entity);
}

entity_qvl* as_model_entity(ENTITY* entity)
{
    return is_entity_qvl(entity) ? static_cast<entity_qvl*>(entity) : nullptr;
}

}  // namespace

PickedModel::PickedModel()
{
    add_entity_lost_observer(&entity_lost);
    holders().push_back(this);
}

// Without this, entity_lost would call forget on a destroyed holder.
PickedModel::~PickedModel() { std::erase(holders(), this); }

bool PickedModel::pick(ENTITY* entity)
{
    // Gesture targets survive a pick, unlike in set_entity, which clears them too.
    clear();
    entity_ = entity;
    if (entity == nullptr)
        return false;
    flat_ = find_flat_object(entity);
    model_entity_ = as_model_entity(find_picked_feature(entity));
    // False does not mean nothing was picked: entity_ and flat_ may still be set.
    return model_entity_ != nullptr;
}

flat_object* PickedModel::set_entity(ENTITY* entity)
{
    clear();
    clear_gesture_targets();
    if (entity == nullptr)
        return nullptr;
    entity_ = entity;
    // An attribute is not a model entity itself, so its owner is tried; any other entity leaves
    // model_entity_ null.
    if (is_entity_qvl(entity))
        model_entity_ = static_cast<entity_qvl*>(entity);
    else if (is_attrib_qvl(entity))
        model_entity_ = as_model_entity(static_cast<ATTRIB*>(entity)->entity());
    flat_ = find_flat_object(entity);
    return flat_;
}

void PickedModel::clear()
{
    entity_ = nullptr;
    model_entity_ = nullptr;
    flat_ = nullptr;
}

feature* PickedModel::picked_feature() const
{
    return is_feature(model_entity_) ? static_cast<feature*>(model_entity_) : nullptr;
}

void PickedModel::forget(const ENTITY* entity)
{
    if (entity == nullptr)
        return;
    // The three describe one pick, so the end of any of them drops them all rather than leaving a
    // partial pick.
    if (entity_ == entity || model_entity_ == entity || flat_ == entity)
        clear();
    if (gesture_entity_ == entity)
        gesture_entity_ = nullptr;
    if (gesture_flat_ == entity)
        gesture_flat_ = nullptr;
    if (last_clicked_flat_ == entity)
        last_clicked_flat_ = nullptr;
}
