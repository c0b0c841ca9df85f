#pragma once

#include "features/instance_preview.h"
#include "features/pattern_feature.h"
#include "model/framework/model_record.h"
#include "platform/kernel/math/spa_transf.h"

#include <string>
#include <utility>
#include <vector>

// The circular pattern: copies of its sources on concentric rings. Without
// Grid every ring has the same number of elements, spread over the fill
// angle or, with Full circle, over the whole turn; with Grid the rings go
// round the source itself and ring r has 6r elements (Hex symmetry) or the
// square rule's 4, 12, 16, 24 ... With Rotate the copies turn with their
// place on the ring; without it they keep the source's orientation.
//
// The rings turn about the frame the first source gives: a punch's own
// place (grid) and its measure origin (rings), asked of the punches through
// pattern_source_frames.h. Any other source has the identity frame, so the
// rings go round the origin of the source's plane.
//
// Record after reference_feature's: Grid, Hex symmetry, Rotate, Full circle
// (integers 0 or 1), number of rings, elements per ring (integers), distance
// between rings, start angle, fill angle (reals, the angles in degrees).
// Reading takes every value through its setter's limits; a value that is not
// a number, or a layout of more than the largest instance count, refuses
// the file naming the record.
class polar_array_feature : public pattern_feature {
    KERNEL_ENTITY_DECL(polar_array_feature, reference_feature)
public:
    static constexpr int suppressed_id = 58;
    static constexpr int grid_id = 60;
    static constexpr int rings_id = 61;
    static constexpr int elements_id = 62;
    static constexpr int ring_distance_id = 63;
    static constexpr int rotate_id = 64;
    static constexpr int hex_symmetry_id = 65;
    static constexpr int full_circle_id = 66;
    static constexpr int start_angle_id = 67;
    static constexpr int fill_angle_id = 68;

    struct Rings {
        bool grid = false;
        int rings = 1;
        int elements = 0;
        double ring_distance = 0.0;
        bool rotate = false;
        double start_angle = 0.0;
        double fill_angle = 360.0;
        bool full_circle = false;
        bool hex_symmetry = false;
    };
    // The frames the instances turn in: L about the source's own place, C
    // about its measure origin (each with its inverse).
    struct Frames {
        SPAtransf own;
        SPAtransf own_inverse;
        SPAtransf origin;
        SPAtransf origin_inverse;
    };

    polar_array_feature();
    polar_array_feature(smpart* part, std::string name, const ENTITY_LIST& sources, const Rings& rings);

    Rings get_Rings() const { return rings_; }
    // Every instance of the layout, the source's own place included.
    static long long count_Instances(const Rings& rings);
    // At least 1 ring, at least 0 elements; a layout of more than the
    // largest instance count is refused (the value stays as it was).
    void set_NumberOfRings(int value);
    void set_ElementsPerRing(int value);
    // A value that is not a number changes nothing.
    void set_RingDistance(double value);
    // Clamped to 0 ... 360.
    void set_StartAngle(double degrees);
    void set_FillAngle(double degrees);
    void set_Grid(bool on);
    void set_HexSymmetry(bool on);
    void set_Rotate(bool on) { set_field(rings_.rotate, on); }
    void set_FullCircle(bool on) { set_field(rings_.full_circle, on); }

    // The instance transforms, the source's own place left out; x_axis is
    // the unit direction the start angle turns from, in the frames' plane.
    std::vector<SPAtransf> get_InstanceTransforms(const SPAvector& x_axis, const Frames& frames) const;

    // The first source's frames; the identity for a source that is no punch.
    Frames get_Frames() const;

    regen_status regenerate_flat() override;
    regen_status regenerate_alignment() override;
    // Suppressing drops the 3D copies and keeps the preview of every
    // instance instead; un-suppressing frees it.
    bool set_Suppressed(bool on) override;
    // The preview of a pattern of one punch: a slot per element of the
    // layout (the punch's own included); false, and no preview, for any
    // other source or a punch without its outline.
    bool compute_Preview();
    const InstancePreview& get_Preview() const { return preview_; }
    // The distance between rings becomes 1.5 times the larger side of the
    // first source object's flat box (assigned, not compared). Nothing
    // without a first source object or its body.
    void fit_RingDistance();
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    int get_IntegerParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;

    // ---- display (polar_array_display.cpp) ----
    // The distance between rings along the first ring step, the start angle
    // from the source's x axis and the fill angle from the first step on,
    // in both view types, from the centre of the first source object's
    // outline (a punch's measure origin or centre: pattern_display.h).
    void update_display() override;

private:
    Rings rings_;
    InstancePreview preview_;

    static auto own_links() { return link_table<polar_array_feature>(); }
    static auto own_fields()
    {
        return model_record<polar_array_feature>(
            record_hook(&polar_array_feature::save_rings, &polar_array_feature::restore_rings));
    }
    void save_rings(ENTITY_LIST& list) const;
    void restore_rings(int version);
    void copy_fields(const polar_array_feature& from) { rings_ = from.rings_; }
};

bool is_polar_array_feature(const ENTITY* e);
