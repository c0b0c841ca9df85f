#pragma once

#include "display/dimension_shape.h"
#include "display/display_ids.h"
#include "display/qvl_display_object.h"

// Parameter ids the dimension treats specially.
inline constexpr int parameter_angle = 23;
inline constexpr int parameter_chamfer_angle = 89;
inline constexpr int command_edit_dimension = 32962;

// The class interface of the editable dimension.
struct IQVLDimension : IUnknown {
    static constexpr vm_guid iid = IID_IQVLDimension;
    // The owner's set-ups; each clears suppressed and rebuilds. The offset
    // direction points from the measured geometry towards the line. Drag
    // origin and direction may be null (they are then zero).
    virtual void SetLinear(const vm_vec3& a, const vm_vec3& b, const vm_vec3& offset_direction,
                           const vm_vec3& plane_point, const vm_vec3& plane_normal, const vm_vec3* drag_origin,
                           const vm_vec3* drag_direction, int parameter_id, int drag_kind, int view_kind) = 0;
    virtual void SetAngular(const vm_vec3& point1, const vm_vec3& direction1, const vm_vec3& point2,
                            const vm_vec3& direction2, const vm_vec3& offset_direction, const vm_vec3& plane_point,
                            const vm_vec3& plane_normal, const vm_vec3* drag_origin, const vm_vec3* drag_direction,
                            int parameter_id, int drag_kind, int view_kind) = 0;
    // value receives the measured length.
    virtual void SetVector(const vm_vec3& start, const vm_vec3& vector, double& value, const vm_vec3& offset_direction,
                           const vm_vec3& plane_point, const vm_vec3& plane_normal, const vm_vec3* drag_origin,
                           const vm_vec3* drag_direction, int parameter_id, int drag_kind, int view_kind) = 0;
    // Takes effect at the next set-up.
    virtual void set_Offset(double offset) = 0;
    // 128, 256, 512, 1024 prefix the text with "dX = ", "dY = ", "dZ = ", "L = ".
    virtual void set_AxisLabel(int label) = 0;
    virtual vm_vec3 get_TextPosition() = 0;
    virtual void set_Suppressed(bool on) = 0;
    virtual bool is_Suppressed() = 0;
    virtual void set_DragScale(double scale) = 0;
    // What the last build made (for owners and tests).
    virtual const DimensionShape& get_Shape() = 0;
};

class vm_qvl_dimension_display_object : public QvlClassObject<IQVLDimension> {
public:
    vm_qvl_dimension_display_object();

    void SetLinear(const vm_vec3& a, const vm_vec3& b, const vm_vec3& offset_direction, const vm_vec3& plane_point,
                   const vm_vec3& plane_normal, const vm_vec3* drag_origin, const vm_vec3* drag_direction,
                   int parameter_id, int drag_kind, int view_kind) override;
    void SetAngular(const vm_vec3& point1, const vm_vec3& direction1, const vm_vec3& point2, const vm_vec3& direction2,
                    const vm_vec3& offset_direction, const vm_vec3& plane_point, const vm_vec3& plane_normal,
                    const vm_vec3* drag_origin, const vm_vec3* drag_direction, int parameter_id, int drag_kind,
                    int view_kind) override;
    void SetVector(const vm_vec3& start, const vm_vec3& vector, double& value, const vm_vec3& offset_direction,
                   const vm_vec3& plane_point, const vm_vec3& plane_normal, const vm_vec3* drag_origin,
                   const vm_vec3* drag_direction, int parameter_id, int drag_kind, int view_kind) override;
    void set_Offset(double offset) override { offset_ = offset; }
    void set_AxisLabel(int label) override { axis_label_ = label; }
    vm_vec3 get_TextPosition() override { return shape_.text_position; }
    void set_Suppressed(bool on) override { suppressed_ = on; }
    bool is_Suppressed() override { return suppressed_; }
    void set_DragScale(double scale) override { drag_scale_ = scale; }
    const DimensionShape& get_Shape() override { return shape_; }
    // A dimension without an owner that belongs with an entity's picture (a
    // tool's preview of a change to it) is drawn only in the windows that
    // show that entity's part, as the picture is; null: in every window.
    void set_ShownWithPartOf(ENTITY* entity) { shown_with_part_of_ = entity; }

    bool OnDoubleClick(IVMInputPosition* position) override;
    bool OnBeginDrag(IVMInputPosition* position) override;
    bool OnDrag(IVMInputPosition* position) override;
    bool OnEndDrag(IVMInputPosition* position) override;
    bool HitTest(IVMInputPosition* position, InterfacePtr<IVMView> view, int view_kind, double tolerance,
                 double& distance) override;
    bool HitTestText(IVMInputPosition* position, int view_kind, double tolerance) override;
    bool GetDragFrame(int unused, vm_vec3& origin, vm_vec3& direction, double& scale, int& parameter_id,
                      int& drag_kind) override;
    vm_vec3 get_DragOrigin() override { return drag_origin_; }
    vm_vec3 get_DragDirection() override { return drag_direction_; }
    double get_DragScale() override { return drag_scale_; }
    int get_ParameterId() override { return parameter_id_; }
    int get_DragKind() override { return drag_kind_; }
    bool AppendContextMenu(IVMInputPosition* context, context_menu* menu) override;
    bool OnContextMenuCommand(IVMInputPosition* context, int command) override;
    int GetCursor() override;

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;

private:
    // Stores what every set-up shares and the plane frame.
    void begin_setup(const vm_vec3& offset_direction, const vm_vec3& plane_point, const vm_vec3& plane_normal,
                     const vm_vec3* drag_origin, const vm_vec3* drag_direction, int parameter_id, int drag_kind,
                     int view_kind, int kind);
    void rebuild();
    void build_angular();
    bool owner_part_shown(IVMDrawContext* context);
    // The gates of both hit tests: shown in a view of that kind, not
    // suppressed, not locked.
    bool can_be_hit(int view_kind);

    ENTITY* shown_with_part_of_ = nullptr;
    int parameter_id_ = 0;
    int drag_kind_ = 0;
    bool suppressed_ = false;
    vm_vec3 point_a_, point_b_;
    vm_vec3 plane_point_;
    double offset_;
    double radius_;
    vm_vec3 centre_;
    vm_vec3 leg_[2];
    vm_vec3 vector_;
    int axis_label_ = 0;
    DimensionShape shape_;
    vm_vec3 drag_origin_, drag_direction_;
    double drag_scale_ = 2.0;
    vm_vec3 drag_start_point_;
    double start_value_ = 0, applied_value_ = 0, saved_placement_ = 0;
};
