#pragma once

#include "features/feature_dimension_rows.h"
#include "features/feature_menu_items.h"
#include "features/relief_profile.h"
#include "model/design/feature.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_transf.h"

#include <array>
#include <optional>
#include <string>

class flat_object;
class flange_bend_feature;

// The error of a cut refused because a bottom corner of the new flange
// falls into an earlier relief; the error's detail says so in the user's
// words, naming that relief's flange.
inline constexpr err_mess_type relief_corner_in_relief = 400;

// The cut beside a flange: it removes the material under the bend between
// the flange's ends down to a depth that follows the bend, with a slot of
// width "Gap" at each end that reaches "Extra Depth" deeper (straight or
// half-round ends). The feature owns one cutting flat, the relief object,
// whose outline is the profile (relief_profile.h); a flange bend made on
// the relief's bottom follows it directly in the part's list.
//
// Record after feature's: relief object (pointer); shape, align, dimension
// mode; distance 1, distance 2, width, depth, gap, extra depth; from 133
// start flush, end flush, end neighbour, start neighbour.
class relief_feature : public feature {
    KERNEL_ENTITY_DECL(relief_feature, feature)
public:
    relief_feature() = default;
    relief_feature(smpart* part, std::string name);

    flat_object* get_ReliefObject() const { return object_; }
    relief_profile::Sizes get_Sizes() const;
    double get_Depth() const { return depth_; }
    int get_Align() const { return align_; }
    int get_DimensionMode() const { return mode_; }
    bool get_StartFlush() const { return start_flush_; }
    bool get_EndFlush() const { return end_flush_; }
    flange_bend_feature* get_StartNeighbour() const { return start_neighbour_; }
    flange_bend_feature* get_EndNeighbour() const { return end_neighbour_; }
    // How much of a neighbouring flange's plate edge, leaving the start
    // (end) corner along `along_neighbour`, the cut takes away
    // (relief_profile::taken_along), the cut computed afresh from the sizes
    // and the plate as it stands: what decides whether a neighbouring
    // flange bend ending there is linked (the bend's extent itself is read
    // from the plate, plate_picture.h); 0 where the corner is left whole or
    // the edge leans away from the cut.
    double get_CornerTake(bool at_start, const SPAvector& along_neighbour) const;
    // The cut as the plate and the sizes stand now (fitted into `sizes`),
    // for a reader placed before this relief in the pass: an end a later
    // cut has yet to make keeps where it last stood.
    relief_profile::Profile current_Cut(relief_profile::Sizes& sizes) const;
    // Links the earlier flange bend that ends at a corner as the neighbour
    // there (each pointing back) when the cut takes some of its edge, and
    // lets a linked one go when the cut no longer does; a bend whose edge
    // the cut leaves whole keeps it all. True when a link changed.
    bool link_CornerNeighbours();
    // Refused (the flag answered, nothing changed) while a side is flush.
    int set_DimensionMode(int mode);

    // Makes the relief object on the flat's edge start -> end and hands out
    // the references of the bottom corners the flange bend is made on. All
    // in one transaction: false leaves the model as it was.
    outcome create_ReliefObject(flat_object* flat, ENTITY* plane, const VERTEX_REFERENCE& start,
                                const VERTEX_REFERENCE& end, VERTEX_REFERENCE& bend_a, VERTEX_REFERENCE& bend_b);
    // The references of the bottom corners Q5 and Q4 on the carrying flat.
    bool get_BendLineReferences(VERTEX_REFERENCE& a, VERTEX_REFERENCE& b) const;
    // The profile points as last computed, in the flat's frame, and their
    // model-space copies (through the transform of the body that carries
    // the cut's solid).
    const std::array<SPAposition, 10>& get_ProfilePoints() const { return q_; }
    // The profile the sizes would give on the relief's edge as it stands
    // (its flush ends along their side edges, its depth after the bend that
    // follows), fitted as a regeneration fits them; nothing is stored.
    relief_profile::Profile profile_for(relief_profile::Sizes& sizes, bool creation_pass = false) const;
    const std::array<SPAposition, 10>& get_ModelProfilePoints() const { return model_q_; }
    const SPAtransf& get_ModelTransf() const { return model_transf_; }
    // When only one of the relief object's references still finds its
    // vertex, the edge there that runs along the relief's edge gives both
    // again (ordered along the edge as before). True when both find their
    // vertices afterwards; false (references unchanged) otherwise.
    bool repair_References();
    // The plate the cut is made in: the flat that carries the origin vertex,
    // or, when that flat is itself a cut (no solid of its own), the earlier
    // feature's flat that makes a solid and holds the vertex at P1. None
    // without a relief object or when no such plate is found.
    const flat_object* find_Plate() const;
    // The twelve dimension display objects (distance 1, distance 2, width,
    // gap, depth, extra depth in the flat-pattern and the 3D views), as the
    // last update_display placed them.
    const FeatureDimensionRows& get_DimensionRows() const { return dimension_rows_; }
    // Where a dimension's own Hide reaches the feature.
    void hide_Dimension(int view_type, ParameterId parameter)
    {
        dimension_rows_.set_hidden(view_type, parameter, true);
    }

    regen_status regenerate_placement() override;
    regen_status regenerate_flat() override;
    regen_status regenerate_solid() override;
    regen_status regenerate_alignment() override;
    regen_status regenerate_begin() override;
    regen_status regenerate_end() override;
    bool set_ShowDisplayObjects(bool on) override;
    // While the display objects are shown: the profile computed again and
    // the dimensions of the current mode placed in both views.
    void update_display() override;
    bool set_Invalid(bool on) override;
    bool set_Suppressed(bool on) override;
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    // The "Align" and "Dimension" popups with the current choices checked,
    // the "Feature" popup, then the relief object's own items.
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    qvl_cursor get_Cursor() override;
    // Shows the feature in its panel (through the panels seam) unless it is
    // suppressed; true when the feature may be edited.
    bool edit(int flag) override;
    bool on_display_object_select(IVMInputPosition* position, IVMDisplayObject* object) override;
    // A dimension dragged: the part follows.
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;
    // The text a dimension display object of the parameter shows; false
    // for a parameter without one.
    static bool get_DimensionText(ParameterId parameter, std::string& text);
    // What the feature's context menu offers, the current choices checked.
    std::vector<FeatureMenuItem> get_MenuItems() const;
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    bool needs_FullRegeneration() override { return true; }
    // The flange bend right after the relief, with an angle or inner radius
    // other than the cut was last made with: they shape the cut and, for
    // the "Outside" align, its set-back.
    bool is_reshaped_by(const feature* changed) const override;
    void get_Objects(ENTITY_LIST& list) override;
    ENTITY* get_SketchPlane() override;

    static constexpr int cmd_align_inside = 32984;
    static constexpr int cmd_align_outside = 32985;
    static constexpr int cmd_align_distance = 32986;
    static constexpr int cmd_two_distances = 32987;
    static constexpr int cmd_width = 32988;
    static constexpr int cmd_distance_and_width = 32989;
    static constexpr int cmd_width_and_distance = 32990;
    static constexpr int cmd_show_all = 33013;

private:
    // P1 and P2 from the relief object's references and the model
    // transform of the plate the cut is made in; false when either
    // reference is not valid.
    bool update_EdgePositions();
    void update_ModelPoints();
    // P1 and P2 as the references find them now, else as last computed.
    void current_Ends(SPAposition& p1, SPAposition& p2) const;
    // The profile for the ends and sizes given (fitted into `sizes`), with
    // the following bend it was computed for.
    relief_profile::Profile fresh_Profile(const SPAposition& p1, const SPAposition& p2, relief_profile::Sizes& sizes,
                                          bool creation_pass,
                                          std::optional<relief_profile::FollowingBend>& bend) const;
    void compute_Profile(bool creation_pass);
    void store_Sizes(const relief_profile::Sizes& sizes);
    // Sets the align or the mode as one undoable step; nothing is recorded
    // when the value does not change (a flush side refuses a mode).
    bool change_Integer(int parameter, int value);
    void link_Neighbours(bool on);
    // Raises relief_corner_in_relief, naming the relief's flange, when a
    // bottom corner (Q5, Q4) lies in what an earlier relief on the same
    // plate cuts out; returns otherwise.
    void refuse_CornerInRelief() const;

    flat_object* object_ = nullptr;
    int shape_ = 1;
    int align_ = relief_profile::inside;
    int mode_ = relief_profile::distance_and_width;
    double distance1_ = 10.0;
    double distance2_ = 10.0;
    double width_ = 10.0;
    double gap_ = 2.0;
    double depth_ = 5.0;
    double extra_depth_ = 2.0;
    bool start_flush_ = false;
    bool end_flush_ = false;
    // The bend's angle and inner radius the cut was last made with; not
    // saved (none yet: a change of the bend rebuilds the cut).
    std::optional<relief_profile::FollowingBend> bend_read_;
    flange_bend_feature* end_neighbour_ = nullptr;
    flange_bend_feature* start_neighbour_ = nullptr;

    // Computed; not saved.
    SPAposition p1_, p2_;
    std::array<SPAposition, 10> q_{};
    SPAvector across_{0.0, -1.0, 0.0};
    std::array<SPAposition, 10> model_q_{};
    SPAtransf model_transf_;
    FeatureDimensionRows dimension_rows_{{relief_profile::distance1_id, relief_profile::distance2_id,
                                          relief_profile::width_id, relief_profile::gap_id, relief_profile::depth_id,
                                          relief_profile::extra_depth_id}};

    static auto own_links();
    static auto own_fields();
    void restore_Checks(int version);
    void copy_fields(const relief_feature& from);
};

bool is_relief_feature(const ENTITY* e);

// Why a flange whose bend would stand on the plate's edge between the
// corners `a` and `b` cannot be made: a corner falls into what a relief on
// `plate`, at `last` or before it in the part's list, cuts out, and the
// plate has no edge there. Names that relief's flange; empty when neither
// corner falls into one.
std::string corner_in_relief_refusal(const feature* last, const flat_object* plate, const SPAposition& a,
                                     const SPAposition& b);
