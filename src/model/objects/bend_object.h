#pragma once

#include "model/objects/flat_object.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <optional>
#include <string>
#include <vector>

// The bend zone of a part: a flat whose outline is the developed strip of
// the bend and whose solid is that strip bent about its axis by the angle
// with the inner radius. The strip starts at the axis: the axis direction
// crossed with the bend direction points across the strip, away from the
// material that stays flat. Always a plate (Operation true).
//
// Record after flat_object's: axis position, axis direction, bend direction,
// "Inner Radius", "Angle" (degrees); use-part-data flag (108, else true);
// wanted K-factor (119, else -1); centring flag (121, else false).
class bend_object : public flat_object {
    KERNEL_ENTITY_DECL(bend_object, flat_object)
public:
    bend_object() : flat_object(0, true, nullptr) {}
    bend_object(int axis_to_align, double angle_degrees, double inner_radius, ENTITY* sketch_plane);

    void set_BendAxis(const SPAposition& position, const SPAunit_vector& axis, const SPAunit_vector& bend_direction);
    SPAposition get_AxisPosition() const { return axis_position_; }
    SPAunit_vector get_AxisDirection() const { return axis_direction_; }
    SPAunit_vector get_BendDirection() const { return bend_direction_; }

    // The first bend line mirrors radius, angle and direction, unless a
    // whole model is being read.
    void set_InnerRadius(double radius);
    double get_InnerRadius() const { return inner_radius_; }
    void set_Angle(double degrees);
    void set_AngleRadians(double radians);
    double get_Angle() const { return angle_; }
    double get_AngleRadians() const { return angle_radians_; }
    // Turns the bend round: both directions negated, the line's flag toggled.
    void reverse_direction();
    void set_UsePartData(bool on) { set_field(use_part_data_, on); }
    bool get_UsePartData() const { return use_part_data_; }
    void set_WantedKFactor(double k) { set_field(wanted_k_factor_, k); }
    double get_WantedKFactor() const { return wanted_k_factor_; }
    bool get_Centring() const { return centring_; }

    // Takes the part's new thickness or default radius: the radius again
    // from the part's bend data, mirrored to the bend line, and the allowance
    // written into the outline anew.
    void refresh_from_Part();
    // The inner radius from the part's bend data (use-part-data flag) or the
    // stored one; stores and returns it.
    double calculate_InnerRadius();
    // The wanted K-factor when above 0, else the one the Compensation options
    // give the part's bend; none, saying why in why_not (when given), when
    // the options give none: a made-up K-factor would move the neutral fibre
    // and change every length and volume without a word.
    std::optional<double> get_KFactor(std::string* why_not = nullptr);
    // (K t / 2 + r) times the angle in radians; 0 when the bend belongs to no
    // part, so that callers see the missing part; none without a K-factor.
    std::optional<double> get_BendAllowance(std::string* why_not = nullptr);
    // Writes the allowance into the outline's length constraints (those the
    // sketch keeps on Body 1D's vertices); without a K-factor they stay and
    // the running regeneration is told why.
    void apply_BendAllowance();

    // The axis moves with the outline.
    regen_status regenerate_placement() override;

    // A rectangular strip across the axis, as drawn, is built directly from
    // its arc profile; any other strip is swept and bent by the kernel about
    // the neutral layer.
    regen_status regenerate_solid() override;
    // Whether the last solid stage built the strip directly.
    bool is_SimpleBend() const { return simple_bend_; }
    // Turned back about the axis by the angle the strip is bent through at
    // the outline point: none behind the axis, the whole angle at the far
    // end of the zone and beyond. Unchanged before a solid was built.
    SPAvector developed_Direction(const SPAposition& outline_point, const SPAvector& direction) const override;

private:
    // The inner radius follows the angle; the first bend line takes both.
    void mirror_Angle();
    // The point of the straight strip where the bend takes it.
    SPAposition bent(const SPAposition& p, const SPAposition& root, double rho) const;
    // The radius a bend is built with: the calculated one, or the part's
    // default when that is not above zero.
    double effective_InnerRadius();
    // The strip is a rectangle equal to its outline that spans the bend
    // zone of neutral radius rho exactly, whichever way it points.
    bool test_SimpleBend(double rho) const;
    // Each corner's distance across the axis line, towards the bent side.
    std::vector<double> corner_offsets(const std::vector<SPAposition>& corners) const;
    // The bent strip swept from its profile at the outline's near corner.
    outcome build_SimpleBend(double r, double t, BODY*& made) const;

    SPAposition axis_position_;
    SPAunit_vector axis_direction_{0.0, 1.0, 0.0};
    SPAunit_vector bend_direction_{0.0, 0.0, 1.0};
    double inner_radius_ = 0.0;
    double angle_ = 90.0;
    double angle_radians_ = 1.5707963267948966;
    bool use_part_data_ = true;
    double wanted_k_factor_ = -1.0;
    bool centring_ = false;
    bool simple_bend_ = false;
    // The neutral radius the last solid stage bent the strip with; 0 before
    // one did. Derived, not saved.
    double solid_neutral_radius_ = 0.0;

    static auto own_fields()
    {
        return model_record<bend_object>(
            record_position(&bend_object::axis_position_), record_unit_vector(&bend_object::axis_direction_),
            record_unit_vector(&bend_object::bend_direction_), record_real(&bend_object::inner_radius_, "Inner Radius"),
            record_real(&bend_object::angle_, "Angle"), record_hook(nullptr, &bend_object::derive_AngleRadians),
            record_flag(&bend_object::use_part_data_).since(108, true),
            record_real(&bend_object::wanted_k_factor_).since(119, -1.0),
            record_flag(&bend_object::centring_).since(121, false));
    }
    // The record holds the angle in degrees only.
    void derive_AngleRadians(int version);
    void copy_fields(const bend_object& from);
};

bool is_bend_object(const ENTITY* e);
