#pragma once

// The two attributes of corner chamfers.
//
// chamfer_attribute marks a chamfer edge with the corner that cut it, so
// that a pick of the edge leads to its chamfer ("Flip chamfer"). Record
// after attrib_qvl's: the corner (a link that must lead to a chamfer
// corner, else the file is refused).
//
// ATTRIB_CHAMFERDATA is one corner of a chamfer feature, owned by it. Edge
// A is the edge running into the corner and edge B the one leaving it,
// exchanged while the corner is flipped; distance 1 always belongs to edge
// A. A full-edge flag makes its distance take the whole edge, following its
// length. Record after attrib_qvl's: corner vertex, generation, side,
// feature 1, feature 2 (corner_data_attrib.h), flip; from model version 135
// the full-edge flags of edges A and B.

#include "features/corner_data_attrib.h"
#include "features/feature_menu_items.h"
#include "model/framework/attrib_qvl.h"
#include "model/framework/model_links.h"
#include "model/framework/model_record.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>
#include <vector>

class ATTRIB_CHAMFERDATA;
class chamfer_feature;
class FeatureDimensionRows;
class VERTEX;

class chamfer_attribute : public attrib_qvl {
    KERNEL_ENTITY_DECL(chamfer_attribute, attrib_qvl)
public:
    explicit chamfer_attribute(ENTITY* owner = nullptr, ATTRIB_CHAMFERDATA* corner = nullptr);
    ATTRIB_CHAMFERDATA* get_ChamferData() const { return corner_; }

    // Pieces and copies of a cut edge (the plate's far sheet face is swept
    // as a copy of its outline) stay marked; a merge keeps one mark.
    void split_owner(ENTITY* new_entity) override;
    void copy_owner(ENTITY* copy) override { split_owner(copy); }
    void merge_owner(ENTITY* other, bool owner_deleted) override;

private:
    ATTRIB_CHAMFERDATA* corner_ = nullptr;

    static auto own_links()
    {
        return link_table<chamfer_attribute>(model_link(&chamfer_attribute::corner_, "Chamfer Data"));
    }
    static auto own_fields() { return model_record<chamfer_attribute>(record_link(&chamfer_attribute::corner_)); }
};

class ATTRIB_CHAMFERDATA : public corner_data_attrib {
    KERNEL_ENTITY_DECL(ATTRIB_CHAMFERDATA, attrib_qvl)
public:
    static constexpr int flip_id = 78;
    static constexpr int cmd_flip_chamfer = 33000;
    static constexpr double full_edge_tolerance = 0.001;

    ATTRIB_CHAMFERDATA();
    ATTRIB_CHAMFERDATA(chamfer_feature* owner, const VERTEX_REFERENCE& corner);

    bool get_Flip() const { return flip_; }
    void set_Flip(bool on) { set_field(flip_, on); }
    bool get_FullEdgeA() const { return full_a_; }
    bool get_FullEdgeB() const { return full_b_; }
    // Set distance by distance: a full-edge flag stays until its distance
    // is set to a value not within 0.001 of its edge.
    void distance_Set(int which, double value);

    // Edge A and B from the corner to their far ends.
    SPAposition get_EdgeAStart() const { return flip_ ? second_start_ : first_start_; }
    SPAvector get_EdgeAVector() const { return flip_ ? second_vector_ : first_vector_; }
    SPAposition get_EdgeBStart() const { return flip_ ? first_start_ : second_start_; }
    SPAvector get_EdgeBVector() const { return flip_ ? first_vector_ : second_vector_; }
    // The distances and angle this corner was last cut with (its own: a
    // shortened distance is never written into the feature). Not saved.
    double get_UsedDistance1() const { return used_distance1_; }
    double get_UsedDistance2() const { return used_distance2_; }
    double get_UsedAngle() const { return used_angle_; }

    // Distance 1 and 2 as they apply to this corner: a full-edge flag
    // takes its edge's length.
    void effective_Distances(double& distance1, double& distance2) const;
    // The mode's derived value from the stored corner (modes 1 and 2: the
    // distance on edge B or A; mode 0: the angle in degrees); false when
    // the corner does not allow it.
    bool derive_Distance(int mode, double distance1, double distance2, double angle_degrees, double& derived) const;
    bool derive_Angle(int mode, double distance1, double distance2, double& angle_degrees) const;

    // Finds the corner vertex again in the current 2D bodies; false (the
    // corner is skipped) when it is gone, or its edges are not two straight
    // ones.
    bool update_Corner(VERTEX*& corner);
    // Cuts the corner and maps the chamfer edge to the corner's outline
    // edge. `kept_corners` are the vertices of the feature's corners still
    // to be cut: this cut stops short of them (corner_chamfer.h). A corner
    // cut with less than its distances tells the user which and with what.
    bool apply_Corner(VERTEX* corner, const std::vector<const VERTEX*>& kept_corners = {});
    // Tells the user that the corner found at `corner` could not be cut
    // with the feature's values and is left as it was.
    void report_Uncut(const VERTEX* corner) const;

    // The preview: the cut the feature's values (the mode's derived one
    // worked out on this corner) make, the values remembered as the
    // Designer's next ones. While the corner's display objects are shown
    // its end points are kept in the flat's coordinates and, mapped into
    // the model, on both faces of the sheet. A corner that cannot be cut
    // keeps its last preview. Like the cut, an edge ending at a corner of
    // the feature still to come is not taken whole.
    void update_display() override;
    bool has_Preview() const { return has_preview_; }
    // The corner's three dimensions (distance 1 from the corner along edge
    // A, distance 2 along edge B, the angle at the end of the driving
    // distance) as copy `copy` of the feature's rows, in the flat's
    // coordinates and in the model. The value the mode derives and a
    // distance that takes its whole edge are marked derived. Nothing is
    // placed for a corner that cannot be cut.
    void place_Dimensions(FeatureDimensionRows& rows, int copy) const;
    // The cut's end points on edge A and edge B, flat coordinates.
    SPAposition get_CutStart() const { return preview_flat_[0]; }
    SPAposition get_CutEnd() const { return preview_flat_[1]; }
    // Both ends on one face of the sheet, then both on the other.
    std::array<SPAposition, 4> get_FaceCorners() const
    {
        return {preview_first_face_[0], preview_first_face_[1], preview_second_face_[0], preview_second_face_[1]};
    }

    // "Flip chamfer", checked while flipped.
    std::vector<FeatureMenuItem> get_MenuItems() const;
    // "Flip chamfer": the flip as one undoable step, the part regenerated.
    // "Show All": the preview is no longer hidden by the user.
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    bool get_BooleanParameter(ParameterId id) const override;

private:
    // The cut the feature's values make on this corner: the distances as
    // used (the mode's derived one worked out here), the angle, the end
    // points on edge A and B in the flat's coordinates.
    struct CutSolution {
        double distance1 = 0.0;
        double distance2 = 0.0;
        double angle = 0.0;
        int mode = 0;
        SPAposition p1;
        SPAposition p2;
    };
    bool solve_Cut(CutSolution& cut) const;
    // Shortens the edge from `start` by one precision unit when its far end
    // is a corner of the feature cut after this one, as the cut itself is.
    void hold_back_from_later_corner(const SPAposition& start, SPAvector& edge) const;
    chamfer_feature* owner_feature() const;
    const feature* corner_Owner() const override;

    bool flip_ = false;
    bool full_a_ = false;
    bool full_b_ = false;

    // Computed; not saved. First and second in loop order.
    SPAposition first_start_;
    SPAvector first_vector_;
    SPAposition second_start_;
    SPAvector second_vector_;
    double used_distance1_ = 0.0;
    double used_distance2_ = 0.0;
    double used_angle_ = 0.0;
    std::array<SPAposition, 2> preview_flat_{};
    std::array<SPAposition, 2> preview_first_face_{};
    std::array<SPAposition, 2> preview_second_face_{};
    bool has_preview_ = false;

    static auto own_links()
    {
        using A = ATTRIB_CHAMFERDATA;
        return link_table<A>(kernel_link(own_member<A>(&A::corner_vertex_), "Corner Reference"),
                             kernel_link(own_member<A>(&A::feature1_), "get_Feature1"),
                             kernel_link(own_member<A>(&A::feature2_), "get_Feature2"));
    }
    static auto own_fields()
    {
        using A = ATTRIB_CHAMFERDATA;
        return model_record<A>(record_link(&A::corner_vertex_), record_int(&A::corner_generation_),
                               record_int(&A::corner_side_), record_link(&A::feature1_), record_link(&A::feature2_),
                               record_flag(&A::flip_, "Flip"),
                               record_flag(&A::full_a_, "Full Edge A").since(135, false),
                               record_flag(&A::full_b_, "Full Edge B").since(135, false));
    }
    void copy_fields(const ATTRIB_CHAMFERDATA& from);
};

bool is_chamfer_attribute(const ENTITY* e);
bool is_ATTRIB_CHAMFERDATA(const ENTITY* e);

chamfer_attribute* find_chamfer_attribute(const ENTITY* entity);
ATTRIB_CHAMFERDATA* find_ATTRIB_CHAMFERDATA(const ENTITY* entity);
ATTRIB_CHAMFERDATA* find_next_ATTRIB_CHAMFERDATA(const ATTRIB_CHAMFERDATA* after);
