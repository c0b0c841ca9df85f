#pragma once

#include "platform/kernel/math/spa_vector.h"

#include <utility>
#include <vector>

// A rail law of a sweep along a path: the profile turns with the path's
// tangent about the fixed direction, keeping its attitude to it (a radial
// profile on a helix stays radial to the helix axis). Made by
// api_make_rails, in the path's own coordinates.
struct sweep_rail {
    SPAunit_vector fixed_direction;
};

// How a sweep runs. Draft angles other than 0 are built for sweeps of
// planar profiles along a vector only, without rounded gaps; elsewhere
// they fail with "not available" rather than giving a different shape.
class sweep_options {
public:
    double get_draft_angle() const { return draft_angle_; }
    void set_draft_angle(double radians) { draft_angle_ = radians; }
    // Which side of the profile a drafted sweep grows on (1 or 2); without
    // draft both give the same solid.
    int get_which_side() const { return which_side_; }
    void set_which_side(int side) { which_side_ = side; }
    // Simplify: turn swept surfaces into analytic ones where possible. The
    // engine makes analytic surfaces from analytic profiles either way.
    bool get_simplify() const { return simplify_; }
    void set_simplify(bool on) { simplify_ = on; }
    // Solid: a closed profile of a wire body gives a solid (off: a sheet).
    bool get_solid() const { return solid_; }
    void set_solid(bool on) { solid_ = on; }
    // Gap type between drafted faces (0 extended, 1 rounded, 2 natural).
    int get_gap_type() const { return gap_type_; }
    void set_gap_type(int t) { gap_type_ = t; }
    // Angle of a sweep about an axis (radians; default a full turn).
    double get_sweep_angle() const { return sweep_angle_; }
    void set_sweep_angle(double radians) { sweep_angle_ = radians; }
    // Rails along a path (see api_make_rails); only sweeps along a path
    // use them.
    int get_rail_count() const { return static_cast<int>(rails_.size()); }
    const std::vector<sweep_rail>& get_rails() const { return rails_; }
    void set_rails(std::vector<sweep_rail> rails) { rails_ = std::move(rails); }

private:
    double draft_angle_ = 0.0;
    int which_side_ = 1;
    bool simplify_ = true;
    bool solid_ = true;
    int gap_type_ = 2;
    std::vector<sweep_rail> rails_;
    double sweep_angle_ = 6.283185307179586;
};
