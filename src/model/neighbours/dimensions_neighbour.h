#pragma once

// The dimensions: the reference dimensions a model root keeps, and the
// creation calls the pipe and tool-profile builders use to annotate what they
// build. The layers' start installs dimensions::DimensionsOfModel; while none
// is installed the creation calls make nothing and answer false, and a
// builder still builds its body.

#include <string>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/services/neighbour_slot.h"

class ENTITY;
class IVMDisplayObject;

// A plane given by three points: its origin, a point on its first axis and a
// point on its second axis.
struct DimensionPlanePoints {
    SPAposition origin;
    SPAposition first_axis_point;
    SPAposition second_axis_point;
};

// A leg of an angle dimension: the line through two positions.
struct DimensionLeg {
    SPAposition start;
    SPAposition end;
};

// One dimension display object of a feature: the value of one parameter
// measured from `from` to `to`, its line set off along `offset_direction`
// by `offset` in the plane of `plane_normal`. `view_type` 2 draws it in the
// flat-pattern views (points in the carrying flat's frame), 3 in the 3D
// views (model space). `placed`: the feature's current mode shows it;
// `hidden`: the user hid it ("Show All" clears that). An `angular` one
// measures the angle between its two legs instead, drawn on the side of
// `offset_direction` in the plane of `plane_normal`; `from` is then its
// reference position.
struct FeatureDimension {
    int parameter = 0;
    int view_type = 2;
    bool placed = false;
    bool hidden = false;
    SPAposition from;
    SPAposition to;
    SPAvector offset_direction;
    SPAvector plane_normal{0.0, 0.0, 1.0};
    double offset = 0.0;
    bool angular = false;
    DimensionLeg first_leg;
    DimensionLeg second_leg;
    // It only shows a value the feature derives (a step of a one-column
    // grid, say): drawn, but not dragged.
    bool derived = false;
    // 0 for the parameter's dimension object of the view type; 1 for a
    // second one showing the same value elsewhere (the older punch's model
    // sizes on the sheet's other face).
    int copy = 0;
};

class DimensionsNeighbour {
public:
    virtual ~DimensionsNeighbour() = default;
    // Rebuilds the reference dimensions held by the manager; true when done.
    virtual bool rebuild_reference_dimensions(ENTITY* /*manager*/) { return false; }
    virtual bool is_reference_dimension(const ENTITY*) { return false; }
    // The dimension a reference dimension follows in its list, which an
    // undo of its erase puts it after (none: in front).
    virtual ENTITY* reference_dimension_owner(ENTITY*) { return nullptr; }
    // The two stored end positions of a reference dimension; false when
    // they are not known.
    virtual bool reference_dimension_end_positions(const ENTITY* /*dimension*/, SPAposition& /*first*/,
                                                   SPAposition& /*second*/)
    {
        return false;
    }

    // A distance dimension between two fixed positions in the active part,
    // its line through `text_position`. `kind`: 0 along the plane's first
    // axis, 1 along its second, 2 aligned. `standard_plane`: 0 XY, 1 YZ,
    // 2 XZ, shifted by `plane_offset` along its normal. "<>" in `text`
    // shows the measured value. True when made.
    virtual bool create_reference_dimension(const SPAposition& /*first*/, const SPAposition& /*second*/,
                                            const SPAposition& /*text_position*/, int /*kind*/,
                                            int /*standard_plane*/, double /*plane_offset*/,
                                            const std::string& /*text*/)
    {
        return false;
    }
    // The same in the coordinate system of three points.
    virtual bool create_reference_dimension_in_plane(const SPAposition& /*first*/, const SPAposition& /*second*/,
                                                     const SPAposition& /*text_position*/, int /*kind*/,
                                                     const DimensionPlanePoints& /*plane*/,
                                                     double /*plane_offset*/, const std::string& /*text*/)
    {
        return false;
    }
    // An angle dimension between two legs in a standard plane.
    virtual bool create_reference_dimension_between_lines(const DimensionLeg& /*first*/, const DimensionLeg& /*second*/,
                                                        const SPAposition& /*text_position*/,
                                                        int /*standard_plane*/, double /*plane_offset*/,
                                                        const std::string& /*text*/)
    {
        return false;
    }
    // The angle dimension in the coordinate system of three points.
    virtual bool create_reference_dimension_between_lines_in_plane(const DimensionLeg& /*first*/,
                                                                 const DimensionLeg& /*second*/,
                                                                 const SPAposition& /*text_position*/,
                                                                 const DimensionPlanePoints& /*plane*/,
                                                                 double /*plane_offset*/,
                                                                 const std::string& /*text*/)
    {
        return false;
    }
    // The active part's manager: whether its reference dimensions are shown
    // (new ones are hidden otherwise), and the one made most recently.
    virtual bool reference_dimensions_shown() { return true; }
    // Draws (visible) or takes away one dimension display object of the
    // feature `owner`, made on first use; true when drawn or taken away.
    virtual bool show_feature_dimension(ENTITY* /*owner*/, const FeatureDimension& /*dimension*/, bool /*visible*/)
    {
        return false;
    }
    // The parameter one of the feature's dimension display objects shows;
    // false when the object is none of the owner's dimensions.
    virtual bool feature_dimension_parameter(ENTITY* /*owner*/, IVMDisplayObject* /*object*/, int& /*parameter*/)
    {
        return false;
    }
    virtual ENTITY* last_reference_dimension() { return nullptr; }
};

inline DimensionsNeighbour& dimensions_neighbour() { return NeighbourSlot<DimensionsNeighbour>::get(); }
