#pragma once

#include "model/design/design_entity.h"
#include "model/framework/model_links.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_transf.h"

class BODY;
class ENTITY_LIST;
class SPAbox;
class bend_line;
class EDGE;
class VERTEX;
class feature;
class smpart;

// One plate of a part: a closed planar outline (Body 1D, z = 0 of its own
// plane), the face made from it (Body 2D) and the plate swept from that face
// by the part's thickness (Body 3D, from z = 0 down to z = -thickness). A
// plate (Operation true) gets a solid; a cut (Operation false) gets none and
// is subtracted from the plates of the earlier features instead, which is how
// holes are made. Body 2D and Body 3D are derived and may be dropped at any
// time; Body 1D is the source and goes only with erase.
//
// Record after design_entity's: origin reference, axis-direction reference
// (vertex pointer, generation, side each); AxisToAlign; Operation (1 plate,
// anything else a cut); stored reference transform; Body 1D, 2D, 3D; first
// bend line; sketch plane, owning feature (103); alignment transform (129);
// reference and model transform (130).
class flat_object : public design_entity {
    KERNEL_ENTITY_DECL(flat_object, design_entity)
public:
    flat_object() = default;
    flat_object(int axis_to_align, bool operation, ENTITY* sketch_plane);

    // Makes Body 1D from the edges (consumed on success): one closed wire,
    // covered and made 2D in one transaction. An open or crossing outline is
    // refused; on failure nothing changed and the edges stay the caller's.
    // With move the outline (and the bend lines) follow the change of the
    // reference frame since it was last placed; in every case the frame it
    // now stands in is stored. What names the old outline's vertices is
    // told before they go (model/objects/outline_replaced_observers.h).
    outcome build_Body1D(const std::vector<EDGE*>& edges, bool move = false);

    BODY* get_Body1D() const { return body1d_; }
    // With every cut the running regeneration pass has queued for this
    // plate taken out first (plate_cut_batch.h).
    BODY* get_Body2D() const;
    // As it stands, queued cuts not yet taken out: for a search that knows
    // the cuts cannot reach what it looks for (plate_cut_batch::queued_reach).
    BODY* get_Body2DBeforeQueuedCuts() const { return body2d_; }
    // The box of Body 2D's points as they stand, queued cuts not yet taken
    // out (its kept measure while that still belongs to it); empty when it
    // cannot be measured or Body 2D holds a transform, whose points are not
    // yet where the box would put them.
    SPAbox get_Body2DBox() const;
    // Whether Body 2D, queued cuts not yet taken out, may reach into the
    // box: their boxes overlap to SPAresabs, or either box is empty.
    // A cut cuts only the plates that reach into its box
    // (subtract_from_earlier_plates), and cutting leaves a plate within its
    // old box, so a plate that does not reach there holds nothing the cut
    // made there.
    bool may_Reach(const SPAbox& box) const;
    BODY* get_Body3D() const { return body3d_; }
    feature* get_OwningFeature() const { return owning_feature_; }
    void set_OwningFeature(feature* f) { set_field(owning_feature_, f); }
    ENTITY* get_SketchPlane() const { return sketch_plane_; }
    bool get_Operation() const { return operation_; }
    // A flat whose feature decides by a sign whether it adds or cuts.
    void set_Operation(bool plate) { set_field(operation_, plate); }
    int get_AxisToAlign() const { return axis_to_align_; }
    void set_AxisToAlign(int value) { set_field(axis_to_align_, value); }

    SPAtransf get_StoredReferenceTransf() const { return stored_reference_transf_; }
    void set_StoredReferenceTransf(const SPAtransf& t) { set_field(stored_reference_transf_, t); }
    SPAtransf get_AlignmentTransf() const { return alignment_transf_; }
    void set_AlignmentTransf(const SPAtransf& t) { set_field(alignment_transf_, t); }
    SPAtransf get_ReferenceTransf() const { return reference_transf_; }
    SPAtransf get_InverseReferenceTransf() const { return inverse_reference_transf_; }
    SPAtransf get_ModelTransf() const { return model_transf_; }
    SPAtransf get_InverseModelTransf() const { return inverse_model_transf_; }
    // Outline coordinates to model space and back, through the reference
    // frame.
    SPAtransf get_ReferenceToModelTransf() const { return inverse_reference_transf_ * model_transf_; }
    SPAtransf get_ModelToReferenceTransf() const { return inverse_model_transf_ * reference_transf_; }
    // The frame of the two references in the outline plane: origin at the
    // origin reference, one axis (x, or y when AxisToAlign is not 0) towards
    // the axis-direction reference. Unchanged while a reference is not set
    // or is found only as an outline vertex; false (and the identity) when
    // both references stand at one point.
    bool update_ReferenceTransf();
    // The frame of the plate in model space (below).
    bool update_ModelTransf();
    // The positions the references were last found at.
    SPAposition get_OriginPosition() const { return origin_position_; }
    SPAposition get_AxisPosition() const { return axis_reference_position_; }
    bool has_OriginReference() const { return origin_vertex_ != nullptr; }
    void set_OriginReference(const VERTEX_REFERENCE& reference);
    void set_AxisDirectionReference(const VERTEX_REFERENCE& reference);
    VERTEX_REFERENCE get_OriginReference() const;
    VERTEX_REFERENCE get_AxisDirectionReference() const;
    // Undo and redo of a reference change: 127 the origin, 128 the axis
    // direction take the vertex and generation; the side stays. False for
    // other ids or an entity that is not a vertex.
    bool set_VertexReferenceParameter(ParameterId id, ENTITY* entity, int generation) override;

    // The bend-line list, head first.
    ENTITY_LIST get_BendLines() const;
    bend_line* get_FirstBendLine() const { return first_bend_line_; }
    // Puts the line at the head of the list and makes this its flat.
    void add_BendLine(bend_line* line);
    // Joins the line's neighbours; the line keeps its flat.
    void remove_BendLine(bend_line* line);
    // Removes and erases the line.
    void delete_BendLine(bend_line* line);

    // Outline editing, in outline coordinates (the plane of Body 1D) unless
    // said otherwise. Kernel results of the moves are not examined: a failed
    // move leaves its piece as it was.
    //
    // Moves every outline vertex by m and refits the circular edges (a lone
    // circle by its centre and start).
    void transform_Outline(const SPAtransf& m);
    // Moves every bend line of the flat by m.
    void transform_BendLines(const SPAtransf& m);
    // Moves one vertex of Body 1D. With check a move that would make the
    // outline cross itself or run clockwise is refused (false, nothing moved);
    // so is one the kernel cannot make (a vertex without exactly two edges).
    bool move_OutlineVertex(VERTEX* vertex, const SPAposition& position, bool check);
    // The same for a position in reference coordinates, without the check,
    // as what holds the vertex moves it at each placement: a vertex already
    // there changes nothing, and a circular arc beside it follows its ends
    // keeping its radius, its turning and its way round
    // (api_qvl_move_vertex_following_arcs); only an arc that cannot reach
    // over its new chord becomes the half circle over it.
    bool move_OutlineVertexInReference(VERTEX* vertex, const SPAposition& position);
    // The vertex's point in reference coordinates.
    SPAposition get_VertexPositionInReference(const VERTEX* vertex) const;
    // The box of the outline's vertex points and edge middles; empty without
    // an outline.
    SPAbox get_OutlineBox() const;
    // Re-applies the outline's constraints after a placement move: first the
    // sketch's dimension and snap constraints per vertex and edge, then the
    // horizontal and vertical edges, each coordinate fixed once per pass.
    void apply_EdgeConstraints();
    // A 2D body like Body 2D whose two ends across the axis are arcs cut in
    // by percentage of half the width; false (nothing added) when the ends
    // cannot be found or a kernel step fails.
    bool build_RoundedEndsBody(ENTITY_LIST& out, double percentage);

    // The part of the owning feature, or none.
    smpart* get_Part() const;
    double get_Thickness() const;

    regen_status regenerate_begin() override;
    regen_status regenerate_placement() override;
    regen_status regenerate_flat() override;
    regen_status regenerate_solid() override;
    // Places the solid against the plate it joins (below).
    regen_status regenerate_alignment() override;
    regen_status regenerate_end() override;
    // Whether the alignment stage of this pass placed the solid against a
    // neighbour; the part places the others in its own frame.
    bool is_AlignedInPass() const { return aligned_in_pass_; }
    // A solid that joins no neighbour stands in the part's own frame: put
    // there now (once per pass; it then counts as placed), so that a body
    // of the same feature can be laid against it before the pass places
    // the rest.
    void place_InPartFrame();

    // Drop the derived bodies: they come back with the next regeneration.
    bool set_Invalid(bool on) override;
    bool set_Suppressed(bool on) override;
    void erase() override;
    void detach() override;

    // The flat, its feature, its sketch plane or a feature that owns an edge
    // at either of its placement references.
    bool depends_on(const ENTITY_LIST& list) const override;
    // The flat's menu is its sketch plane's: the plane offers and handles
    // the commands (false without a sketch plane).
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    bool on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command) override;
    // "Rectangular Pattern" (33009): the owning feature with its dependents
    // handed to the patterns' seam; true when handled (also when patterns
    // are not available: the user is told so).
    bool make_RectangularPattern();

    // The planar faces of Body 3D that the line through the body's origin
    // along the direction (model space) meets in one point.
    virtual void collect_PiercedFaces(const SPAvector& direction, ENTITY_LIST& list) const;

    // A direction of Body 3D (its own coordinates, no body transform) at the
    // outline point, turned back into the outline's plane as it lay before
    // the solid was bent there. A plate's solid is its outline swept
    // straight, so the direction is its own; a bend zone turns it back by
    // the angle its strip is bent through at that point.
    virtual SPAvector developed_Direction(const SPAposition& outline_point, const SPAvector& direction) const;

    // False only when Body 3D is known to hold no vertex mapped to the
    // outline vertex: the solid was mapped by this flat and none of its
    // vertices was mapped to it. Lets searches for a vertex's maps pass over
    // plates that cannot hold it without listing their vertices.
    bool may_map_OutlineVertex(const VERTEX* outline_vertex) const;
    // What may_map_OutlineVertex answers from: the outline vertices (sorted)
    // that the vertices of Body 3D are known to be mapped to, empty when
    // there is no Body 3D; null when Body 3D is not the solid this flat
    // mapped, so that it may hold any. Whenever the answer may change the
    // flat tells flat_roster::note_SolidChanged.
    const std::vector<VERTEX*>* known_SolidMaps() const;

    // Drops the kept box of Body 2D; whoever moves Body 2D (the part's
    // placement) calls it, since the box was measured where the body was.
    void forget_Body2DBox();
    // Body 2D was cut in place: its box is measured again at once and kept,
    // so that the many readers after a pass's cuts (every cut's edges look
    // for the plates they reach) do not each measure the whole plate.
    void remeasure_Body2DBox();

    // True only while a cut subtracts itself from earlier plates.
    static void set_CutInProgress(bool on);
    static bool is_CutInProgress();

protected:
    // Body 3D replaced (the old one deleted); used by the bend object.
    outcome replace_Body3D(BODY* body);
    // Remembers which outline vertices the vertices of the solid (the
    // current Body 3D) were mapped to, as map_plate_to_outlines returned them.
    void remember_SolidMaps(BODY* solid, std::vector<VERTEX*> outline_vertices);
    // The plate swept from a copy of Body 2D; the caller owns it.
    outcome sweep_Plate(BODY*& plate) const;
    void drop_DerivedBodies();
    // Sets Body 3D (the old one stays the caller's) and tells the open
    // rosters that the solid maps may have changed.
    void set_Body3D(BODY* body);

private:
    regen_status subtract_from_earlier_plates();
    // The box of Body 2D, measured once and kept until Body 2D is replaced
    // or cut (every cut of a part measures every earlier plate).
    SPAbox body2d_Box();
    // The outline (and its bend lines) moved from the stored reference frame
    // into the current one, which becomes the stored one.
    void follow_ReferenceChange();
    // The alignment transform that lays this plate's solid against a joined
    // edge of the neighbour, or the status that ends the stage.
    regen_status find_Alignment(SPAtransf& result, bool& found);

    // The two vertex references (vertex, generation count, side).
    ENTITY* origin_vertex_ = nullptr;
    int origin_generation_ = 0;
    int origin_side_ = 0;
    ENTITY* axis_vertex_ = nullptr;
    int axis_generation_ = 0;
    int axis_side_ = 0;
    int axis_to_align_ = 0;
    bool operation_ = true;
    SPAtransf stored_reference_transf_;
    BODY* body1d_ = nullptr;
    BODY* body2d_ = nullptr;
    BODY* body3d_ = nullptr;
    bend_line* first_bend_line_ = nullptr;
    ENTITY* sketch_plane_ = nullptr;
    feature* owning_feature_ = nullptr;
    SPAtransf alignment_transf_;
    SPAtransf reference_transf_;
    SPAtransf model_transf_;
    SPAtransf inverse_reference_transf_;
    SPAtransf inverse_model_transf_;
    SPAposition origin_position_{0.0, 0.0, 0.0};
    SPAposition axis_reference_position_{1.0, 0.0, 0.0};
    bool aligned_in_pass_ = false;
    // Not saved: what remember_SolidMaps was told, for the body it was told
    // about; any other Body 3D (replaced, restored, read) is not known.
    const BODY* mapped_solid_ = nullptr;
    std::vector<VERTEX*> solid_outline_vertices_;
    // Not saved: body2d_Box's measure and the body it measured.
    const BODY* boxed_body2d_ = nullptr;
    SPAbox body2d_box_;

    static auto own_links()
    {
        return link_table<flat_object>(
            kernel_link(&flat_object::origin_vertex_, "Origin Reference"),
            kernel_link(&flat_object::axis_vertex_, "AxisDirection Reference"),
            kernel_link(&flat_object::body1d_, "Body 1D"), kernel_link(&flat_object::body2d_, "Body 2D"),
            kernel_link(&flat_object::body3d_, "Body 3D"), model_link(&flat_object::first_bend_line_, nullptr),
            model_link(&flat_object::sketch_plane_, nullptr), model_link(&flat_object::owning_feature_, nullptr));
    }
    // A copy starts with identity placement transforms: the placement
    // regeneration of the copy computes them from its own references.
    static auto own_fields()
    {
        using F = flat_object;
        return model_record<F>(
            record_link(&F::origin_vertex_), record_int(&F::origin_generation_), record_int(&F::origin_side_),
            record_link(&F::axis_vertex_), record_int(&F::axis_generation_), record_int(&F::axis_side_),
            record_int(&F::axis_to_align_, "AxisToAlign"), record_coded_flag<1, 2>(&F::operation_, "Operation"),
            record_transf(&F::stored_reference_transf_), record_link(&F::body1d_), record_link(&F::body2d_),
            record_link(&F::body3d_), record_link(&F::first_bend_line_), record_link(&F::sketch_plane_).since(103),
            record_link(&F::owning_feature_).since(103), record_transf(&F::alignment_transf_).since(129).not_copied(),
            record_transf(&F::reference_transf_).since(130).not_copied(),
            record_transf(&F::model_transf_).since(130).not_copied(), record_hook(nullptr, &F::derive_InverseTransfs));
    }
    // The record holds the placement transforms, not their inverses.
    void derive_InverseTransfs(int version);
};

bool is_flat_object(const ENTITY* e);
