#pragma once
// The reference dimension tool (ToolId 24): places reference dimensions on
// the model with the modeless Reference Dimension dialog. While the
// dialog's New is on the tool picks the dimension's ends under the cursor
// (snapped edge points for distances, a circle for radius and diameter),
// then places the dimension where the next click is made, one undo step.
// It also lets the dialog's dimension drive a sketch or feature dimension
// through a dimension system: once (Solve) or at every regeneration of the
// part (Store Constraint). While "Drive parameter >>" is on, a click on a
// feature shows its dimensions (a sketch's are drawn by the lines of its
// sketch plane) and a click on one of them links it. For a dimension open
// for editing the link and what Solve drives are the editing's one undo
// step; a refused Solve leaves the part and the system as they were.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/vm/display/display_object.h"
#include "tools/reference_dimension_edit_session.h"
#include "tools/reference_dimension_picks.h"
#include "tools/reference_dimension_tool_link.h"
#include "tools/tool.h"
#include "tools/tool_modes.h"

class ENTITY;
class ReferenceDimensionDialogPort;
struct IQVLPlaneDisplayObject;
struct IQVLReferenceDimension;
struct IVMMaterialProps;
struct IVMTag;
struct IVMView;
class vm_qvl_reference_dimension_tool;

namespace dimensions {
class dimension_system3d_ver2;
class reference_dimension;
class reference_dimension_coordinat_system;
}  // namespace dimensions

// The tool's own marks: the picked and candidate end points.
class ReferenceDimensionToolDrawing : public vm_display_object {
public:
    explicit ReferenceDimensionToolDrawing(const vm_qvl_reference_dimension_tool* tool) : tool_(tool) {}
    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
    void Pick(const vm_pick_query&, vm_hit_list&) override {}
    int get_NumberofPossiblePicks() override { return 0; }
    void Detach() { tool_ = nullptr; }

private:
    const vm_qvl_reference_dimension_tool* tool_;
};

class vm_qvl_reference_dimension_tool : public vm_qvl_tool,
                                        public ReferenceDimensionToolLink,
                                        public ReferenceDimensionToolKeys {
public:
    // Cursors: arrow with "V" while a point is wanted, "E" while a curve is,
    // a hand placing a box while the dimension is placed, the axis cross
    // while a dimension to drive is picked.
    static constexpr int cursor_point = 456;
    static constexpr int cursor_edge = 457;
    static constexpr int cursor_plane = 455;
    static constexpr int cursor_place = 259;
    static constexpr int cursor_drive = 187;

    vm_qvl_reference_dimension_tool();
    ~vm_qvl_reference_dimension_tool() override;
    vm_qvl_reference_dimension_tool(const vm_qvl_reference_dimension_tool&) = delete;
    vm_qvl_reference_dimension_tool& operator=(const vm_qvl_reference_dimension_tool&) = delete;

    // ---- vm_qvl_tool ---------------------------------------------------------
    void Activate() override;
    void Deactivate() override;
    // An existing dimension opens in the dialog ("Edit dimension", a double
    // click); what the dialog changes in it is one undo step when the editing
    // ends. An intersection line is not edited.
    bool Edit(ENTITY* entity) override;
    bool OnClick(ToolPoint point) override;
    bool OnMouseMove(ToolPoint point) override;
    bool GetPrompt(ToolPoint point, std::string& text) override;
    int GetCursor() override;
    // The switches of all reference dimensions, offered while the model
    // has some (every tool is asked, active or not).
    bool AddContextMenuItems(ToolPoint point, std::vector<ContextMenuItem>& menu) override;
    bool OnCommand(int id) override;

    static constexpr int command_delete_all = 33069;
    static constexpr int command_show_dimensions = 33059;
    static constexpr int command_show_intersection_lines = 33062;
    static constexpr int command_show_points = 33064;

    // ---- ReferenceDimensionToolLink (the dialog's calls) -----------------------
    void update_Preview() override { update_DimensionPreview(); }
    void update_PlaneDisplay() override { update_PlanePreview(); }
    void reset_Picks(bool all) override;
    void highlight_Picks(bool on) override { show_Candidates(on); }
    dimensions::reference_dimension_coordinat_system* get_DefinedSystem() override { return last_defined_; }
    bool solve_Constraint() override;
    bool store_Constraint() override;

    // ---- ReferenceDimensionToolKeys --------------------------------------------
    bool press_new_button() override;

    // The dimension being placed, drawn as it would be placed; hidden
    // until the first pick, and for an intersection mark.
    void update_DimensionPreview();
    // The rectangle of the dimension plane over the model, while the
    // dialog's "Show plane" is on and the type lies in a plane of its own.
    void update_PlanePreview();
    // Lights (or darkens) the edges and faces the next click would take.
    void show_Candidates(bool on);
    IQVLReferenceDimension* dimension_preview() const { return preview_.get(); }
    IQVLPlaneDisplayObject* plane_preview() const { return plane_preview_.get(); }
    bool is_dimension_preview_shown() const;
    bool is_plane_preview_shown() const;
    // The entity carrying the candidates' highlight: 0 first, 1 second.
    ENTITY* highlighted(int index) const { return lit_[index == 0 ? 0 : 1]; }

    // Makes the dimension system through which the dialog's dimension drives
    // a parameter, in a new group "Dimension System 3D"; null without a
    // dialog dimension or an active model.
    dimensions::dimension_system3d_ver2* create_DimensionSystem();
    // The dialog's dimension; null without a dialog.
    dimensions::reference_dimension* get_ReferenceDimension() const;
    ReferenceDimensionDialogPort* dialog() const { return dialog_.get(); }

    const ReferenceDimensionPick& first_pick() const { return first_; }
    const ReferenceDimensionPick& second_pick() const { return second_; }
    const ReferenceDimensionPick& first_candidate() const { return first_candidate_; }
    const ReferenceDimensionPick& second_candidate() const { return second_candidate_; }
    SPAposition location() const { return location_; }
    // The dimension plane as the last event left it, and its offset.
    SPAposition plane_origin() const { return plane_origin_; }
    SPAunit_vector plane_x() const { return plane_x_; }
    SPAunit_vector plane_y() const { return plane_y_; }
    SPAunit_vector plane_normal() const { return plane_normal_; }
    double offset() const { return offset_; }
    bool has_defined_face() const { return defined_face_ != nullptr; }
    bool has_defined_axis() const { return defined_axis_ != nullptr; }
    IVMDisplayObject* Drawing() const { return drawing_.get(); }
    // The view the previews and marks are drawn in; null while inactive.
    IVMView* attached_view() const { return shown_in_; }

private:
    bool is_new() const;
    int type() const;
    void compute_plane();
    // The cursor's point on the dimension plane; false for a ray along it.
    bool point_on_plane(ToolPoint point, SPAposition& at) const;
    void move_distance(ToolPoint point);
    void move_circle(ToolPoint point);
    // The location and offset Pick>> modes: a plane defined on a face and
    // the offset read off a model point.
    void move_location_pick(ToolPoint point);
    void click_location_pick();
    void move_offset_pick(ToolPoint point);
    void click_offset_pick(ToolPoint point);
    double offset_of(const SPAposition& p) const;
    // Angles between straight edges and between planar faces, and the mark
    // where two planar faces meet.
    void move_line_angle(ToolPoint point);
    void move_face_angle(ToolPoint point);
    void move_faces(ToolPoint point);
    bool take_face_pick();
    // Where the two picked faces meet sets the plane of their angle; false,
    // the picks dropped, for faces that do not meet.
    bool set_plane_across_faces();
    bool place_intersection_mark();
    void click(ToolPoint point);
    void click_new();
    void click_drive_parameter();
    // Shows or hides the dimensions of the feature chosen while picking a
    // dimension to drive: its own display objects and, for a sketch, the
    // lines of its sketch plane that carry its dimensions.
    void show_drive_feature_dimensions(bool on);
    // Hides them, and forgets the feature.
    void let_go_of_drive_feature();
    // A new undo step, or the step of the dimension open for editing.
    void open_undo_step(const dimensions::reference_dimension* dimension);
    // Places the dimension from the picks; says why when it cannot.
    bool create_from_picks();
    // Gives a defined plane its five snap points: on the picked face, or
    // copies of the last defined plane's; false when neither exists.
    bool define_plane(dimensions::reference_dimension_coordinat_system* plane);
    // Horizontal follows the cursor to vertical beside the points, and back.
    void follow_distance_type();
    IVMView* view() const;
    // The views' render state and shading and the features' display
    // objects, changed for the tool's life and put back when it ends.
    void take_over_views();
    void give_back_views();
    // The previews are shown at activation and taken away when the tool ends;
    // they and the tool's marks are drawn in the active view only and move
    // with it, the view they leave drawn again without them.
    void show_previews_in_document(bool on);
    void attach_previews_to_active_view();
    // Puts them back into their view when it rebuilt its list without them;
    // moved: they have just come to it and leave every other list.
    void refill_previews(bool moved = false);
    void detach_previews();
    void make_previews();
    void collect_model_boxes();
    // The keyboard back to the view after the dialog's buttons took it.
    void focus_view();

    std::unique_ptr<ReferenceDimensionDialogPort> dialog_;
    ReferenceDimensionPick hover_, first_, second_, first_candidate_, second_candidate_;
    SPAposition location_{0, 0, 0};
    SPAposition plane_origin_{0, 0, 0};
    SPAunit_vector plane_x_{1, 0, 0}, plane_y_{0, 1, 0}, plane_normal_{0, 0, 1};
    double offset_ = 0.0;
    // The defined plane being picked: its face, its horizontal axis edge,
    // the origin and the X and Y axis ends, and the face's straight edges.
    ENTITY* defined_face_ = nullptr;
    ENTITY* defined_axis_ = nullptr;
    std::array<SPAposition, 4> defined_points_{};
    std::vector<FaceStraightEdge> face_edges_;
    dimensions::reference_dimension_coordinat_system* last_defined_ = nullptr;
    ENTITY* drive_feature_ = nullptr;
    bool saved_highlight_ = true;
    InterfacePtr<ReferenceDimensionToolDrawing> drawing_;
    InterfacePtr<IQVLReferenceDimension> preview_;
    InterfacePtr<IQVLPlaneDisplayObject> plane_preview_;
    bool preview_wanted_ = false;
    // The preview's text while Ctrl was last up: what Ctrl keeps showing.
    std::string held_text_, held_overlay_;
    InterfacePtr<IVMTag> highlight_tag_;
    InterfacePtr<IVMMaterialProps> highlight_;
    std::array<ENTITY*, 2> lit_{};
    std::vector<SPAposition> box_lows_, box_highs_;
    bool views_taken_ = false;
    bool views_switched_ = false;
    int saved_render_state_ = 0;
    std::vector<const ENTITY*> features_showing_;
    IVMView* shown_in_ = nullptr;
    ReferenceDimensionEditSession editing_;
};
