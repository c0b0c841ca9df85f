#pragma once

#include "model/framework/attrib_qvl.h"
#include "model/framework/model_record.h"

class VERTEX;

// Marks on the outline topology of a flat that survive regeneration: a
// fixed coordinate of a vertex in the flat's reference frame, a dimension
// value on a vertex, and horizontal or vertical edges.

// Fixes one coordinate of its vertex (type 0: x, 1: y) in the flat's
// reference frame. Record: value, type.
class constraint_dimension2d : public attrib_qvl {
    KERNEL_ENTITY_DECL(constraint_dimension2d, attrib_qvl)
public:
    constraint_dimension2d() = default;
    constraint_dimension2d(ENTITY* owner, double value, int type);
    double get_Value() const { return value_; }
    int get_Type() const { return type_; }

    // Moves the owner vertex so that the coordinate holds.
    bool enforce_on_Owner();
    // Sets the fixed coordinate of a reference-frame position and marks it
    // fixed on the owner's vertex map.
    bool apply_to_Position(SPAposition& in_reference_frame);
    // The same for a sketch-plane position; false without a flat.
    bool constrain_Position(SPAposition& position);
    void remove_Mark();

private:
    double value_ = 0.0;
    int type_ = 0;
    static auto own_fields()
    {
        using C = constraint_dimension2d;
        return model_record<C>(record_real(&C::value_), record_int(&C::type_));
    }
};

// A dimension value on a vertex. Record: vertex reference (vertex,
// generation, side), value, type.
class const2d : public attrib_qvl {
    KERNEL_ENTITY_DECL(const2d, attrib_qvl)
public:
    const2d() = default;
    const2d(ENTITY* owner, VERTEX* vertex, int generation, int side, double value, int type);
    double get_Value() const { return value_; }
    void set_Value(double v) { set_field(value_, v); }
    int get_Type() const { return type_; }
    void split_owner(ENTITY*) override {}
    void merge_owner(ENTITY* other, bool owner_deleted) override;

private:
    VERTEX* vertex_ = nullptr;
    int generation_ = 0;
    int side_ = 0;
    double value_ = 0.0;
    int type_ = 0;
    static auto own_links() { return link_table<const2d>(kernel_link(&const2d::vertex_, "Vertex")); }
    static auto own_fields()
    {
        return model_record<const2d>(record_link(&const2d::vertex_), record_int(&const2d::generation_),
                                     record_int(&const2d::side_), record_real(&const2d::value_, "Value"),
                                     record_int(&const2d::type_, "Type"));
    }
};

// An edge kept horizontal in the flat's reference frame.
class horizontal : public attrib_qvl {
    KERNEL_ENTITY_DECL(horizontal, attrib_qvl)
public:
    explicit horizontal(ENTITY* owner = nullptr) : attrib_qvl(owner) {}
    void split_owner(ENTITY* new_entity) override;
    void merge_owner(ENTITY* other, bool owner_deleted) override;
};

// An edge kept vertical in the flat's reference frame.
class vertical : public attrib_qvl {
    KERNEL_ENTITY_DECL(vertical, attrib_qvl)
public:
    explicit vertical(ENTITY* owner = nullptr) : attrib_qvl(owner) {}
    void split_owner(ENTITY* new_entity) override;
    void merge_owner(ENTITY* other, bool owner_deleted) override;
};

bool is_constraint_dimension2d(const ENTITY* e);
