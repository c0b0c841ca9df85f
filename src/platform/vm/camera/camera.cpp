/*
 * Holds the eye, target, up vector and field of a view and turns them into matrices, pixels and
 * rays. Public setters make their edits inside changing, which calls the hook once if a value
 * really differs; exchange_state_quietly and set_clip_range bypass it. The direction vectors are
 * computed from the state on demand. Projection, unprojection and pixel size all start from
 * fitted_field, so they agree on the visible area for the same viewport size. The clip range must
 * be set before projection_matrix is used, since its depth terms depend on it.
 */
#include "platform/vm/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// An up vector that is not parallel to the view direction.
vm_vec3 usable_up(const vm_vec3& up, const vm_vec3& forward)
{
    // forward is a unit vector, so the cross product's length is that of up times the sine of the
    // angle between them. Near zero means parallel, or an up vector too short to use.
    if (length(cross(up, forward)) > 1e-12 * std::max(1.0, length(up)))
        return up;
    // The z axis serves unless the view runs nearly along it. The double cross product keeps the
    // part of alt at right angles to forward: looking along (0, 0, -1) gives (0, 1, 0).
    const vm_vec3 alt = std::fabs(forward.z) < 0.9 ? vm_vec3{0, 0, 1} : vm_vec3{0, 1, 0};
    return cross(cross(forward, alt), forward);
}
}  // namespace

template <class Change>
void vm_camera::changing(Change change)
{
    const vm_camera_state before = state_;
    const double angle_before = view_angle_;
    const bool perspective_before = perspective_;
    // The whole edit runs before the comparison, so the hook sees the finished state even when
    // several values change.
    change();
    const bool changed = before != state_ || angle_before != view_angle_ || perspective_before != perspective_;
    if (changed && change_hook_)
        change_hook_();
}

void vm_camera::put_up(const vm_vec3& up)
{
    // A zero vector gives no direction, so the previous up vector stays.
    if (length(up) > 0)
        state_.up = up;
}

void vm_camera::put_field(double width, double height)
{
    // A zero or negative field makes the projection singular.
    if (width > 0 && std::isfinite(width))
        state_.field_width = width;
    // Width and height are judged separately: (-5, 40) leaves the width alone and sets the height.
    if (height > 0 && std::isfinite(height))
        state_.field_height = height;
}

void vm_camera::set_Position(const vm_vec3& eye)
{
    changing([&] { state_.position = eye; });
}

void vm_camera::set_Target(const vm_vec3& target)
{
    changing([&] { state_.target = target; });
}

void vm_camera::set_UpVector(const vm_vec3& up)
{
    changing([&] { put_up(up); });
}

void vm_camera::set_PositionTargetUp(const vm_vec3& eye, const vm_vec3& target, const vm_vec3& up)
{
    changing([&] {
        state_.position = eye;
        state_.target = target;
        put_up(up);
    });
}

void vm_camera::set_Field(double width, double height)
{
    changing([&] { put_field(width, height); });
}

void vm_camera::set_Distance(double distance)
{
    // Written as a negated comparison so that NaN is turned away as well.
    if (!(distance > 0) || !std::isfinite(distance))
        return;
    // The target stays and the eye moves: with the eye at z = 100 and the target at 0, a distance
    // of 50 puts the eye at z = 50.
    changing([&] { state_.position = state_.target - view_direction() * distance; });
}

void vm_camera::set_ViewAngle(double degrees)
{
    changing([&] { view_angle_ = degrees; });
}

void vm_camera::set_Perspective(bool on)
{
    changing([&] { perspective_ = on; });
}

void vm_camera::set_state(const vm_camera_state& s)
{
    changing([&] {
        state_.position = s.position;
        state_.target = s.target;
        put_up(s.up);
        put_field(s.field_width, s.field_height);
    });
}

// Follows the same rules as set_state, so an unusable up vector or field size leaves the present
// one in place. View angle and perspective are not part of the exchanged state.
vm_camera_state vm_camera::exchange_state_quietly(const vm_camera_state& s)
{
    const vm_camera_state before = state_;
    state_.position = s.position;
    state_.target = s.target;
    put_up(s.up);
    put_field(s.field_width, s.field_height);
    return before;
}

void vm_camera::Zoom(double factor)
{
    // Dividing the field enlarges the picture: a factor of 2 turns a field of 100 into 50.
    if (factor > 0 && std::isfinite(factor))
        set_Field(state_.field_width / factor, state_.field_height / factor);
}

void vm_camera::ScaleField(double factor) { Zoom(factor); }

void vm_camera::FitToBox(const vm_box& box)
{
    if (box.empty())
        return;
    changing([&] {
        // Fits the sphere around the box, so the result holds from any direction. The lower limit
        // keeps a box that is a single point from giving a zero field.
        const double radius = std::max(box.diagonal() * 0.5, 1e-9);
        const vm_vec3 dir = view_direction();
        double distance = get_Distance();
        if (view_angle_ > 0 && view_angle_ < 180)
            distance = radius / std::tan(view_angle_ * std::numbers::pi / 360.0);
        // Staying two radii away keeps the eye outside the sphere and the square root below
        // positive. With radius 10 and an angle of 60 degrees, the 17.3 computed above is raised
        // to 20.
        distance = std::max(distance, 2.0 * radius);
        state_.target = box.center();
        state_.position = state_.target - dir * distance;
        // In perspective the near half of the sphere looks larger than the
        // target plane: widen the field to the sphere's silhouette.
        const double half =
            perspective_ ? radius * distance / std::sqrt(distance * distance - radius * radius) : radius;
        // For radius 10 at distance 20, half is 200 / sqrt(300), about 11.55, so the perspective
        // field is 23.1 against 20 in parallel view. The field is square; fitted_field later
        // widens it to the viewport.
        state_.field_width = state_.field_height = 2 * half;
    });
}

vm_vec3 vm_camera::view_direction() const
{
    const vm_vec3 d = state_.target - state_.position;
    // When eye and target coincide there is nothing to normalize, so the view falls back to
    // looking down -z.
    return length(d) > 0 ? normalized(d) : vm_vec3{0, 0, -1};
}

vm_vec3 vm_camera::right_direction() const
{
    const vm_vec3 f = view_direction();
    // usable_up keeps this cross product from vanishing when the up vector is parallel to the
    // view.
    return normalized(cross(f, usable_up(state_.up, f)));
}

// Both inputs are unit vectors at right angles, so the result needs no normalizing.
vm_vec3 vm_camera::true_up() const { return cross(right_direction(), view_direction()); }

void vm_camera::set_clip_range(double near_distance, double far_distance)
{
    near_ = near_distance;
    // Equal or reversed planes would make the parallel projection divide by zero or flip its
    // depth, so far is moved just past near.
    far_ = std::max(far_distance, near_distance + 1e-9);
}

vm_mat4 vm_camera::view_matrix() const
{
    const vm_vec3 f = view_direction(), r = right_direction(), u = true_up();
    const vm_vec3& e = state_.position;
    vm_mat4 v;
    // The first index selects the column, so right, up and backward form the rows of the rotation.
    // The viewing direction is negated because the eye looks down -z.
    v.m[0][0] = r.x, v.m[0][1] = u.x, v.m[0][2] = -f.x;
    v.m[1][0] = r.y, v.m[1][1] = u.y, v.m[1][2] = -f.y;
    v.m[2][0] = r.z, v.m[2][1] = u.z, v.m[2][2] = -f.z;
    // The translation carries the eye itself to the origin.
    v.m[3][0] = -dot(r, e), v.m[3][1] = -dot(u, e), v.m[3][2] = dot(f, e);
    return v;
}

void vm_camera::fitted_field(int width, int height, double* field_w, double* field_h) const
{
    double fw = state_.field_width, fh = state_.field_height;
    const double aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
    // The field only grows, so nothing that was to be visible is cut off. A 100 by 100 field
    // becomes 200 by 100 in an 800 by 400 viewport and 100 by 200 in a 400 by 800 one.
    if (fw / fh < aspect)
        fw = fh * aspect;
    else
        fh = fw / aspect;
    *field_w = fw;
    *field_h = fh;
}

vm_mat4 vm_camera::projection_matrix(int width, int height) const
{
    double fw, fh;
    fitted_field(width, height, &fw, &fh);
    vm_mat4 p;
    const double n = near_, f = far_;
    if (!perspective_) {
        p.m[0][0] = 2 / fw;
        p.m[1][1] = 2 / fh;
        // Depth maps linearly: the near plane lands on -1 and the far plane on 1.
        p.m[2][2] = -2 / (f - n);
        p.m[3][2] = -(f + n) / (f - n);
        return p;
    }
    // The field is what is seen at the target's distance; scale it to the near plane.
    const double d = std::max(length(state_.position - state_.target), 1e-12);
    // A near distance of zero would leave 0 / 0 in the scale terms, so it is held to at least a
    // ten-thousandth of the target distance.
    const double n_eff = std::max(n, d * 1e-4);
    const double half_w = fw * 0.5 * n_eff / d, half_h = fh * 0.5 * n_eff / d;
    p.m[0][0] = n_eff / half_w;
    p.m[1][1] = n_eff / half_h;
    p.m[2][2] = -(f + n_eff) / (f - n_eff);
    // Makes w the depth in front of the eye, so the later division by w shrinks distant things.
    p.m[2][3] = -1;
    p.m[3][2] = -2 * f * n_eff / (f - n_eff);
    p.m[3][3] = 0;
    return p;
}

vm_view_point vm_camera::project_to_view(const vm_vec3& p, int width, int height) const
{
    const vm_mat4 view = view_matrix();
    const vm_vec3 eye_p = view.transform_point(p);
    double w = 1;
    const vm_vec3 clip = projection_matrix(width, height).transform_homogeneous(eye_p, &w);
    // A point in the eye plane has w = 0 in perspective and is left undivided.
    const vm_vec3 ndc = w != 0 ? clip / w : clip;
    // Clip space has y pointing up while pixels count down, hence 1 - y; eye z is negative ahead,
    // hence the sign of the depth.
    return {(ndc.x + 1) * 0.5 * width, (1 - ndc.y) * 0.5 * height, -eye_p.z};
}

vm_vec3 vm_camera::unproject(double x, double y, double depth, int width, int height) const
{
    double fw, fh;
    fitted_field(width, height, &fw, &fh);
    // Maps pixels to -1..1: x = 600 in a width of 800 gives 0.5.
    const double nx = 2 * x / width - 1, ny = 1 - 2 * y / height;
    double scale = 1;
    // In perspective the visible area grows in proportion to depth; at half the target distance
    // the offsets are halved.
    if (perspective_)
        scale = depth / std::max(length(state_.position - state_.target), 1e-12);
    return state_.position + right_direction() * (nx * fw * 0.5 * scale) + true_up() * (ny * fh * 0.5 * scale) +
           view_direction() * depth;
}

vm_ray vm_camera::pick_ray(double x, double y, int width, int height) const
{
    if (!perspective_) {
        // Parallel rays start on the near plane so that everything drawn lies ahead.
        const vm_vec3 o = unproject(x, y, near_, width, height);
        return {o, view_direction()};
    }
    // Any positive depth would give the same direction; at the target's distance the field applies
    // unscaled.
    const vm_vec3 far_point = unproject(x, y, length(state_.position - state_.target), width, height);
    return {state_.position, normalized(far_point - state_.position)};
}

double vm_camera::model_units_per_pixel(int width, int height) const
{
    double fw, fh;
    fitted_field(width, height, &fw, &fh);
    // The fitted field has the viewport's aspect, so one value serves both axes: 200 units over
    // 800 pixels give 0.25.
    return width > 0 ? fw / width : fw;
}
