#pragma once

#include "model/design/design_entity.h"
#include "platform/kernel/math/spa_interval.h"

class sketch_plane;

// An entity drawn on a sketch plane: it stands in the plane's doubly linked
// list of construction entities while attached, passes dependencies along
// the list towards the newest, and declares the geometry the plane's
// snapping asks (nearest point, intersections, snap positions, box, snap
// points). The base answers "not found" to every geometric question.
//
// Record after design_entity's: sketch plane, the link towards the oldest
// ("next"), the link towards the newest ("previous").
class construction_entity : public design_entity {
    KERNEL_ENTITY_DECL(construction_entity, design_entity)
public:
    construction_entity() = default;
    // With a plane the entity joins its list as the newest.
    explicit construction_entity(sketch_plane* plane);

    sketch_plane* get_SketchPlane() const { return plane_; }
    void set_SketchPlane(sketch_plane* plane) { set_field(plane_, plane); }
    // Towards the oldest.
    construction_entity* get_NextConstructionEntity() const { return older_; }
    // Towards the newest.
    construction_entity* get_PreviousConstructionEntity() const { return newer_; }
    void set_NextConstructionEntity(construction_entity* e) { set_field(older_, e); }
    void set_PreviousConstructionEntity(construction_entity* e) { set_field(newer_, e); }

    struct nearest_point {
        bool found = false;
        SPAposition point;
        double distance = 0.0;
        int kind = 0;
    };
    virtual nearest_point find_NearestPoint(const SPAposition& p, double tolerance) const;
    virtual nearest_point find_IntersectionNear(const construction_entity* other, const SPAposition& p) const;
    virtual bool get_Intersection(const construction_entity* other, SPAposition& point) const;
    virtual bool get_SnapPosition(int kind, SPAposition& position) const;
    // In the plane's frame; empty for the base.
    virtual SPAbox get_BoundingBox() const { return {}; }
    virtual void create_SnapPoints(sketch_plane* plane, int mask);
    // The line a derived line is made from; none for the others.
    virtual const construction_entity* get_SourceEntity() const { return nullptr; }

    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    void collect_following_dependents(ENTITY_LIST& list) override;
    void collect_if_references(ENTITY_LIST& list, int flag) override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    void collect_preceding_dependents(ENTITY_LIST&) override {}
    // "Delete Construction Entity".
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    // A selection on the entity's display object is the plane's.
    bool on_display_object_select(IVMInputPosition* position, IVMDisplayObject* object) override;
    // A widget drag of the entity has ended: the plane's part is rebuilt.
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;
    // 32922 "Delete Construction Entity": the entity and what depends on it
    // are erased after the user agrees, in one undo group.
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;

private:
    sketch_plane* plane_ = nullptr;
    construction_entity* older_ = nullptr;
    construction_entity* newer_ = nullptr;

    static auto own_links()
    {
        using C = construction_entity;
        return link_table<C>(model_link(&C::plane_, "get_SketchPlane"),
                             model_link(&C::older_, "get_NextConstructionEntity"),
                             model_link(&C::newer_, "get_PreviousConstructionEntity"));
    }
    static auto own_fields()
    {
        using C = construction_entity;
        return model_record<C>(record_link(&C::plane_), record_link(&C::older_), record_link(&C::newer_));
    }
};

bool is_construction_entity(const ENTITY* e);

inline constexpr int delete_construction_entity_command = 32922;

// Takes back the newest creation of the active model (a new line whose
// dialog was cancelled) and leaves nothing to redo; false without an
// active model or nothing to undo.
bool withdraw_new_construction_entity();
