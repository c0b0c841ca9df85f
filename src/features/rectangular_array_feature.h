#pragma once

#include "features/instance_preview.h"
#include "features/pattern_feature.h"
#include "model/framework/model_record.h"
#include "platform/kernel/math/spa_transf.h"

#include <string>
#include <utility>
#include <vector>

// The rectangular pattern: copies of its sources on a grid of columns and
// rows. The X direction is turned from the first source object's x axis by
// the start angle, the Y direction from X by the fill angle (90 for a right
// angle). With Hex symmetry odd columns are shifted by half a row and are
// one element shorter; with Fit distance the two distances are the grid's
// whole extents instead of its steps.
//
// Record after reference_feature's: Hex symmetry, Fit distance (integers 0
// or 1), number X, number Y (integers), distance X, distance Y, start angle,
// fill angle (reals, the angles in degrees). Reading takes every value
// through its setter's limits; a value that is not a number, or a grid of
// more than the largest instance count, refuses the file naming the record.
class rectangular_array_feature : public pattern_feature {
    KERNEL_ENTITY_DECL(rectangular_array_feature, reference_feature)
public:
    static constexpr int suppressed_id = 58;
    static constexpr int hex_symmetry_id = 65;
    static constexpr int start_angle_id = 67;
    static constexpr int fill_angle_id = 68;
    static constexpr int number_x_id = 69;
    static constexpr int number_y_id = 70;
    static constexpr int distance_x_id = 71;
    static constexpr int distance_y_id = 72;
    static constexpr int fit_distance_id = 73;
    static constexpr double largest_angle = 359.9999999999;

    struct Grid {
        int number_x = 1;
        int number_y = 1;
        double distance_x = 0.0;
        double distance_y = 0.0;
        double start_angle = 0.0;
        double fill_angle = 90.0;
        bool hex_symmetry = false;
        bool fit_distance = false;
    };

    rectangular_array_feature();
    rectangular_array_feature(smpart* part, std::string name, const ENTITY_LIST& sources, const Grid& grid);

    Grid get_Grid() const { return grid_; }
    // At least 1. A grid of more than the largest instance count is refused
    // (the value stays as it was): every instance costs a body per source.
    void set_NumberX(int value);
    void set_NumberY(int value);
    // A value that is not a number changes nothing.
    void set_DistanceX(double value);
    void set_DistanceY(double value);
    // Clamped to -359.9999999999 ... 359.9999999999.
    void set_StartAngle(double degrees);
    void set_FillAngle(double degrees);
    void set_HexSymmetry(bool on) { set_field(grid_.hex_symmetry, on); }
    // Converts the distances between steps and extents when the flag changes.
    void set_FitDistance(bool on);

    // The instance translations in the plane of the first source object,
    // the source's own place left out, for the given unit X axis and the
    // axis the directions turn about.
    std::vector<SPAtransf> get_InstanceTransforms(const SPAvector& x_axis, const SPAvector& normal) const;
    // The same with each instance's preview slot, column by column (i · number Y + j − 1).
    std::vector<SPAtransf> get_InstanceTransforms(const SPAvector& x_axis, const SPAvector& normal,
                                                  std::vector<int>& slots) const;

    regen_status regenerate_flat() override;
    regen_status regenerate_alignment() override;
    // Suppressing drops the 3D copies and keeps the preview of every
    // instance instead; un-suppressing frees it.
    bool set_Suppressed(bool on) override;
    // The preview of a pattern of one punch: number X · number Y − 1 slots
    // (one a Hex symmetry skips stays at the origin); false, and no
    // preview, for any other source or a punch without its outline.
    bool compute_Preview();
    const InstancePreview& get_Preview() const { return preview_; }
    // Raises each distance to 1.5 times what the first source reaches
    // along its direction (a punch's extent, else its flat body's box);
    // never lowers one. Nothing without a first source object.
    void adjust_minimum_spacing();
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    int get_IntegerParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;

    // ---- display (rectangular_array_display.cpp) ----
    // Distance X and Y along the grid's two directions, the start angle from
    // the source's x axis and the fill angle between the two directions,
    // in both view types, from the centre of the first source object's
    // outline (a punch's measure origin or centre: pattern_display.h).
    void update_display() override;

private:
    Grid grid_;
    InstancePreview preview_;

    static auto own_links() { return link_table<rectangular_array_feature>(); }
    static auto own_fields()
    {
        return model_record<rectangular_array_feature>(
            record_hook(&rectangular_array_feature::save_grid, &rectangular_array_feature::restore_grid));
    }
    void save_grid(ENTITY_LIST& list) const;
    void restore_grid(int version);
    void copy_fields(const rectangular_array_feature& from) { grid_ = from.grid_; }
};

bool is_rectangular_array_feature(const ENTITY* e);
