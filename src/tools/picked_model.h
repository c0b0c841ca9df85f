#pragma once
// What the tool manager's pick found in the model besides a widget: the
// kernel entity under the cursor, the model entity it stands for (a
// feature, bend line or mapped entity) and its flat; the model entity a
// gesture works on; the flat of the last click. The model owns them all and
// may end any of them while the manager still points at it, so an entity
// that ends for good is forgotten here.

class ENTITY;
class entity_qvl;
class feature;
class flat_object;

class PickedModel {
public:
    PickedModel();
    ~PickedModel();
    PickedModel(const PickedModel&) = delete;
    PickedModel& operator=(const PickedModel&) = delete;

    // Takes entity as the picked one and looks up its flat and the model
    // entity it stands for; true when there is such a model entity.
    bool pick(ENTITY* entity);
    // Takes entity as picked as it is: a model entity (or an attribute's
    // owner) is its own model entity. Returns the entity's flat.
    flat_object* set_entity(ENTITY* entity);
    // Forgets the pick (entity, model entity, flat).
    void clear();

    ENTITY* entity() const { return entity_; }
    entity_qvl* model_entity() const { return model_entity_; }
    // The model entity when it is a feature.
    feature* picked_feature() const;
    flat_object* flat() const { return flat_; }

    // The model entity and flat a gesture started on (taken from the pick
    // at a press); null none.
    void take_gesture_targets()
    {
        gesture_entity_ = model_entity_;
        gesture_flat_ = flat_;
    }
    void clear_gesture_targets() { gesture_entity_ = nullptr, gesture_flat_ = nullptr; }
    // Puts targets read before back (a pick in the middle of a gesture).
    void restore_gesture_targets(entity_qvl* entity, flat_object* flat)
    {
        gesture_entity_ = entity;
        gesture_flat_ = flat;
    }
    entity_qvl* gesture_entity() const { return gesture_entity_; }
    flat_object* gesture_flat() const { return gesture_flat_; }

    void set_last_clicked_flat(flat_object* flat) { last_clicked_flat_ = flat; }
    flat_object* last_clicked_flat() const { return last_clicked_flat_; }

    // Drops every member that points at entity (it is ending for good).
    void forget(const ENTITY* entity);

private:
    ENTITY* entity_ = nullptr;
    entity_qvl* model_entity_ = nullptr;
    flat_object* flat_ = nullptr;
    entity_qvl* gesture_entity_ = nullptr;
    flat_object* gesture_flat_ = nullptr;
    flat_object* last_clicked_flat_ = nullptr;
};
