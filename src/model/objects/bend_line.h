#pragma once

#include "model/design/design_entity.h"
#include "model/framework/model_links.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"

class EDGE;
class feature;
class flat_object;

// The line on a flat along which a bend is made: a straight edge in the
// flat's outline plane, in a wire body of its own, linked into the flat's
// bend-line list. It mirrors the bend's angle, inner radius and direction
// from the bend object and holds the K-factor the exports compute the bend
// allowance with. Pattern copies record their source, and the source its
// last copy.
//
// Record after design_entity's: edge, flat, previous, next (pointers);
// angle; direction flag; K-factor; the two end positions; inner radius (105,
// else 0); bend information (106); construction bend line (107); source,
// copy, reference feature, copy transform and an unused pointer (159).
class bend_line : public design_entity {
    KERNEL_ENTITY_DECL(bend_line, design_entity)
public:
    bend_line() = default;
    // With a flat the bend line joins the head of the flat's list.
    explicit bend_line(flat_object* flat);

    // Stores the positions and moves the edge onto them.
    void set_EndPositions(const SPAposition& first, const SPAposition& second);
    void get_EndPositions(SPAposition& first, SPAposition& second) const;
    // The edge's vertex positions; false without an edge.
    bool get_EdgeEndPositions(SPAposition& first, SPAposition& second) const;
    // Moves the edge to the stored positions mapped by t; the stored positions
    // stay as they are.
    void transform(const SPAtransf& t);

    EDGE* get_BendLineEdge() const { return edge_; }
    flat_object* get_FlatObject() const { return flat_; }
    bend_line* get_PreviousBendLine() const { return previous_; }
    bend_line* get_NextBendLine() const { return next_; }
    void set_FlatObject(flat_object* flat) { set_field(flat_, flat); }
    void set_PreviousBendLine(bend_line* b) { set_field(previous_, b); }
    void set_NextBendLine(bend_line* b) { set_field(next_, b); }

    double get_Angle() const { return angle_; }
    void set_Angle(double radians) { set_field(angle_, radians); }
    double get_InnerRadius() const { return inner_radius_; }
    void set_InnerRadius(double radius) { set_field(inner_radius_, radius); }
    bool get_Direction() const { return direction_; }
    void set_Direction(bool on) { set_field(direction_, on); }
    double get_KFactor() const { return k_factor_; }
    void set_KFactor(double k) { set_field(k_factor_, k); }

    ENTITY* get_AttBendInfo() const { return bend_info_; }
    void set_AttBendInfo(ENTITY* a) { set_field(bend_info_, a); }
    ENTITY* get_ConstructionBendLine() const { return construction_; }
    void set_ConstructionBendLine(ENTITY* c) { set_field(construction_, c); }
    bend_line* get_OrginalBendLine() const { return original_; }
    void set_OrginalBendLine(bend_line* b) { set_field(original_, b); }
    bend_line* get_CopyBendLine() const { return copy_; }
    void set_CopyBendLine(bend_line* b) { set_field(copy_, b); }
    feature* get_ReferenceFeature() const { return reference_feature_; }
    void set_ReferenceFeature(feature* f) { set_field(reference_feature_, f); }
    SPAtransf get_CopyTransf() const { return copy_transf_; }
    void set_CopyTransf(const SPAtransf& t) { set_field(copy_transf_, t); }

    // The edge and its body go; the source and the copy forget this line.
    void erase() override;
    void detach() override;
    bool depends_on(const ENTITY_LIST& list) const override;

private:
    void rebuild_Edge(const SPAposition& first, const SPAposition& second);
    void delete_Edge();
    void leave_copy_links();

    EDGE* edge_ = nullptr;
    flat_object* flat_ = nullptr;
    bend_line* previous_ = nullptr;
    bend_line* next_ = nullptr;
    double angle_ = 1.5707963267948966;
    bool direction_ = true;
    double k_factor_ = 1.0;
    SPAposition first_end_;
    SPAposition second_end_;
    double inner_radius_ = 0.0;
    ENTITY* bend_info_ = nullptr;
    ENTITY* construction_ = nullptr;
    bend_line* original_ = nullptr;
    bend_line* copy_ = nullptr;
    feature* reference_feature_ = nullptr;
    SPAtransf copy_transf_;

    static auto own_links()
    {
        return link_table<bend_line>(
            kernel_link(&bend_line::edge_, "get_BendLineEdge"), model_link(&bend_line::flat_, "get_FlatObject"),
            model_link(&bend_line::previous_, "get_PreviousBendLine"),
            model_link(&bend_line::next_, "get_NextBendLine"), model_link(&bend_line::bend_info_, "get_AttBendInfo"),
            model_link(&bend_line::construction_, "get_ConstructionBendLine"),
            model_link(&bend_line::original_, "get_OrginalBendLine"), model_link(&bend_line::copy_, "get_CopyBendLine"),
            model_link(&bend_line::reference_feature_, "get_ReferenceFeature"));
    }
    // The null link after the copy transform is a place older writers kept.
    static auto own_fields()
    {
        using B = bend_line;
        return model_record<B>(record_link(&B::edge_), record_link(&B::flat_), record_link(&B::previous_),
                               record_link(&B::next_), record_real(&B::angle_), record_flag(&B::direction_),
                               record_real(&B::k_factor_), record_position(&B::first_end_),
                               record_position(&B::second_end_), record_real(&B::inner_radius_).since(105),
                               record_link(&B::bend_info_).since(106), record_link(&B::construction_).since(107),
                               record_link(&B::original_).since(159), record_link(&B::copy_).since(159),
                               record_link(&B::reference_feature_).since(159),
                               record_transf(&B::copy_transf_).since(159), reserved_link().since(159));
    }
};

bool is_bend_line(const ENTITY* e);

// The bend-line list of a flat or a reference feature: the owner links the
// first line (head, a link of the owner's record) and each line its
// neighbours. The owner is backed up before its head changes, as by a setter
// of its own.

// Puts the line at the head of the list.
void push_bend_line(ENTITY& owner, bend_line*& head, bend_line* line);
// Joins the line's neighbours and takes it out of the list: it keeps no
// neighbours.
void unlink_bend_line(ENTITY& owner, bend_line*& head, bend_line* line);
// The lines of the list, head first, added to the list.
void add_bend_lines(bend_line* head, ENTITY_LIST& lines);
