#pragma once

#include "model/design/feature.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/bb/outcome.h"

class flat_object;

// One plain flat plate of a part's history: the feature owns exactly one
// flat object and is not driven by any value of its own. Parts built from an
// unfold result are made of these and of bend features.
//
// Record after feature's: the flat object (pointer).
class flat_feature : public feature {
    KERNEL_ENTITY_DECL(flat_feature, feature)
public:
    flat_feature() = default;
    flat_feature(smpart* part, std::string name);

    flat_object* get_FlatObject() const { return object_; }

    // Makes the feature's flat object (a plate when operation is set, a cut
    // otherwise) placed by its two references: the flat keeps the frame they
    // give as its reference transform. The object is the feature's only
    // one; a second call is refused.
    outcome create_FlatObject(const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis_direction, int axis_to_align,
                              bool operation, ENTITY* plane);

    regen_status regenerate_placement() override;
    regen_status regenerate_flat() override;
    regen_status regenerate_solid() override;
    regen_status regenerate_alignment() override;
    regen_status regenerate_begin() override;
    void update_display() override;
    bool set_ShowDisplayObjects(bool on) override;
    bool set_Invalid(bool on) override;
    bool set_Suppressed(bool on) override;
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    void get_Objects(ENTITY_LIST& list) override;

private:
    flat_object* object_ = nullptr;

    static auto own_links() { return link_table<flat_feature>(model_link(&flat_feature::object_, "get_FlatObject")); }
    static auto own_fields() { return model_record<flat_feature>(record_link(&flat_feature::object_)); }
};

bool is_flat_feature(const ENTITY* e);
