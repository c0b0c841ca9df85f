#pragma once

#include "model/design/feature.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/math/spa_interval.h"

#include <string>
#include <vector>

class VERTEX;
class construction_entity;
class snap_point;

// The feature sketches, construction lines and punches are placed on. Two
// vertices of a flat anchor it (an origin and one that gives an axis
// direction), so it follows the flat through every regeneration. It owns
// the list of construction entities drawn on it (oldest to newest), the
// grid and snap settings, the transforms between sketch coordinates (the
// coordinates of the flats' bodies), its own plane frame and the model, and
// the snap points the tools snap to (attributes on the plane itself).
//
// Record after feature's: origin and axis-direction references (vertex,
// generation, side each); AxisType; newest and oldest construction entity;
// grid on, grid spacing X, Y; snap on, snap spacing X, Y; coordinate and
// placement transforms (117); FrontSide (120). Bit 3 of the state word
// says the plane is placed on the sheet face (is_PlacedOnSheetFace).
class sketch_plane : public feature {
    KERNEL_ENTITY_DECL(sketch_plane, feature)
public:
    sketch_plane() = default;
    sketch_plane(smpart* part, std::string name, const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis,
                 int axis_type);

    VERTEX_REFERENCE get_OriginReference() const;
    VERTEX_REFERENCE get_AxisDirectionReference() const;
    int get_AxisType() const { return axis_type_; }
    void set_AxisType(int type) { set_field(axis_type_, type); }

    // The construction entity list: newest and oldest.
    construction_entity* get_ConstructionEntity() const { return newest_; }
    construction_entity* get_FirstConstructionEntity() const { return oldest_; }
    void set_ConstructionEntity(construction_entity* e) { set_field(newest_, e); }
    void set_FirstConstructionEntity(construction_entity* e) { set_field(oldest_, e); }
    // Appends as the newest and sets the entity's plane; nothing for none.
    void add_ConstructionEntity(construction_entity* e);
    // Links directly after the anchor (on its newer side), or as the oldest
    // without one.
    void insert_ConstructionEntity(construction_entity* e, construction_entity* anchor);
    // Unlinks; the plane's ends move when the entity was one of them.
    void remove_ConstructionEntity(construction_entity* e);

    bool get_GridOn() const { return grid_on_; }
    double get_GridSpacingX() const { return grid_x_; }
    double get_GridSpacingY() const { return grid_y_; }
    bool get_SnapOn() const { return snap_on_; }
    double get_SnapSpacingX() const { return snap_x_; }
    double get_SnapSpacingY() const { return snap_y_; }
    void set_GridOn(bool on) { set_field(grid_on_, on); }
    void set_GridSpacingX(double spacing);
    void set_GridSpacingY(double spacing);
    void set_SnapOn(bool on) { set_field(snap_on_, on); }
    void set_SnapSpacingX(double spacing);
    void set_SnapSpacingY(double spacing);
    bool get_FrontSide() const { return front_side_; }
    void set_FrontSide(bool on) { set_field(front_side_, on); }
    // Whether a back-side plane over a flat's solid stands on the sheet's
    // face (state bit 3, set on every plane made). A plane read from a file
    // saved before has it clear and keeps the placement it was saved with,
    // one thickness beyond that face: its file's parts and what is measured
    // on the plane stay as they were.
    bool is_PlacedOnSheetFace() const { return get_StateBit3() != 0; }
    void set_PlacedOnSheetFace(bool on) { set_StateBit3(on); }
    bool get_ShowConstructionDimensions() const { return show_construction_dimensions_; }
    void set_ShowConstructionDimensions(bool on) { show_construction_dimensions_ = on; }
    bool get_SnapPointsActive() const { return snap_points_active_; }
    // Grid on, spacings, snap on, spacings and FrontSide of another plane.
    void copy_GridSettings(const sketch_plane& other);

    // Plane frame to sketch coordinates, and back.
    SPAtransf get_CoordinateTransform() const { return coordinate_; }
    SPAtransf get_InverseCoordinateTransform() const { return inverse_coordinate_; }
    void set_CoordinateTransform(SPAtransf t);
    // Plane frame to model, and back.
    SPAtransf get_PlacementTransform() const { return placement_; }
    SPAtransf get_InversePlacementTransform() const { return inverse_placement_; }
    void set_PlacementTransform(SPAtransf t);
    SPAtransf get_SketchToModelTransform() const { return inverse_coordinate_ * placement_; }
    SPAtransf get_ModelToSketchTransform() const { return inverse_placement_ * coordinate_; }
    SPAposition get_Origin() const;
    SPAunit_vector get_Normal() const;
    SPAvector get_ThicknessOffset() const;
    SPAvector get_ModelThicknessOffset() const;

    // Identity, then the frame of the two referenced vertices in sketch
    // coordinates; true (identity) when a reference is not set.
    bool rebuild_CoordinateTransform();
    // The frame of the two referenced vertices in the model. When a
    // referenced vertex cannot be found the last placement stays and the
    // answer is false: the plane's content must not jump to the origin.
    bool rebuild_PlacementTransform();

    // The box in the plane frame covered by the construction entities and
    // the flats on the plane, grown by every snapped position.
    void update_Extent();
    SPAbox get_Extent() const { return extent_; }
    // The extent taken back to an earlier one (an edit refused after its
    // snapping grew the plane).
    void set_Extent(const SPAbox& extent) { extent_ = extent; }
    // The extent scaled about its centre by the Designer's plane size.
    SPAbox get_ExtentBox() const;
    void grow_Extent(const SPAposition& in_plane_frame);

    // Snapping (sketch coordinates).
    void update_SnapPoints(int mask, feature* stop);
    void clear_SnapPoints();
    bool find_nearest_SnapPoint(const SPAposition& p, snap_point*& found, int mask) const;
    // held_ctrl: the Ctrl key is down, so snap points are passed over.
    bool snap_Position(const SPAposition& p, int flag, feature* editing, SPAposition& q, int& kind, snap_point*& found,
                       int mask, bool held_ctrl = false);
    SPAposition snap_to_Grid(double x, double y, double z) const;
    // The snap points on the plane, in attribute order.
    std::vector<snap_point*> get_SnapPoints() const;
    // Hangs a new snap point of the snapping set on the plane, after the
    // last one made, in constant time.
    void adopt_SnapPoint(snap_point* s);
    // The positions of the snapping set are taken when the set is built and
    // read by every snap until the set or the model changes; each change
    // (a regeneration stage, a construction entity added or removed, a snap
    // point leaving the plane) forgets them.
    void forget_SnapPositions();

    // The construction entities, oldest first (a loop is walked once).
    std::vector<construction_entity*> get_ConstructionEntities() const;

    regen_status regenerate_placement() override;
    regen_status regenerate_flat() override;
    regen_status regenerate_alignment() override;
    regen_status regenerate_begin() override;
    regen_status regenerate_end() override;
    void update_display() override;
    bool set_ShowDisplayObjects(bool on) override;
    bool set_Hidden(bool on) override;
    bool set_Invalid(bool on) override;
    bool set_Suppressed(bool on) override;
    void erase() override;
    // Undo and redo of the plane's creation hide and show its display objects.
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    // Makes the plane the one being worked on: every part's display objects
    // are switched off and the plane's own shown. False when the feature
    // refuses (a suppressed plane).
    bool edit(int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    // "Flip sketch plane" while the display objects are shown, "Activate
    // Sketch Plane"; the feature's items when the plane is the feature the
    // tool manager picked.
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    // "Flip sketch plane" (the other sheet face, one undo step, the part
    // regenerated), "Show All" (the plane and its construction entities
    // un-hidden) and "Activate Sketch Plane"; other commands go to the
    // feature when the plane is the picked one.
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    // Also "Add Horizontal Line" and "Add Vertical Line", which need where
    // the menu was opened.
    bool on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command) override;
    // An infinite horizontal (or vertical) line through the snap point
    // nearest to the position (sketch coordinates), as one undo step; null,
    // and nothing made, when the plane offers no snap point.
    construction_entity* add_AxisParallelLine(const SPAposition& near, bool vertical);
    // Puts the plane on the other sheet face as one undo step and
    // regenerates the part.
    void flip_Side();
    bool get_BooleanParameter(ParameterId id) const override;
    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    void collect_following_dependents(ENTITY_LIST& list) override;
    void collect_if_references(ENTITY_LIST& list, int flag) override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    void collect_preceding_dependents(ENTITY_LIST& list) override;
    bool is_in_list(const ENTITY_LIST& list) const override;
    ENTITY* get_SketchPlane() override { return this; }
    std::string find_ListFault(const ENTITY*& at) const override;
    void collect_References(ENTITY_LIST& list) const;

private:
    regen_status walk_stage(regen_status (entity_qvl::*stage)());
    void remember_SnapPositions();

    struct kept_snap_position {
        snap_point* point;
        int kind;
        bool has_position;
        SPAposition position;
    };

    VERTEX* origin_vertex_ = nullptr;
    int origin_generation_ = 0;
    int origin_side_ = 0;
    VERTEX* axis_vertex_ = nullptr;
    int axis_generation_ = 0;
    int axis_side_ = 0;
    int axis_type_ = 0;
    construction_entity* newest_ = nullptr;
    construction_entity* oldest_ = nullptr;
    bool grid_on_ = true;
    double grid_x_ = 5.0;
    double grid_y_ = 5.0;
    bool snap_on_ = true;
    double snap_x_ = 1.0;
    double snap_y_ = 1.0;
    SPAtransf coordinate_;
    SPAtransf inverse_coordinate_;
    SPAtransf placement_;
    SPAtransf inverse_placement_;
    bool front_side_ = true;
    // Not saved.
    SPAbox extent_{SPAinterval(-10.0, 100.0), SPAinterval(-10.0, 100.0), SPAinterval(0.0, 0.0)};
    bool snap_points_active_ = false;
    bool show_construction_dimensions_ = true;
    snap_point* snap_tail_ = nullptr;
    std::vector<kept_snap_position> snap_positions_;
    bool snap_positions_kept_ = false;

    static auto own_links()
    {
        using P = sketch_plane;
        return link_table<P>(kernel_link(&P::origin_vertex_, "get_OriginReference"),
                             kernel_link(&P::axis_vertex_, "get_AxisDirectionReference"),
                             model_link(&P::newest_, "get_ConstructionEntity"),
                             model_link(&P::oldest_, "get_FirstConstructionEntity"));
    }
    static auto own_fields()
    {
        using P = sketch_plane;
        return model_record<P>(
            record_link(&P::origin_vertex_), record_int(&P::origin_generation_), record_int(&P::origin_side_),
            record_link(&P::axis_vertex_), record_int(&P::axis_generation_), record_int(&P::axis_side_),
            record_int(&P::axis_type_, "AxisType"), record_link(&P::newest_), record_link(&P::oldest_),
            record_flag(&P::grid_on_, "GridOn"), record_real(&P::grid_x_, "GridSpacingX").set_by(&P::set_GridSpacingX),
            record_real(&P::grid_y_, "GridSpacingY").set_by(&P::set_GridSpacingY), record_flag(&P::snap_on_, "SnapOn"),
            record_real(&P::snap_x_, "SnapSpacingX").set_by(&P::set_SnapSpacingX),
            record_real(&P::snap_y_, "SnapSpacingY").set_by(&P::set_SnapSpacingY),
            record_transf(&P::coordinate_).since(117).set_by(&P::set_CoordinateTransform),
            record_transf(&P::placement_).since(117).set_by(&P::set_PlacementTransform),
            record_flag(&P::front_side_, "FrontSide").since(120));
    }
};

bool is_sketch_plane(const ENTITY* e);

// The sketch plane parameter that chooses the sheet face.
inline constexpr ParameterId sketch_plane_front_side_parameter = static_cast<ParameterId>(57);
