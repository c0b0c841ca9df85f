#pragma once

#include "model/design/feature.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/bb/outcome.h"

class bend_object;

// One plain bend zone of a part's history: the feature owns exactly one bend
// object whose shape no value of the feature drives.
//
// Record after feature's: the bend object (pointer).
class bend_feature : public feature {
    KERNEL_ENTITY_DECL(bend_feature, feature)
public:
    bend_feature() = default;
    bend_feature(smpart* part, std::string name);

    bend_object* get_BendObject() const { return object_; }

    // Makes the feature's bend object with the angle (degrees) and inner
    // radius, placed by its two references. A second call is refused.
    outcome create_BendObject(const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction, int axis_to_align,
                              double angle_degrees, double inner_radius);

    regen_status regenerate_placement() override;
    regen_status regenerate_flat() override;
    regen_status regenerate_solid() override;
    regen_status regenerate_alignment() override;
    regen_status regenerate_begin() override;
    bool set_Invalid(bool on) override;
    bool set_Suppressed(bool on) override;
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    void get_Objects(ENTITY_LIST& list) override;

private:
    bend_object* object_ = nullptr;

    static auto own_links() { return link_table<bend_feature>(model_link(&bend_feature::object_, "get_BendObject")); }
    static auto own_fields() { return model_record<bend_feature>(record_link(&bend_feature::object_)); }
};

bool is_bend_feature(const ENTITY* e);
