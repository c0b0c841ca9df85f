#pragma once

#include "features/reference_feature.h"
#include "model/framework/model_links.h"
#include "model/framework/model_record.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/math/spa_transf.h"

#include <string>

class flat_object;

// One copy of other features' geometry placed on another straight edge of
// the sheet. The copy stands on the picked edge (origin vertex to direction
// vertex) the way the first source object stands on its own reference edge.
// When the edge lies on the first source object itself the copy is the
// source turned half a turn about the edge's midpoint; Mirror turns the copy
// over across the edge instead, and Swap turns the 3D copy over about the
// sheet's middle plane (what stood up from the sheet hangs below it; the
// sheet itself keeps its slab). Only plates are copied (holes are not cut again); every bend
// line of a source object is copied with links both ways.
//
// Record after reference_feature's: origin and direction references
// (pointer, generation, side each), Mirror and Swap (integers; any value
// other than 0 reads as set).
class duplicate_feature : public reference_feature {
    KERNEL_ENTITY_DECL(duplicate_feature, reference_feature)
public:
    static constexpr int suppressed_id = 58;
    static constexpr int mirror_id = 74;
    static constexpr int swap_id = 75;

    duplicate_feature() = default;
    duplicate_feature(smpart* part, std::string name, const ENTITY_LIST& sources, const VERTEX_REFERENCE& origin,
                      const VERTEX_REFERENCE& direction, bool mirror, bool swap);

    VERTEX_REFERENCE get_OriginReference() const;
    VERTEX_REFERENCE get_DirectionReference() const;
    bool get_Mirror() const { return mirror_; }
    bool get_Swap() const { return swap_; }
    void set_Mirror(bool on) { set_field(mirror_, on); }
    void set_Swap(bool on) { set_field(swap_, on); }
    // Whether the picked edge lies on the first source object itself.
    bool is_origin_on_source() const;

    // The rigid motion that carries the sources onto the picked edge, in the
    // flats' plane (flat stage) and in model space (alignment stage); false
    // when the references or the first source object are missing.
    bool get_FlatTransf(SPAtransf& moved) const;
    bool get_ModelTransf(SPAtransf& moved) const;

    regen_status regenerate_flat() override;
    regen_status regenerate_alignment() override;
    // Opens the Duplicate dialog. Right after the tool made the feature
    // (flag 0) anything but Close takes the creation back; later, changed
    // flags become one undo step.
    bool edit(int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    bool get_BooleanParameter(ParameterId id) const override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    flat_object* first_source_object() const;

    ENTITY* origin_vertex_ = nullptr;
    int origin_generation_ = 0;
    int origin_side_ = 0;
    ENTITY* direction_vertex_ = nullptr;
    int direction_generation_ = 0;
    int direction_side_ = 0;
    bool mirror_ = false;
    bool swap_ = false;

    static auto own_links()
    {
        return link_table<duplicate_feature>(model_link(&duplicate_feature::origin_vertex_, "Origin Reference"),
                                             model_link(&duplicate_feature::direction_vertex_, "Direction Reference"));
    }
    static auto own_fields()
    {
        return model_record<duplicate_feature>(
            record_link(&duplicate_feature::origin_vertex_), record_int(&duplicate_feature::origin_generation_),
            record_int(&duplicate_feature::origin_side_), record_link(&duplicate_feature::direction_vertex_),
            record_int(&duplicate_feature::direction_generation_), record_int(&duplicate_feature::direction_side_),
            record_flag(&duplicate_feature::mirror_, "Mirror"), record_flag(&duplicate_feature::swap_, "Swap"));
    }
};

bool is_duplicate_feature(const ENTITY* e);
