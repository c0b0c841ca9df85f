#pragma once

#include "display/display_ids.h"
#include "display/qvl_display_object.h"

class event_qvl;

// Drag kinds of the widget.
inline constexpr int widget_drag_by_owner = 1;
inline constexpr int widget_drag_length = 2;
inline constexpr int widget_drag_position = 3;

struct IQVLWidget : IUnknown {
    static constexpr vm_guid iid = IID_IQVLWidget;
    // A scale of 0 suspends the widget (neither drawn nor hit).
    virtual void SetDragFrame(const vm_vec3& origin, const vm_vec3& direction, double scale, int parameter_id,
                              int drag_kind, int display_kind) = 0;
    virtual void set_OrthoConstraint(bool on, const vm_vec3& vector) = 0;
    virtual vm_vec3 get_EndPosition() = 0;
    virtual vm_vec3 get_DragStartVector() = 0;
    virtual void set_Mode(int mode) = 0;
    virtual int get_Mode() = 0;
    virtual void set_Size(double size) = 0;
    virtual double get_Size() = 0;
    virtual void set_Suspended(bool on) = 0;
    virtual bool is_Suspended() = 0;
};

// The drag handle many entities own: a short line from the drag origin along
// the drag direction with a point at its free end. Dragging changes a length
// (along the direction) or a position (in the plane normal to it) of the
// owner (an entity or an attribute); each drag ends in one undo step. A
// position drag released where the pick ray meets no point of the plane (the
// plane seen edge-on) ends where it began and leaves no step.
class vm_qvl_coordinate_system_display_object : public QvlClassObject<IQVLWidget> {
public:
    vm_qvl_coordinate_system_display_object();

    void SetDragFrame(const vm_vec3& origin, const vm_vec3& direction, double scale, int parameter_id, int drag_kind,
                      int display_kind) override;
    void set_OrthoConstraint(bool on, const vm_vec3& vector) override;
    vm_vec3 get_EndPosition() override { return end_; }
    vm_vec3 get_DragStartVector() override { return drag_start_point_; }
    void set_Mode(int mode) override;
    int get_Mode() override { return mode_; }
    void set_Size(double size) override { size_ = size; }
    double get_Size() override { return size_; }
    void set_Suspended(bool on) override { suspended_ = on; }
    bool is_Suspended() override { return suspended_; }

    bool OnBeginDrag(IVMInputPosition* position) override;
    bool OnDrag(IVMInputPosition* position) override;
    bool OnEndDrag(IVMInputPosition* position) override;
    bool HitTest(IVMInputPosition* position, InterfacePtr<IVMView> view, int view_kind, double tolerance,
                 double& distance) override;
    bool GetDragFrame(int unused, vm_vec3& origin, vm_vec3& direction, double& scale, int& parameter_id,
                      int& drag_kind) override;
    vm_vec3 get_DragOrigin() override { return origin_; }
    vm_vec3 get_DragDirection() override { return direction_; }
    double get_DragScale() override { return scale_; }
    int get_ParameterId() override { return parameter_id_; }
    int get_DragKind() override { return drag_kind_; }
    int GetCursor() override;

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;

    bool is_dragging() const { return dragging_; }

private:
    // The pointer on the plane through the origin normal to the direction,
    // held to one axis of the ortho frame when asked. False when the
    // pointer meets no point of the plane.
    bool position_in_plane(IVMInputPosition* position, vm_vec3& out);
    // Whether the pointer is back on the very point of the plane it pressed.
    bool back_at_press(IVMInputPosition* position) const;
    // Hands the position to the owner (a model entity or an attribute).
    bool set_owner_position(const vm_vec3& p, int last_flag);

    int parameter_id_ = 0;
    int drag_kind_ = 0;
    int mode_ = 0;
    bool suspended_ = true;  // no drag frame yet
    vm_vec3 origin_, end_, direction_;
    double size_;
    double scale_ = 0;
    vm_vec3 drag_start_point_;
    vm_vec3 drag_start_position_;
    double drag_start_value_ = 0;
    bool ortho_ = false;
    vm_vec3 ortho_vector_;
    bool dragging_ = false;
    // A position drag: the pointer's point on the plane at the press (a
    // release there moves nothing), and whether a move has handed the owner
    // a position since.
    vm_vec3 press_on_plane_;
    bool position_moved_ = false;
};
