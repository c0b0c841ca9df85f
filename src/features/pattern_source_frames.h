#pragma once
// Where a circular pattern's rings turn, the outline a suppressed pattern
// shows and the flat bodies a punch lays beside its hole: the punches it
// repeats live in a library above this one, so their place, outline and
// bodies come through this seam. Without an answer (a
// source that is no punch, or punches not available) the frames are the
// identity, the rings turn about the origin of the first source's plane,
// a suppressed pattern shows no preview and the copies lay no bodies of
// the punch's own.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/services/neighbour_slot.h"

#include <array>

class ENTITY_LIST;
class feature;

struct PatternSourceFrame {
    // Carries flat coordinates into the punch's plane with its measure
    // origin at the origin.
    SPAtransf to_measure_origin;
    // The punch's place from its measure origin (Distance 1, Distance 2, 0).
    SPAvector offset;
};

// The outline a suppressed pattern shows at each of its instances: the
// punch's lower and upper contours in model space and its outline in flat
// coordinates, count points each.
struct PatternSourceOutline {
    static constexpr int capacity = 25;
    int count = 0;
    std::array<SPAposition, capacity> lower{};
    std::array<SPAposition, capacity> upper{};
    std::array<SPAposition, capacity> flat{};
};

class PatternSourceFrames {
public:
    virtual ~PatternSourceFrames() = default;
    // False when the feature is not a punch (or punches are not available).
    virtual bool frame_of(const feature* /*source*/, PatternSourceFrame& /*frame*/) { return false; }
    // The punch's outline rows (rebuilt first when the punch has none yet);
    // false when the feature is not a punch or has no outline.
    virtual bool outline_of(feature* /*source*/, PatternSourceOutline& /*outline*/) { return false; }
    // How far the punch reaches along the pattern's two directions when
    // they are turned by degrees; false when the feature is not a punch.
    virtual bool extent_of(const feature* /*source*/, double /*degrees*/, double& /*along_x*/, double& /*along_y*/)
    {
        return false;
    }
    // Copies of the punch's own 2D bodies, added to copies (a kind that
    // keeps its outline's material lays that region as a body of its own,
    // which every copy of the punch lays too); false, and nothing added,
    // when the feature is no newer punch.
    virtual bool flat_bodies_of(feature* /*source*/, ENTITY_LIST& /*copies*/) { return false; }
};

inline PatternSourceFrames& pattern_source_frames() { return NeighbourSlot<PatternSourceFrames>::get(); }
