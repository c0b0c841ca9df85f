#pragma once
// The side code of an edge of a punch outline: the outline builders mark each
// edge in the order the kernel lists the outline's edges (rectangle and
// obround 1, 0, 3, 2; circle 4; polygon 0 on every edge). The code is saved
// with the edge, and follows it through copies, splits and merges.
//
// Record after attrib_qvl's: the side code.

#include "model/framework/attrib_qvl.h"
#include "model/framework/model_record.h"

class punch_attribute : public attrib_qvl {
    KERNEL_ENTITY_DECL(punch_attribute, attrib_qvl)
public:
    explicit punch_attribute(ENTITY* owner = nullptr, int side_code = 0);
    int get_SideCode() const { return side_code_; }

    // The new piece of a split edge gets the same code when it has none.
    void split_owner(ENTITY* new_entity) override;
    // A deleted owner hands its code to the surviving edge when that one has
    // none; otherwise the survivor keeps its own.
    void merge_owner(ENTITY* other, bool owner_deleted) override;

private:
    int side_code_ = 0;

    static auto own_fields()
    {
        return model_record<punch_attribute>(record_int(&punch_attribute::side_code_, "SideCode"));
    }
};

// The entity's first punch attribute, or null
// (declared with the other finders in model/operations/feature_attribute_finders.h too).
punch_attribute* find_punch_attribute(const ENTITY* entity);
