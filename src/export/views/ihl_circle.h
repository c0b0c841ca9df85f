#pragma once

#include "model/framework/entity_qvl.h"
#include "platform/kernel/math/spa_position.h"

#include <numbers>

// A circle of a views drawing: the joining of hidden-line segments puts one in
// place of a closed run of equal chords. Centre and radius are in drawing
// units in the drawing plane (z 0). These entities live only during one
// export of views.
//
// Record: the entity_qvl part only. The geometry is not saved, so a restored
// circle holds the defaults (centre at the origin, radius 1, hidden); the
// stored form is kept that way for files that already hold these records.
class ihl_circle : public entity_qvl {
    KERNEL_ENTITY_DECL(ihl_circle, entity_qvl)
public:
    ihl_circle() = default;
    ihl_circle(const SPAposition& centre, double radius, bool visible);

    SPAposition get_Center() const { return centre_; }
    double get_Radius() const { return radius_; }
    bool get_Visible() const { return visible_; }

private:
    SPAposition centre_{0, 0, 0};
    double radius_ = 1.0;
    bool visible_ = false;

    void copy_fields(const ihl_circle& from);
    void debug_fields(FILE* fp) const;
};

// An arc of a views drawing, running counter-clockwise about +z from its
// start angle to its end angle (radians from +x). Same record as the circle.
class ihl_arc : public ihl_circle {
    KERNEL_ENTITY_DECL(ihl_arc, ihl_circle)
public:
    ihl_arc() = default;
    ihl_arc(const SPAposition& centre, double radius, bool visible, double start_angle, double end_angle);

    double get_StartAngle() const { return start_angle_; }
    double get_EndAngle() const { return end_angle_; }

private:
    double start_angle_ = 0.0;
    double end_angle_ = 2 * std::numbers::pi;

    void copy_fields(const ihl_arc& from);
    void debug_fields(FILE* fp) const;
};

// True for circles and arcs alike: callers that tell them apart ask for the
// arc first.
bool is_ihl_circle(const ENTITY* e);
bool is_ihl_arc(const ENTITY* e);
