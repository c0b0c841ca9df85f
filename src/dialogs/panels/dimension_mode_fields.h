#pragma once
// The two dimension fields that the Bend and Relief panels share: how a zone
// along an edge is dimensioned (distance & width, width, width & distance,
// two distances), the labels of the two fields, the parameters they edit and
// the ranges their spin steps keep to.

namespace dialogs {

// The three parameters of a zone along an edge, in the feature's ids.
struct ZoneParameterIds {
    int distance1 = 0;
    int distance2 = 0;
    int width = 0;
};

struct DimensionModeFields {
    const char* first_label = "";
    const char* second_label = "";
    int first_id = 0;
    // 0: the mode has no second dimension, and nothing is written for it.
    int second_id = 0;
    double first_minimum = -999999.0;
    double first_maximum = 999999.0;
    double second_minimum = -999999.0;
    double second_maximum = 999999.0;
};

// The list's texts, in the order of the modes.
inline constexpr const char* dimension_mode_items[] = {"Distance & Width", "Width", "Width & Distance",
                                                       "Two Distances"};

inline bool is_dimension_mode(int mode) { return mode >= 0 && mode <= 3; }

// The fields of a mode 0..3; any other mode gives empty labels, no ids and
// the widest ranges.
DimensionModeFields dimension_mode_fields(int mode, const ZoneParameterIds& ids);

}  // namespace dialogs
