#pragma once

// The two attributes of corner fillets.
//
// fillet_attribute marks the arc edge a fillet made with the fillet feature
// that made it, so that a pick of the arc leads to the feature. Record
// after attrib_qvl's: the feature (a link that must lead to a fillet
// feature, else the file is refused).
//
// ATTRIB_FILLETDATA is one corner of a fillet feature, owned by it: the
// reference of the corner vertex (1D vertex, generation, side) and the
// features whose flats carry the corner's two edges are saved; the corner's
// current geometry is found again at every regeneration. Record after
// attrib_qvl's: corner vertex, generation, side, feature 1, feature 2
// (corner_data_attrib.h).

#include "features/corner_data_attrib.h"
#include "model/framework/attrib_qvl.h"
#include "model/framework/model_links.h"
#include "model/framework/model_record.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>
#include <span>

class fillet_feature;
class FeatureDimensionRows;
struct FilletSolution;
class VERTEX;

class fillet_attribute : public attrib_qvl {
    KERNEL_ENTITY_DECL(fillet_attribute, attrib_qvl)
public:
    explicit fillet_attribute(ENTITY* owner = nullptr, fillet_feature* made_by = nullptr);
    fillet_feature* get_FilletFeature() const { return feature_; }

    // Both pieces of a split arc stay marked; a merge keeps one mark. A
    // copy of the arc (the plate's far sheet face is swept as one) is the
    // fillet's arc too.
    void split_owner(ENTITY* new_entity) override;
    void copy_owner(ENTITY* copy) override { split_owner(copy); }
    void merge_owner(ENTITY* other, bool owner_deleted) override;

private:
    fillet_feature* feature_ = nullptr;

    static auto own_links()
    {
        return link_table<fillet_attribute>(model_link(&fillet_attribute::feature_, "Fillet Feature"));
    }
    static auto own_fields() { return model_record<fillet_attribute>(record_link(&fillet_attribute::feature_)); }
};

class ATTRIB_FILLETDATA : public corner_data_attrib {
    KERNEL_ENTITY_DECL(ATTRIB_FILLETDATA, attrib_qvl)
public:
    // Corner kinds: both edges straight, straight then arc, arc then
    // straight, both arcs.
    static constexpr int line_line = 1;
    static constexpr int line_arc = 2;
    static constexpr int arc_line = 4;
    static constexpr int arc_arc = 8;

    ATTRIB_FILLETDATA();
    ATTRIB_FILLETDATA(fillet_feature* owner, const VERTEX_REFERENCE& corner);

    int get_CornerKind() const { return kind_; }
    SPAposition get_Edge1Point() const { return edge1_point_; }
    SPAvector get_Edge1Vector() const { return edge1_vector_; }
    SPAposition get_Edge2Point() const { return edge2_point_; }
    SPAvector get_Edge2Vector() const { return edge2_vector_; }
    const EDGE_REFERENCE& get_ArcEdgeReference() const { return arc_; }
    void set_ArcEdgeReference(const EDGE_REFERENCE& arc) { arc_ = arc; }
    // The radius this corner was last rounded with: the feature's, or the
    // largest its edges allowed when that was less. Not saved.
    double get_UsedRadius() const { return used_radius_; }
    void set_UsedRadius(double radius) { used_radius_ = radius; }

    // Finds the corner vertex again in the current 2D bodies and refreshes
    // the corner's geometry; false (the corner is skipped) when the vertex
    // is gone, does not join exactly two edges, or an arc is not circular.
    bool update_Corner(VERTEX*& corner);

    // The preview: the fillet of the feature's radius solved on the stored
    // corner (so that it follows a new radius before the part is rebuilt),
    // the radius used remembered as the Designer's next one. While the
    // corner's display objects are shown its arc is sampled at 24 points:
    // in the flat's coordinates, in the model on one face of the sheet and
    // on the other. A corner that cannot be solved keeps its last arc.
    void update_display() override;
    static constexpr int preview_points = 24;
    // The corner's two radius dimensions in the model views, from the
    // arc's centre to each tangent point on the sheet's face: copies
    // first_copy and first_copy + 1 of the feature's radius row. Nothing is
    // placed for a corner that cannot be solved.
    void place_Dimensions(FeatureDimensionRows& rows, int first_copy) const;
    std::span<const SPAposition> get_FlatPreview() const { return {preview_flat_.data(), preview_count()}; }
    std::span<const SPAposition> get_ModelPreview() const { return {preview_model_.data(), preview_count()}; }
    std::span<const SPAposition> get_ModelPreviewOffset() const { return {preview_offset_.data(), preview_count()}; }

private:
    fillet_feature* owner_feature() const;
    const feature* corner_Owner() const override;

    // Computed; not saved.
    EDGE_REFERENCE arc_;
    int kind_ = 0;
    SPAposition edge1_point_;
    SPAvector edge1_vector_;
    SPAposition edge2_point_;
    SPAvector edge2_vector_;
    // How far an arc edge runs from the corner (radians); 0 for a line.
    double edge1_sweep_ = 0.0;
    double edge2_sweep_ = 0.0;
    double used_radius_ = 0.0;
    std::array<SPAposition, preview_points> preview_flat_{};
    std::array<SPAposition, preview_points> preview_model_{};
    std::array<SPAposition, preview_points> preview_offset_{};
    bool has_preview_ = false;
    std::size_t preview_count() const { return has_preview_ ? preview_points : 0; }
    // The fillet of the stored corner with the radius; false when none.
    bool solve_Preview(double& radius, FilletSolution& solution) const;
    // The same for the owner's radius, when the owner is neither suppressed
    // nor invalid; false otherwise.
    bool solve_OwnersFillet(double& radius, FilletSolution& solution) const;

    static auto own_links()
    {
        using A = ATTRIB_FILLETDATA;
        return link_table<A>(kernel_link(own_member<A>(&A::corner_vertex_), "Corner Reference"),
                             kernel_link(own_member<A>(&A::feature1_), "get_Feature1"),
                             kernel_link(own_member<A>(&A::feature2_), "get_Feature2"));
    }
    static auto own_fields()
    {
        using A = ATTRIB_FILLETDATA;
        return model_record<A>(record_link(&A::corner_vertex_), record_int(&A::corner_generation_),
                               record_int(&A::corner_side_), record_link(&A::feature1_), record_link(&A::feature2_));
    }
    void copy_fields(const ATTRIB_FILLETDATA& from);
};

bool is_fillet_attribute(const ENTITY* e);
bool is_ATTRIB_FILLETDATA(const ENTITY* e);

fillet_attribute* find_fillet_attribute(const ENTITY* entity);
ATTRIB_FILLETDATA* find_ATTRIB_FILLETDATA(const ENTITY* entity);
ATTRIB_FILLETDATA* find_next_ATTRIB_FILLETDATA(const ATTRIB_FILLETDATA* after);
