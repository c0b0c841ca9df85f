#pragma once

#include <functional>

#include "platform/vm/com/com_object.h"
#include "platform/vm/math/box.h"
#include "platform/vm/math/mat4.h"

// Where a camera stands and what it sees: eye, target, up and the field (the
// width and height seen in the plane through the target, model units).
struct vm_camera_state {
    vm_vec3 position{0, 0, 100};
    vm_vec3 target{0, 0, 0};
    vm_vec3 up{0, 1, 0};
    double field_width = 100;
    double field_height = 100;

    bool operator==(const vm_camera_state&) const = default;
};

// A pixel of a view seen as a ray into the model.
struct vm_ray {
    vm_vec3 origin;
    vm_vec3 direction;  // unit
};

// A model point as seen in a view: pixel x right, y down; depth is the
// distance from the eye plane along the viewing direction.
struct vm_view_point {
    double x = 0, y = 0, depth = 0;
};

struct IVMCamera : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{7AA8B074-7BF7-11D1-BFB8-0060089483BD}");
    virtual vm_vec3 get_Position() = 0;
    virtual void set_Position(const vm_vec3& eye) = 0;
    virtual vm_vec3 get_Target() = 0;
    virtual void set_Target(const vm_vec3& target) = 0;
    virtual vm_vec3 get_UpVector() = 0;
    virtual void set_UpVector(const vm_vec3& up) = 0;
    // Position, target and up in one step (no intermediate state is drawn).
    virtual void set_PositionTargetUp(const vm_vec3& eye, const vm_vec3& target, const vm_vec3& up) = 0;
    virtual double get_FieldWidth() = 0;
    virtual double get_FieldHeight() = 0;
    virtual void set_Field(double width, double height) = 0;
    // Eye-to-target distance; setting it moves the eye along the view direction.
    virtual double get_Distance() = 0;
    virtual void set_Distance(double distance) = 0;
    // Opening angle in degrees used when fitting a perspective view; kept as given.
    virtual double get_ViewAngle() = 0;
    virtual void set_ViewAngle(double degrees) = 0;
    virtual bool get_Perspective() = 0;
    virtual void set_Perspective(bool on) = 0;
    // Shows the model factor times larger (the field shrinks by the factor).
    virtual void Zoom(double factor) = 0;
    // Scales the field so that the content appears factor times its size; used
    // after a fit to leave a margin (0.9).
    virtual void ScaleField(double factor) = 0;
    // Looks at the box's centre from the present direction with the whole box in
    // the field.
    virtual void FitToBox(const vm_box& box) = 0;
};

class vm_camera : public vm_com_object<IVMCamera> {
public:
    vm_vec3 get_Position() override { return state_.position; }
    void set_Position(const vm_vec3& eye) override;
    vm_vec3 get_Target() override { return state_.target; }
    void set_Target(const vm_vec3& target) override;
    vm_vec3 get_UpVector() override { return state_.up; }
    void set_UpVector(const vm_vec3& up) override;
    void set_PositionTargetUp(const vm_vec3& eye, const vm_vec3& target, const vm_vec3& up) override;
    double get_FieldWidth() override { return state_.field_width; }
    double get_FieldHeight() override { return state_.field_height; }
    void set_Field(double width, double height) override;
    double get_Distance() override { return length(state_.position - state_.target); }
    void set_Distance(double distance) override;
    double get_ViewAngle() override { return view_angle_; }
    void set_ViewAngle(double degrees) override;
    bool get_Perspective() override { return perspective_; }
    void set_Perspective(bool on) override;
    void Zoom(double factor) override;
    void ScaleField(double factor) override;
    void FitToBox(const vm_box& box) override;

    const vm_camera_state& state() const { return state_; }
    void set_state(const vm_camera_state& s);
    bool perspective() const { return perspective_; }

    // Called after a change of what the camera shows (eye, target, up, field,
    // view angle, perspective), once per change and never for a setter that
    // leaves everything as it was; the view that owns the camera asks for a
    // paint through it. The clip range does not count: the view derives it
    // from the scene before every draw and pick.
    void set_change_hook(std::function<void()> hook) { change_hook_ = std::move(hook); }
    // Puts the state in place without telling the hook and answers the one
    // it replaced: the window draws an animation's earlier steps so, after
    // the camera has already reached the end, and puts the end back.
    vm_camera_state exchange_state_quietly(const vm_camera_state& s);

    // Unit vector from the eye to the target.
    vm_vec3 view_direction() const;
    // The eye's right and true up directions (unit, orthogonal).
    vm_vec3 right_direction() const;
    vm_vec3 true_up() const;

    // Distances of the near and far clipping planes from the eye; the view sets
    // them from the scene's bounds before drawing or picking.
    void set_clip_range(double near_distance, double far_distance);
    double near_distance() const { return near_; }
    double far_distance() const { return far_; }

    // World to eye coordinates (the eye looks down -z).
    vm_mat4 view_matrix() const;
    // Eye coordinates to clip coordinates for a viewport of w by h pixels; the
    // field is widened in one direction to the viewport's aspect.
    vm_mat4 projection_matrix(int width, int height) const;
    // The field widened to the viewport's aspect.
    void fitted_field(int width, int height, double* field_w, double* field_h) const;

    vm_view_point project_to_view(const vm_vec3& p, int width, int height) const;
    vm_ray pick_ray(double x, double y, int width, int height) const;
    // The model point under pixel (x, y) at the given depth from the eye plane.
    vm_vec3 unproject(double x, double y, double depth, int width, int height) const;
    // Model units per pixel in the plane through the target.
    double model_units_per_pixel(int width, int height) const;

private:
    // Runs the change and tells the hook when it changed anything.
    template <class Change>
    void changing(Change change);
    void put_up(const vm_vec3& up);
    void put_field(double width, double height);

    vm_camera_state state_;
    double view_angle_ = 50.0;
    bool perspective_ = false;
    double near_ = 1, far_ = 1000;
    std::function<void()> change_hook_;
};
