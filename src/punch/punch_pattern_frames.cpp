#include "punch/punch_pattern_frames.h"

#include "punch/punch_feature.h"
#include "punch/punch_feature_base.h"
#include "sketch/sketch_plane.h"

bool PunchPatternFrames::frame_of(const feature* source, PatternSourceFrame& frame)
{
    if (is_punch_feature(source)) {
        const auto* punch = static_cast<const punch_feature*>(source);
        const sketch_plane* plane = punch->get_SketchPlaneEntity();
        const SPAtransf to_plane = plane != nullptr ? plane->get_InverseCoordinateTransform() : SPAtransf();
        frame.to_measure_origin = to_plane * punch->get_InverseOriginTranslation();
        frame.offset = SPAvector(punch->get_Distance1(), punch->get_Distance2(), 0.0);
        return true;
    }
    if (is_punch_feature_ver2(source)) {
        const auto* punch = static_cast<const punch_feature_ver2*>(source);
        frame.to_measure_origin = punch->get_InverseSketchPlaneTransform() * punch->get_InverseMeasureOriginTransform();
        frame.offset = punch->get_OffsetPosition() - SPAposition(0.0, 0.0, 0.0);
        return true;
    }
    return false;
}

void install_punch_pattern_frames(bool remove)
{
    static PunchPatternFrames punches;
    NeighbourSlot<PatternSourceFrames>::install(remove ? nullptr : &punches);
}
