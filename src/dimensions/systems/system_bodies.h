#pragma once

// The bodies a system is drawn with: an arrow along each axis of its frame
// and a ball at its origin (a dimension system has a second ball at its
// measure point). They are built at unit size around the model origin and
// carried to the frame, scaled by the system's size, by their transform;
// each carries the system it stands for and its part's code, so that a pick
// on it finds the system.

#include "platform/kernel/math/spa_transf.h"

#include <initializer_list>

class BODY;
class ENTITY;
class IVMDisplayObject;

namespace dimensions {

inline constexpr double system_arrow_length = 1.0;
inline constexpr double system_head_radius = system_arrow_length / 8.0;

// The entity type codes of the bodies.
inline constexpr int origin_ball_code = 64;
inline constexpr int x_arrow_code = 128;
inline constexpr int y_arrow_code = 256;
inline constexpr int z_arrow_code = 512;
inline constexpr int measure_ball_code = 1024;

// One body of a system: its code, whose colour option it takes.
// Null when the kernel refuses one of its steps.
BODY* make_system_body(ENTITY* system, int code);

// Carries a unit-size body to `placement` (any earlier placement is taken
// back first).
void place_system_body(BODY* body, const SPAtransf& placement);

// Lights the present ones among the bodies, or puts their colours back.
void highlight_system_bodies(std::initializer_list<BODY*> bodies, bool on);

// Deletes the body and clears the pointer.
void delete_system_body(BODY*& body);

// Scale by the size, then the frame: where the arrows and the origin ball go.
SPAtransf system_body_placement(double size, const SPAtransf& frame);

// A reference widget of a system, shown at its position or hidden.
struct system_widget {
    int id;
    const SPAposition& at;
    bool shown;
};
// Places or hides each widget through the display, the frame's z axis as
// the normal of its plane.
void show_system_widgets(ENTITY* system, std::initializer_list<system_widget> widgets, const SPAvector& normal);

// The reference (25 to 30) a pressed widget stands for; 0 for none.
int system_widget_id(IVMDisplayObject* widget);

}  // namespace dimensions
