#pragma once

#include "model/design/feature.h"
#include "model/operations/sketch_profile_checks.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_transf.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_outline.h"
#include "sketch/sketch_outline_gate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <vector>

class EDGE;
class VERTEX;
class flat_object;
class snap_point;
class event_qvl;
class sketch_vertex_dimensions;

// Fixes the slots read from a file; a slot that leads past the records or
// to another kind refuses the file, naming the sketch's record.
void fix_sketch_dimension_slots(ENTITY* const array[], std::vector<sketch_vertex_dimensions*>& links);

// The vertex-dimension slots of a sketch: one per vertex, by index, so a
// slot that leads nowhere stays as a null and the indices keep their
// meaning (the model links' list rule would close the gap).
struct sketch_slot_link_rule {
    static void scan(ENTITY_LIST& list, const ENTITY* target) { scan_model_link(list, target); }
    template <class T>
    static T* copy(const ENTITY_LIST& list, T* source)
    {
        return copy_model_link(list, source);
    }
    template <class T>
    static T* fix(ENTITY* const array[], T* encoded)
    {
        return fix_model_link(array, encoded);
    }
    template <class T>
    static void fix_list(ENTITY* const array[], std::vector<T*>& links)
    {
        fix_sketch_dimension_slots(array, links);
    }
};

// Keys held while a handle is dragged: Ctrl rounds an arc's radius (and
// turns a near half circle into one), Shift makes the arc tangent to its
// neighbours. The display objects pass what the views report.
struct SketchDragKeys {
    bool control = false;
    bool shift = false;
};

// A closed profile of straight and circular segments on a sketch plane,
// carried by a flat object whose outline (Body 1D) is the profile's wire.
// Vertex i starts segment i, which ends at vertex (i + 1) mod n; a segment
// with radius 0 is straight. Positions are sketch coordinates (the plane
// of the flat's bodies) unless a name says otherwise. The profile arrays
// are values of the entity: they grow with the vertex count, and a backup
// copy owns its own.
//
// Handle ids name the profile's points: i vertex i, ~i the mid point of
// segment i, 1000 + i the centre of segment i; they are also the ids of the
// position parameters.
//
// Record after feature's: flat object; from model version 137 the vertex
// count, the owned flag of the vertex dimensions and one dimension per
// vertex; from 138 the origin snap point.
class sketch_feature : public feature, public SketchProfileSource {
    KERNEL_ENTITY_DECL(sketch_feature, feature)
public:
    static constexpr int centre_handle_base = 1000;
    static constexpr ParameterId origin_snap_point_parameter = 123;
    // Room made by reset_Vertices for a profile being drawn.
    static constexpr int initial_capacity = 100;
    // Radii at or below this become it when they come through the radius
    // operations.
    static constexpr double minimum_radius = 0.01;
    // Counts a record may state: a larger one is taken for damage.
    static constexpr int largest_restored_count = 1000000;

    sketch_feature() = default;
    sketch_feature(smpart* part, std::string name);

    // ---- profile data ---------------------------------------------------
    flat_object* get_FlatObject() const override { return flat_; }
    // Null frees the runtime arrays and empties the profile.
    void set_FlatObject(flat_object* flat);
    int get_VertexCount() const override { return count_; }
    // The count only; the arrays grow to hold it.
    void set_VertexCount(int n);
    bool reset_Vertices();
    bool has_ProfileArrays() const { return arrays_exist_; }

    // Vertex -1 is the origin of the flat's sketch plane; other indices
    // outside the profile give the zero position.
    SPAposition get_VertexPosition(int vertex) const override;
    SPAposition get_ReferenceVertexPosition(int vertex) const;
    SPAposition get_Vertex3DPosition(int vertex) const;
    bool move_Vertex(int vertex, const SPAposition& in_reference_frame, bool snap = false,
                     bool reject_duplicates = false, bool update_snap_points = false, int snap_mask = 0xffff);
    double get_Radius(int segment) const override;
    SPAposition get_ArcCenter(int segment) const override;
    SPAposition get_MidPoint(int segment) const override;
    SPAposition get_ArcCenter3D(int segment) const;
    SPAposition get_MidPoint3D(int segment) const;
    bool get_SegmentPoints(int segment, SPAposition& start, SPAposition& mid, SPAposition& end) const;
    // The arc's stored centre, the way it turns about z (from its middle,
    // or from its centre where the middle lies too near the chord to tell)
    // and its radius about that centre; false where neither tells the way.
    bool compute_SegmentCircle(int segment, SPAposition& centre, SPAunit_vector& normal, double& radius) const;
    void store_ArcCenter(int segment, const SPAposition& p);
    void store_MidPoint(int segment, const SPAposition& p);
    void store_Radius(int segment, double r);
    // Centre and mid point in the flat's reference frame.
    bool set_SegmentArc(int segment, const SPAposition& centre, const SPAposition& mid, double radius);
    VERTEX* get_VertexEntity(int vertex) const;
    EDGE* get_Edge(int segment) const;
    int find_NearestVertex(SPAposition& position) const;
    // Where vertex dimensions measure from; true when an origin snap point
    // gives it.
    bool get_ReferencePosition(SPAposition& position) const;
    snap_point* get_OriginSnapPoint() const { return origin_snap_; }
    void set_CurrentPoint(int handle) { current_point_ = handle; }
    int get_CurrentPoint() const { return current_point_; }
    int get_LastMovedVertex() const { return last_moved_vertex_; }

    // The profile drawn as a polyline: one point per straight segment, 24
    // per arc (sketch coordinates and model coordinates).
    void allocate_DisplayPoints(int n);
    void fill_DisplayPoints();
    const std::vector<SPAposition>& get_DisplayPoints() const { return display_sketch_; }
    const std::vector<SPAposition>& get_DisplayPoints3D() const { return display_model_; }

    // ---- the outline whole (sketch_outline_state.cpp) ------------------
    // Every stored number of the outline as it stands (sketch_outline.h).
    SketchOutline get_Outline() const;
    // Puts an outline taken by get_Outline back exactly, number for number,
    // over a body of its topology (undo and redo have relinked the body
    // first): nothing is fitted, snapped or judged. False, nothing changed,
    // where the body's corners or sides do not match it.
    bool set_Outline(const SketchOutline& outline);

    // ---- vertex dimensions ----------------------------------------------
    void create_VertexDimensions(int n);
    bool owns_VertexDimensions() const { return dimensions_owned_; }
    sketch_vertex_dimensions* get_VertexDimensions(int vertex) const;
    int get_VertexDimensionsCount() const { return static_cast<int>(dimensions_.size()); }
    void append_VertexDimensions();
    void insert_VertexDimensions(int vertex, sketch_vertex_dimensions* dimensions);
    void remove_VertexDimensions(sketch_vertex_dimensions* dimensions);
    // One step of a reversal (sketch_profile_reversal.cpp): vertices a and
    // b exchange places, their dimensions going with them (mode, relative
    // flag, reference vertex, distances); without relative_allowed vertex 1
    // is measured from the measure origin afterwards. The reference
    // vertices keep the numbers they have: a reversal renames them all for
    // its new order before its first step.
    void swap_VertexDimensions(int a, int b, bool relative_allowed);
    void update_VertexDimensions();
    void update_VertexDimension(int vertex);
    void select_VertexDimension(int vertex);
    void deselect_VertexDimensions();
    sketch_vertex_dimensions* get_SelectedVertexDimensions() const;
    int get_SelectedVertexIndex() const;
    std::optional<SPAposition> get_DimensionedPosition(int vertex) const override;
    bool has_SnapPoint(int vertex) const override;
    bool is_VertexAttached(int vertex) const { return has_SnapPoint(vertex); }

    // ---- wire and body ----------------------------------------------------
    // Builds the flat's outline from the profile and regenerates the part.
    // Refused (outcome not ok, profile and outline as they were) for fewer
    // than 3 vertices, a failed edge, a refused outline or a regeneration
    // that fails.
    outcome rebuild_Wire(bool operation, bool snap = false, bool reject_duplicates = false,
                         bool update_snap_points = false, int snap_mask = 0xffff);
    bool read_from_Body();
    bool apply_to_Body();
    // Writes the profile to the outline and regenerates what the change
    // reaches. A wire made anew (rebuild_Wire) on the part's last feature
    // reaches only the sketch itself: nothing made before it can refer to
    // edges that did not exist, so the part's dependents are not searched.
    // What the regeneration met (its messages, told or not) goes to met.
    bool commit_Edit(bool new_wire = false, std::vector<std::string>* met = nullptr);
    // Set by the part's regeneration, for its length, on the sketches drawn
    // on the sketch plane a change starts from and on a sketch right after a
    // feature that asked for another pass; also while a vertex dimension is
    // dragged. While it is set the placement stage brings a projected edge
    // that gives the origin up to date and follows the origin: the vertex
    // dimensions are solved again where follow_OriginReference answers so,
    // else read again; a sketch on a flange bend has its profile checked
    // there. Not saved: the record has no place for it; an in-memory copy
    // carries it.
    void set_FollowOrigin(bool on) { follow_origin_ = on; }
    bool get_FollowOrigin() const { return follow_origin_; }
    // Whether the vertex dimensions are solved again from a moved origin
    // (sketch_origin_following.cpp): always without an origin snap point or
    // off a flange bend; on a flange bend the profile keeps its place in the
    // flat's frame, and is solved again only when, with the bend not at 180
    // degrees and its first side straight on the bend line, it no longer
    // fits the bend (it crosses itself) yet stays on the flange's side.
    bool follow_OriginReference() const;
    // Why a sketch with an origin snap point on a flange bend cannot follow
    // its origin (the bend at 180 degrees, or the profile judged leaving the
    // flange's side, crossing itself or leaving the bend line), naming the
    // sketch and the bend; none when it can, or when it is not on a flange
    // bend. The profile judged is the one that will stand: as stored where
    // follow_OriginReference keeps it in its place (on a flange bend the
    // flat's frame carries it), as solved again otherwise.
    std::optional<std::string> origin_following_refusal(ProfilePositions judged = ProfilePositions::dimensioned) const;
    // The sketch has an origin snap point and stands on a flange bend turned
    // to 180 degrees: refused even before anything asks it to follow, so
    // that the user hears the sketch's reason rather than a failure of what
    // the flat bend leaves unplaceable.
    bool is_on_flange_bend_turned_flat() const;
    // Marked to follow its origin while it has an origin snap point on a
    // flange bend: its dimensions keep the reading taken against where the
    // origin was until its next placement stage checks the profile they
    // give from where the origin is now, so that a profile carried across
    // the bend line is refused instead of quietly measured again.
    bool is_following_on_flange_bend() const;
    // The placement stage's part in following a moved origin, once the
    // profile is read from the outline: while follow origin is set, the
    // vertex dimensions are solved again where follow_OriginReference
    // answers so and read again in every case. The refusal, when the sketch
    // cannot follow: on a flange bend what origin_following_refusal says of
    // the profile as it stays or as it was solved again; off a bend an
    // outline that the solve leaves crossing itself. A bend turned flat is
    // refused whether or not the sketch follows; an undo or redo puts back
    // a profile on a bend that was taken once, which keeps its place.
    std::optional<std::string> follow_Origin();
    // A projected edge that gives the origin snap point is brought up to
    // date before the sketch measures from it.
    void regenerate_OriginSource();
    bool is_on_part_base_plane() const;
    bool is_WireValid() const { return wire_valid_; }

    // ---- editing (sketch_profile_editing.cpp) ---------------------------
    // The index wraps around the profile (negative ones too); false with
    // no vertices, for a duplicate position when refused, and when the
    // move makes three neighbouring vertices collinear (the position is
    // stored all the same).
    bool set_VertexPosition(int vertex, const SPAposition& p, bool snap = false, bool reject_duplicates = false,
                            bool update_snap_points = false, int snap_mask = 0xffff);
    bool drag_Vertex(int vertex, const SPAposition& p, bool snap, bool update_snap_points,
                     bool marks_only_when_attached, SketchDragKeys keys = {});
    // Sets the vertex at p as set_VertexPosition does (snapped, and bound to
    // the snap point it lands on, each on request), and an arc beside it
    // follows its ends (follow_arc_ends): the same radius, turning the same
    // way, the short or the long way round as before, so that placing the
    // vertex back gives the arc back. False, with the profile and its
    // bindings as they were, where an arc cannot reach the new position (its
    // chord would outgrow its diameter).
    bool place_Vertex(int vertex, const SPAposition& p, bool snap = false, bool update_snap_points = false);
    // Position parameter ids from this base on (the base plus the vertex
    // index) place the vertex as place_Vertex does and push the profile into
    // the outline. A tool that sets a corner exactly records its move under
    // this id, so that undo and redo place the corner back the same way with
    // its arcs: a vertex id replays a drag, which slides a corner along its
    // arc's circle from wherever the edit left that arc.
    static constexpr ParameterId placed_vertex_base = 100000000;
    static constexpr ParameterId placed_vertex_parameter(int vertex) { return placed_vertex_base + vertex; }

    // ---- several points moved at once (sketch_profile_moves.cpp) --------
    // Moves the given vertices by shift together. An arc between two of
    // them goes along whole (its centre and middle shifted with its ends);
    // an arc from one of them to a vertex that stays follows its ends
    // (follow_arc_ends), and a straight side takes its new middle. False,
    // with the profile as it was, where such an arc cannot reach (its chord
    // would outgrow its diameter) and where the profile would cross itself
    // or run the other way round (keeps_OnePlate). Nothing is snapped,
    // bound or recorded.
    bool shift_Vertices(const std::vector<int>& vertices, const SPAvector& shift);
    // Position parameter ids from these bases on (the base plus the vertex
    // or segment index) store one point of the profile as given, and nothing
    // else with it: a vertex (a straight side beside it takes its new
    // middle), an arc's centre, an arc's middle; the profile is then pushed
    // into the outline. Files saved before outlines were recorded whole
    // (sketch_outline_event.h) hold such changes in their undo history.
    static constexpr ParameterId stored_vertex_base = 200000000;
    static constexpr ParameterId stored_centre_base = 300000000;
    static constexpr ParameterId stored_middle_base = 400000000;
    static constexpr ParameterId stored_vertex_parameter(int vertex) { return stored_vertex_base + vertex; }
    static constexpr ParameterId stored_centre_parameter(int segment) { return stored_centre_base + segment; }
    static constexpr ParameterId stored_middle_parameter(int segment) { return stored_middle_base + segment; }
    // relink false: the arrays only, as a trial that a judgement may take
    // back (a straight side that becomes an arc, or an arc that becomes
    // straight, keeps its edge).
    bool move_MidPoint(int segment, const SPAposition& p, SketchDragKeys keys = {}, bool relink = true);
    // Moves an arc rigidly with its centre: snap snaps the centre to the
    // sketch plane; update_snap_points binds the snap point it landed on
    // (or none) to the arc's edge, which then follows that point.
    bool move_ArcCenter(int segment, const SPAposition& centre, bool snap = false, bool update_snap_points = false);
    // move_ArcCenter of the segment whose edge this is (false for an edge
    // that is not one of the sketch's).
    bool move_ArcCenter_of_Edge(const EDGE* edge, const SPAposition& centre, bool snap, bool update_snap_points);
    // relink as for move_MidPoint.
    bool set_Radius(int segment, double radius, bool lock_centre, bool relink = true);
    bool convert_to_Line(int segment);
    bool convert_to_Arc(int segment, double radius);
    // Whether the vertex may go to p: the sides that move with it cross no
    // other side, and the corners keep turning the way they turn now.
    bool is_valid_VertexMove(int vertex, const SPAposition& p) const;
    // Whether the profile runs counterclockwise round what it encloses: by
    // its corners where every side is straight; with arcs by the area it
    // encloses (signed_double_area), as an arc the long way round can turn
    // a profile the other way from its corners (a disc with a notch).
    bool runs_Counterclockwise() const;
    // While a profile is drawn: whether the side that ends at vertex (the
    // closing side from the last placed vertex, before the rubber band, to
    // vertex 0 when closing) may be added. Refused when it has no length,
    // runs parallel to the side before it, or touches an earlier side that
    // shares no vertex with it.
    bool check_NewSegment(int vertex, bool closing) const;
    bool solve_VertexDimensions(int depth, bool attached_only);
    // Split segment i (the new vertex is i + 1, at p when set_position)
    // or take vertex i out; each refusal says so in a message box.
    bool insert_Vertex(int segment, bool set_position, const SPAposition& p);
    // Whether segment i may be split, asked without a message: not where a
    // bend or relief stands on the whole straight side, projected edges
    // follow it, or both its ends carry constraint marks. A tool judges its
    // change by it before it starts one.
    bool accepts_Vertex(int segment);
    bool remove_Vertex(int vertex);
    // The profile read again after the outline's topology changed
    // (also by undo and redo).
    // The vertex of the outline moved by something the outline carries (a
    // snap point it follows): the profile takes its position, a straight
    // side on either hand its new middle, an arc side the centre and middle
    // it followed its ends to.
    void follow_OutlineVertex(const VERTEX* vertex);
    void resync_after_Removal();
    void resync_after_Insertion();
    bool refresh_Segments();
    // Moves the whole profile by shift, its arcs whole with it; then each
    // vertex snapped on the plane to the snap points of what comes before
    // the sketch (or its grid), an arc beside a vertex the snap moved
    // following its ends as with place_Vertex; a snap that would make the
    // profile cross itself or turn it the other way round is not taken, the
    // vertex staying where the shift took it. Vertex 0, and vertex 1 unless
    // keep_second_vertex, is bound to the snap point it lands on, or lets go
    // of the one it had; the other vertices keep their bindings. Every point
    // moved is recorded (record_ProfileChanges, to_recorded as there). The
    // edit is committed: false when the part refuses it.
    bool translate_Vertices(const SPAvector& shift, bool keep_second_vertex,
                            const SPAtransf& to_recorded = SPAtransf());
    // A clockwise profile turned counterclockwise (sketch_profile_reversal.cpp).
    // keep_first: the order becomes 0, n - 1, ..., 1. keep_first_segment:
    // it becomes 1, 0, n - 1, ..., 2, so the first side stays a side; vertex
    // 1 is then measured from the measure origin. Every vertex stands where
    // it stood, and its dimensions measure from the point they measured
    // from, the arcs follow their sides.
    void reverse_Vertices_keep_first();
    void reverse_Vertices_keep_first_segment();
    // A drag of a handle or a vertex dimension (sketch_outline_drag.cpp):
    // begun at the press, it takes the outline as it stands; finished when
    // the handle is let go, it replaces what the handle recorded of its
    // value by the outline before and after, judged whole and committed
    // with the part's regeneration, or puts the outline back exactly as it
    // was at the press where the judgement, the handle or the regeneration
    // refused the drag. True when the drag's change stands.
    // `what` names the drag for a refusal ("Moving corner 3"); the caller
    // tells the refusal (a failed regeneration has told it already).
    void begin_OutlineDrag();
    bool has_OutlineDrag() const { return outline_at_press_ != nullptr; }
    // handle_decides: the drag stands only where its handle recorded the
    // value it took (a handle refuses its last step by recording nothing);
    // false for values typed in the panel, which record nothing themselves.
    OutlineChangeResult finish_OutlineDrag(const std::string& what, bool handle_decides = true);
    // The outline put back as it was when the drag began, every number, and
    // the drag ended without a step (values typed but not applied).
    void cancel_OutlineDrag();
    // The outline as `before` and no step left of the drag whose group
    // `marker` opened (none: nothing was recorded).
    void put_back_Outline(const SketchOutline& before, event_qvl* marker);
    // Corner `vertex` set to the two values of its dimensions' measure mode
    // typed together (X and Y, X and angle, Y and angle, length and angle;
    // angles in degrees), as a judged step: the corner placed exactly there
    // (place_Vertex: an arc beside it follows its ends), the corners
    // measured from it carried along. None when the step stands; else why
    // not, in words, and the outline as it was.
    std::optional<std::string> place_TypedCorner(int vertex, double first, double second);
    // The keys the next position parameter changes are made with.
    void set_DragKeys(SketchDragKeys keys) { drag_keys_ = keys; }

    // ---- handles, menu and display (sketch_feature_display.cpp,
    // sketch_feature_menu.cpp) -----------------------------------------
    static constexpr int insert_vertex_command = 33021;
    static constexpr int remove_vertex_command = 33022;
    static constexpr int show_all_command = 33013;

    // Each group of display objects lets go of any earlier one first; the
    // free calls do nothing for a group that does not exist.
    void create_Handles(int n);
    void create_SegmentDimensions(int n);
    void free_Handles();
    void free_SegmentDimensions();
    void free_DisplayPolyline();
    bool has_Handles() const { return handles_exist_; }
    // The handles and radius dimensions made again for the corners the
    // sketch has (after a change was rolled back: the views may hold those
    // of the corners it had made).
    void refresh_Handles();
    bool has_SegmentDimensions() const { return segment_dimensions_exist_; }
    // Where handle pair and radius dimension pair i stand now (sketch and
    // model coordinates), as update_display hands them to the views.
    std::vector<sketch_handle_placement> get_HandlePlacements() const;
    sketch_radius_dimension get_RadiusDimension(int segment) const;
    // The hover text of a handle by its id (true for vertex handles only:
    // a centre's radius text comes with false), and a vertex's label.
    bool get_HandleText(int id, std::string& text) const;
    bool get_VertexLabel(int vertex, SPAposition& position, std::string& text) const;
    // The Edit Radius dialog of an arc side and the two ways it changes the
    // side (each one undo group). Values at or below the smallest radius
    // become it; false when the side refuses the radius.
    bool open_EditRadius(int segment);
    // The context menu's "Insert Vertex" and "Remove Vertex", each one step
    // of the outline gate (sketch_outline_gate.h); the caller tells a
    // refusal that the edit did not tell itself.
    OutlineChangeResult insert_Corner(int segment);
    OutlineChangeResult remove_Corner(int vertex);
    bool apply_EditRadius(int segment, double value, bool move_centre);
    bool convert_EditRadiusToLine(int segment);
    int get_MenuHandle() const { return menu_handle_; }

    void update_display() override;
    bool set_ShowDisplayObjects(bool on) override;
    qvl_cursor get_Cursor() override;
    bool edit(int flag) override;
    bool on_display_object_select(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_display_object_activate(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;

    // ---- entity interface -------------------------------------------------
    regen_status regenerate_placement() override;
    regen_status regenerate_flat() override;
    regen_status regenerate_solid() override;
    regen_status regenerate_alignment() override;
    regen_status regenerate_begin() override;
    regen_status regenerate_end() override;
    bool set_Invalid(bool on) override;
    bool set_Suppressed(bool on) override;
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    void get_Objects(ENTITY_LIST& list) override;
    ENTITY* get_SketchPlane() override;

    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    bool set_SnapPointParameter(ParameterId id, ATTRIB* snap_point, int flag) override;
    bool set_PositionParameter(ParameterId id, const SPAposition& position, SPAposition& taken, int flag,
                               int extra) override;
    bool set_PositionParameterTransformed(ParameterId id, const SPAposition& position, SPAposition& taken, int flag,
                                          int extra) override;
    double get_DoubleParameter(ParameterId id) const override;
    SPAposition get_PositionParameter(ParameterId id) const override;
    SPAvector get_VectorParameter(ParameterId id) const override;

private:
    bool valid_vertex(int i) const { return arrays_exist_ && i >= 0 && i < count_; }
    void allocate_ProfileArrays(int n);
    void free_ProfileArrays();
    // Makes room for index i in the profile arrays.
    void ensure_Capacity(int n);
    void refill_EntityLists();
    // Radius, centre and mid point of segment i from its edge.
    void read_SegmentFromEdge(int i, EDGE* edge);
    bool fit_to_Arcs(int vertex, SPAposition& p) const;
    // The vertices whose relative dimensions lead back to `moved` go where
    // their dimensions ask, so that they keep their offsets from it (a
    // vertex that follows a snap point stays with it). The caller judges
    // the profile they leave (keeps_OnePlate).
    void carry_MeasuredVertices(int moved);
    // The profile arrays as they stand, and how far the sketch plane
    // reaches (a snapped step grows it, and the plane's lines are drawn
    // that far): what a refused edit puts back as it was.
    struct ProfileSnapshot {
        std::vector<SPAposition> positions, centres, middles;
        std::vector<double> radii;
        std::optional<SPAbox> plane_extent;
    };
    ProfileSnapshot snapshot_Profile() const;
    void put_back_Profile(const ProfileSnapshot& snapshot);
    // Why the profile as it stands may not follow `before` (the stored
    // profile before an edit) by a user's edit (outline_refusal,
    // sketch_outline_gate.h); none when it may. What an undo or redo puts
    // back was taken once and is not judged again, nor is a profile still
    // being drawn (it has no outline yet).
    std::optional<std::string> judge_Profile(const SketchProfile& before);
    bool keeps_OnePlate(const SketchProfile& before) { return !judge_Profile(before); }
    // One step of a handle or a typed value: `move` runs first as a trial
    // (final false: nothing bound to a snap point, no edge relinked) and the
    // profile it leaves is judged; the profile is put back and, where the
    // judgement takes it, `move` runs again for real (final true). A step
    // refused leaves the profile as it was, tells the reason on the status
    // line and answers false. moved is what the last run of `move` answered.
    bool take_JudgedStep(const std::function<bool(bool final)>& move, bool& moved);
    // The position snapped on the sketch plane (sketch_vertex_snapping.cpp);
    // used names the snap point it went to, null for the grid or nothing.
    SPAposition snap_VertexPosition(int vertex, const SPAposition& p, int snap_mask, snap_point*& used);
    // The vertex follows the snap point from now on (none: it follows none).
    void bind_VertexSnapPoint(int vertex, snap_point* used);
    // The stored-point parameters (stored_vertex_base and after): the point
    // stored as given, and where it stands.
    bool set_StoredPoint(ParameterId id, const SPAposition& p, SPAposition& taken);
    SPAposition get_StoredPoint(ParameterId id) const;
    void regenerate_after_TopologyChange();
    void renumber_References_for_Insertion(int inserted);
    // Vertex j goes to (mirror - j) mod n, pair by pair; the references
    // and the arcs are renamed for that order.
    void reverse_Vertices(int mirror, bool relative_allowed);
    void mirror_VertexReferences(int mirror);
    void mirror_Segments(int mirror);
    void remeasure_VertexDimensions();
    void renumber_References_after_Removal(int removed);
    void save_Profile(ENTITY_LIST& list) const;
    void restore_Profile(int version);

    // Saved.
    flat_object* flat_ = nullptr;
    int count_ = 0;
    bool dimensions_owned_ = false;
    std::vector<sketch_vertex_dimensions*> dimensions_;
    snap_point* origin_snap_ = nullptr;

    // Runtime, rebuilt from the outline.
    bool wire_valid_ = true;
    bool dimensions_changed_ = false;
    bool arrays_exist_ = false;
    std::vector<SPAposition> positions_;
    std::vector<SPAposition> centres_;
    std::vector<SPAposition> mid_points_;
    std::vector<double> radii_;
    std::vector<VERTEX*> vertex_entities_;
    std::vector<EDGE*> edge_entities_;
    std::vector<SPAposition> display_sketch_;
    std::vector<SPAposition> display_model_;
    int current_point_ = 0;
    int last_moved_vertex_ = 0;
    bool follow_origin_ = false;
    // The history's newest event when a handle was pressed: the marker of
    // the drag's step, which its events follow.
    event_qvl* newest_event_at_press_ = nullptr;
    std::uint64_t newest_serial_at_press_ = 0;
    // The outline as it stood when a handle was pressed, until the handle
    // is let go: what the drag's step puts back on undo, and what a refused
    // drag is put back to. Shared by the entity's backups.
    std::shared_ptr<const SketchOutline> outline_at_press_;
    SketchDragKeys drag_keys_;
    bool handles_exist_ = false;
    bool segment_dimensions_exist_ = false;
    // The vertex count the two groups were made for.
    int handle_count_ = 0;
    int segment_dimension_count_ = 0;
    int menu_handle_ = 0;

    static auto own_links()
    {
        return link_table<sketch_feature>(model_link(&sketch_feature::flat_, "m_pFlatObject"),
                                          make_link<sketch_slot_link_rule>(&sketch_feature::dimensions_, nullptr),
                                          model_link(&sketch_feature::origin_snap_, nullptr));
    }
    static auto own_fields()
    {
        using S = sketch_feature;
        return model_record<S>(record_link(&S::flat_), record_hook(&S::save_Profile, &S::restore_Profile),
                               record_link(&S::origin_snap_).since(138));
    }
};

bool is_sketch_feature(const ENTITY* e);

// The journalled creation: a sketch named "Sketch" made unique in the part,
// with its flat object on the sketch plane, linked both ways. Fails (and
// makes nothing) when the flat cannot be made.
outcome api_qvl_create_sketch_feature(smpart* part, ENTITY* sketch_plane, sketch_feature** out);
