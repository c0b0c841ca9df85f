#pragma once

// What the circular and rectangular patterns share for their display: the
// frame each view type places their dimensions in, and the
// dimension texts.

#include "features/feature_dimension_rows.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>
#include <string>
#include <vector>

class ENTITY_LIST;

// Where a view type's dimensions of a pattern stand: the punch's centre and
// its measure origin (both the centre of the first source object's outline
// for a source that is no punch), the x axis its instances are turned from
// and the normal they turn about, in the flat pattern (view type 2) or the
// model (3), as the flat and alignment stages take them.
struct PatternViewFrame {
    int view_type = FeatureDimensionRows::flat_pattern_view;
    SPAposition centre;
    SPAposition measure_origin;
    SPAvector x{1.0, 0.0, 0.0};
    SPAvector normal{0.0, 0.0, 1.0};
};

// Both view types' frames; false when the pattern has no first source
// object to stand on. The punch's place comes through the pattern source
// frames when the first source feature is a punch.
bool pattern_view_frames(const ENTITY_LIST& source_features, const ENTITY_LIST& source_objects,
                         std::array<PatternViewFrame, 2>& frames);

// The vector turned by `degrees` about the unit normal.
SPAvector turned_about(const SPAvector& v, const SPAvector& normal, double degrees);

// "%s (%g)": the parameter's name and its value; the name alone for 0.
std::string pattern_dimension_text(int parameter, double value);
