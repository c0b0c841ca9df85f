#pragma once
// The dimension display objects of a feature as the feature keeps them: one
// row of its length parameters for the flat-pattern views (points in the
// carrying flat's frame) and the same row for the 3D views (model space).
// The feature's update_display takes them all away and places again the
// ones its current mode shows; the user may hide single ones, and "Show
// All" brings every one back. Drawing them belongs to the Dimensions
// subsystem, reached through DimensionsNeighbour::show_feature_dimension;
// while that is not available the rows are kept and nothing is drawn.

#include "model/framework/interface_types.h"
#include "model/neighbours/dimensions_neighbour.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class ENTITY;

class FeatureDimensionRows {
public:
    static constexpr int flat_pattern_view = 2;
    static constexpr int model_view = 3;

    FeatureDimensionRows() = default;
    explicit FeatureDimensionRows(const std::vector<ParameterId>& parameters);

    // Whether the feature's display objects are shown (set_ShowDisplayObjects).
    void set_shown(bool on) { shown_ = on; }
    bool shown() const { return shown_; }
    // "Show All": no dimension stays hidden by the user.
    void show_all();
    // Both reach every copy of the parameter's row in the view type.
    void set_hidden(int view_type, ParameterId parameter, bool hidden);
    // Shown, but only as the value the feature derives (see FeatureDimension).
    void set_derived(int view_type, ParameterId parameter, bool derived);
    // The same for one copy alone (one corner of a feature of many).
    void set_derived_copy(int view_type, ParameterId parameter, int copy, bool derived);
    // update_display's first step: none is placed.
    void unplace_all();
    void place(int view_type, ParameterId parameter, const SPAposition& from, const SPAposition& to,
               const SPAvector& offset_direction, const SPAvector& plane_normal, double offset, int copy = 0);
    // An angle between two legs, from reference_position's side.
    void place_angle(int view_type, ParameterId parameter, const DimensionLeg& first, const DimensionLeg& second,
                     const SPAposition& reference_position, const SPAvector& in_plane_direction,
                     const SPAvector& plane_normal, double offset, int copy = 0);
    // Rows of both view types for a parameter the rows do not hold yet (a
    // kind's own dimensions beside the ones every feature of it has).
    void add(ParameterId parameter);
    // A second row of the parameter in one view type only (copy 1), for a
    // value a view shows twice.
    void add_copy(int view_type, ParameterId parameter, int copy);
    const FeatureDimension* find(int view_type, ParameterId parameter, int copy = 0) const;
    const std::vector<FeatureDimension>& all() const { return dimensions_; }
    int placed_count() const;
    // Draws the placed, shown and not hidden ones and takes the others
    // away; false when the Dimensions subsystem did not take every one.
    bool publish(ENTITY* owner) const;

private:
    FeatureDimension* find_mutable(int view_type, ParameterId parameter, int copy = 0);
    void append(const FeatureDimension& row);
    static std::uint64_t key_of(int view_type, ParameterId parameter, int copy);

    std::vector<FeatureDimension> dimensions_;
    // Where each row lies in dimensions_, by view type, parameter and copy:
    // a corner feature holds a row per corner, found without a walk.
    std::unordered_map<std::uint64_t, std::size_t> index_;
    bool shown_ = false;
};

// The distance of a feature's dimension lines from the contour: the
// Designer options' offset from the contour plus the extension beyond the
// dimension lines (their defaults without options).
double feature_dimension_offset();
