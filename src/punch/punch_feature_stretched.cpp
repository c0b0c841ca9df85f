/*
 * Holds two sizes, a rotation and an insertion point, and derives from them the corners, centre,
 * extent and dimension frames of a punch. The setters bring a value into range, store it and then
 * write the whole set as the new defaults, which the constructor loads for the next punch.
 * Geometry is computed from the stored values on each request and not cached, so a changed value
 * shows up at the next regeneration. Dimensions are worked out twice, in sketch and in model
 * coordinates.
 */
#include "punch/punch_feature_stretched.h"

#include "punch/punch_designer_options.h"
#include "punch/punch_shape_geometry.h"

#include <algorithm>
#include <cmath>

auto punch_feature_stretched::own_fields()
{
    using P = punch_feature_stretched;
    // The fields are listed in record order, so reordering them would misread existing files. The
    // hook comes last because it corrects the insertion point, which must have been read by then.
    return model_record<P>(record_real(&P::size_x_, "Size X"), record_real(&P::size_y_, "Size Y"),
                           record_real(&P::rotation_, "Angle"), record_int(&P::insertion_, "Insertion Point"),
                           record_hook(nullptr, &P::check_Restored));
}

KERNEL_ENTITY_DEF_RECORD(punch_feature_stretched, "punch_feature_stretched")

punch_feature_stretched::punch_feature_stretched(smpart* part, std::string name)
    : punch_feature_ver2(part, std::move(name))
{
    // The qualified name makes plain that this class's version runs: a derived override cannot be
    // reached while the base is being constructed.
    punch_feature_stretched::load_Defaults();
}

// Sizes and rotation are taken as written; an insertion point outside the
// table would index past the corner offsets, so it reads as the centre.
void punch_feature_stretched::check_Restored(int /*version*/)
{
    insertion_ = punch::restored_insertion_point(insertion_);
}

void punch_feature_stretched::load_Defaults()
{
    const punch::StretchedPunchDefaults d = punch::load_stretched_punch_defaults();
    keep_value(size_x_, d.size_x);
    keep_value(size_y_, d.size_y);
    keep_value(rotation_, d.rotation_degrees);
    // The insertion point selects corner offsets, so a stored default is wrapped into 0..8 before
    // use.
    keep_value(insertion_, punch::wrap_insertion_point(d.insertion_point));
}

void punch_feature_stretched::save_Defaults() const
{
    punch::save_stretched_punch_defaults({size_x_, size_y_, rotation_, insertion_});
}

std::array<SPAposition, 4> punch_feature_stretched::corners() const
{
    SPAvector x, y, z;
    get_Axes(x, y, z);
    return punch::stretched_corners(get_CenterPosition(), x, y, size_x_, size_y_, rotation_, insertion_);
}

// The caller must provide room for at least four positions. Going through listed_corners lets a
// kind whose outline lists its vertices in another order match them without replacing this method.
int punch_feature_stretched::get_Extent(SPAposition* positions) const
{
    const std::array<SPAposition, 4> c = listed_corners();
    for (std::size_t i = 0; i < 4; ++i)
        positions[i] = c[i];
    return 4;
}

// The punch position is the insertion point, not necessarily the middle. For a 10 by 4 shape at
// rotation 0 with insertion point 3 (middle row, smaller x), the centre lies 5 further along x.
SPAposition punch_feature_stretched::get_Center() const
{
    SPAvector x, y, z;
    get_Axes(x, y, z);
    return punch::stretched_centre(get_CenterPosition(), x, y, size_x_, size_y_, rotation_, insertion_);
}

SPAposition punch_feature_stretched::get_PlacedCenter() const { return get_Center() * get_SketchToModelTransform(); }

regen_status punch_feature_stretched::regenerate_placement() { return place_Vertices(); }

bool punch_feature_stretched::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    const int which = static_cast<int>(id);
    if (which != size_x_id && which != size_y_id && which != angle_id)
        return punch_feature_ver2::set_DoubleParameter(id, value, taken, flag);
    // NaN fails every ordered comparison, so it is caught ahead of the clamps. The caller gets the
    // current value back and true, and the defaults are not written.
    if (std::isnan(value)) {
        taken = get_DoubleParameter(id);
        return true;
    }
    if (which == angle_id) {
        taken = punch::clamp_punch_rotation_degrees(value);
        keep_value(rotation_, taken);
    } else {
        taken = punch::clamp_punch_length(value);
        keep_value(which == size_x_id ? size_x_ : size_y_, taken);
    }
    // Saving must follow keep_value, because save_Defaults reads the members and writes all four
    // values, not just the changed one.
    save_Defaults();
    return true;
}

bool punch_feature_stretched::set_IntegerParameter(ParameterId id, int value, int& taken, int flag)
{
    if (static_cast<int>(id) != insertion_point_id)
        return punch_feature_ver2::set_IntegerParameter(id, value, taken, flag);
    // A set value is wrapped, whereas check_Restored turns an out-of-range code from a file into
    // the centre.
    taken = punch::wrap_insertion_point(value);
    keep_value(insertion_, taken);
    save_Defaults();
    return true;
}

double punch_feature_stretched::get_DoubleParameter(ParameterId id) const
{
    switch (static_cast<int>(id)) {
    case size_x_id:
        return size_x_;
    case size_y_id:
        return size_y_;
    case angle_id:
        return rotation_;
    default:
        return punch_feature_ver2::get_DoubleParameter(id);
    }
}

int punch_feature_stretched::get_IntegerParameter(ParameterId id) const
{
    if (static_cast<int>(id) == insertion_point_id)
        return insertion_;
    return punch_feature_ver2::get_IntegerParameter(id);
}

void punch_feature_stretched::get_Size(double& x, double& y) const
{
    x = size_x_;
    y = size_y_;
}

void punch_feature_stretched::get_SizeAtAngle(double degrees, double& x, double& y) const
{
    // The angle asked for is added to the shape's own rotation: a punch turned 30 degrees and
    // asked at 60 is measured at 90.
    const punch::PlaneSize s = punch::size_at_angle(size_x_, size_y_, rotation_ + degrees);
    x = s.x;
    y = s.y;
}

double punch_feature_stretched::get_WidgetLength() const
{
    const double option = punch::designer_widget_length();
    // A 10 by 4 shape gives 0.8 × min(5, 2) = 1.6, so the narrower side decides.
    const double limit = 0.8 * std::min(size_x_ / 2.0, size_y_ / 2.0);
    return option > limit ? limit : option;
}

std::string punch_feature_stretched::get_ParameterText(int id) const
{
    if (id == size_x_id || id == size_y_id || id == angle_id)
        return punch::parameter_text(id, get_DoubleParameter(static_cast<ParameterId>(id)));
    return punch_feature_ver2::get_ParameterText(id);
}

// Copies the position as well as the four values, and leaves the Designer's defaults untouched.
void punch_feature_stretched::copy_Parameters_from(const punch_feature_stretched& other)
{
    keep_value(size_x_, other.size_x_);
    keep_value(size_y_, other.size_y_);
    keep_value(rotation_, other.rotation_);
    keep_value(insertion_, other.insertion_);
    copy_Position_from(other);
}

bool is_punch_feature_stretched(const ENTITY* e) { return is_type<punch_feature_stretched>(e); }

std::array<punch_feature_stretched::DimensionFrame, 2> punch_feature_stretched::dimension_Frames() const
{
    // The buffer has full display capacity because get_Extent is virtual and a formed kind may
    // fill more than the four corners written here. Entries it leaves unwritten keep their default
    // position.
    std::array<SPAposition, display_capacity> extent{};
    get_Extent(extent.data());
    std::array<DimensionFrame, 2> frames;
    DimensionFrame& flat = frames[0];
    flat.view_type = FeatureDimensionRows::flat_pattern_view;
    std::copy_n(extent.begin(), flat.extent.size(), flat.extent.begin());
    get_Axes(flat.x, flat.y, flat.z);
    flat.centre = get_CenterPosition();
    DimensionFrame& model = frames[1];
    model.view_type = FeatureDimensionRows::model_view;
    const SPAtransf to_model = get_SketchToModelTransform();
    for (std::size_t i = 0; i < model.extent.size(); ++i)
        model.extent[i] = extent[i] * to_model;
    get_PlacedAxes(model.x, model.y, model.z);
    model.centre = get_PlacedCenterPosition();
    // The directions are taken from each frame's own points, so the model frame needs no separate
    // rotation. This relies on points 0, 1 and 3 keeping their roles: 0 to 1 is the length, 0 to 3
    // the width.
    for (DimensionFrame& f : frames) {
        f.dir_x = normalise(f.extent[1] - f.extent[0]);
        f.dir_y = normalise(f.extent[3] - f.extent[0]);
    }
    return frames;
}

void punch_feature_stretched::place_SizeDimensions(double offset, int size_x_start, int size_x_end,
                                                   int size_y_start, int size_y_end, bool size_x_above)
{
    const double leg = get_WidgetLength();
    for (const DimensionFrame& f : dimension_Frames()) {
        // The index is not checked; callers must pass extent points from 0 to 7 that their
        // get_Extent fills.
        const auto at = [&f](int i) { return f.extent[static_cast<std::size_t>(i)]; };
        place_KindDimension(f.view_type, size_x_id, at(size_x_start), at(size_x_end),
                            size_x_above ? f.dir_y : -f.dir_y, f.z, offset);
        place_KindDimension(f.view_type, size_y_id, at(size_y_start), at(size_y_end), -f.dir_x, f.z, offset);
        // Both legs start at the punch position and have the widget length, one along the plane's
        // x axis and one along the shape's length, so the angle between them is the rotation.
        place_KindAngle(f.view_type, angle_id, {f.centre, f.centre + leg * f.x}, {f.centre, f.centre + leg * f.dir_x},
                        at(0), -f.y, f.z, offset);
    }
}
