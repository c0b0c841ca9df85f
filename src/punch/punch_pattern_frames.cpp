/*
 * Answers the patterns' questions about a source feature for both punch generations: its frame,
 * outline, extent and flat bodies. Each method tests the feature's kind, casts to the matching
 * class and reads the values from it; any other feature gets false, with the output arguments left
 * alone. The older punch computes its outline on request and needs it carried into model space,
 * while the newer one has point arrays ready once its shape is built.
 */
#include "punch/punch_pattern_frames.h"

#include "punch/punch_feature.h"
#include "punch/punch_feature_base.h"
#include "model/part/smpart.h"
#include "sketch/sketch_plane.h"

#include <algorithm>

bool PunchPatternFrames::frame_of(const feature* source, PatternSourceFrame& frame)
{
    if (is_punch_feature(source)) {
        const auto* punch = static_cast<const punch_feature*>(source);
        const sketch_plane* plane = punch->get_SketchPlaneEntity();
        // Without a sketch plane the identity stands in, so only the origin translation remains.
        // In the product the left transform acts first: into the plane, then to the measure
        // origin.
        const SPAtransf to_plane = plane != nullptr ? plane->get_InverseCoordinateTransform() : SPAtransf();
        frame.to_measure_origin = to_plane * punch->get_InverseOriginTranslation();
        frame.offset = SPAvector(punch->get_Distance1(), punch->get_Distance2(), 0.0);
        return true;
    }
    if (is_punch_feature_ver2(source)) {
        const auto* punch = static_cast<const punch_feature_ver2*>(source);
        frame.to_measure_origin = punch->get_InverseSketchPlaneTransform() * punch->get_InverseMeasureOriginTransform();
        // Subtracting the zero point turns the offset position into the vector that the frame
        // stores.
        frame.offset = punch->get_OffsetPosition() - SPAposition(0.0, 0.0, 0.0);
        return true;
    }
    return false;
}

bool PunchPatternFrames::outline_of(feature* source, PatternSourceOutline& outline)
{
    if (is_punch_feature(source)) {
        auto* punch = static_cast<punch_feature*>(source);
        SPAvector x, y, z;
        punch->get_Axes(x, y, z);
        const smpart* part = punch->get_SMPart();
        const double thickness = part != nullptr ? part->get_Thickness() : 0.0;
        older_punch::PreviewRow on_plane{};
        older_punch::PreviewRow offset{};
        // The count is held to the capacity of the outline's arrays, which the loop below fills by
        // index; a longer outline is cut off there.
        const int count =
            std::min(punch->get_PreviewOutline(punch->get_Position(), x, y, z, thickness, on_plane, offset),
                     PatternSourceOutline::capacity);
        if (count <= 0)
            return false;
        const sketch_plane* plane = punch->get_SketchPlaneEntity();
        // Points are multiplied from the left, so the inverse coordinate transform acts before the
        // placement. Without a plane the points pass unchanged.
        const SPAtransf to_model =
            plane != nullptr ? plane->get_InverseCoordinateTransform() * plane->get_PlacementTransform() : SPAtransf();
        outline.count = count;
        for (int k = 0; k < count; ++k) {
            const auto at = static_cast<std::size_t>(k);
            outline.lower[at] = on_plane[at] * to_model;
            outline.upper[at] = offset[at] * to_model;
            // The flat outline keeps the point as the preview gave it, without the move to model
            // space.
            outline.flat[at] = on_plane[at];
        }
        return true;
    }
    if (is_punch_feature_ver2(source)) {
        auto* punch = static_cast<punch_feature_ver2*>(source);
        // The shape is built on demand. The result of the rebuild is ignored because the flag is
        // asked again below, and a shape still not built gives false.
        if (!punch->get_ShapeBuilt())
            (void)punch->rebuild_DisplayObjects();
        const int count = std::min(punch->get_PointCount(), PatternSourceOutline::capacity);
        if (!punch->get_ShapeBuilt() || count <= 0)
            return false;
        outline.count = count;
        for (int k = 0; k < count; ++k) {
            const auto at = static_cast<std::size_t>(k);
            // These points are copied as they are; unlike the older punch's, they get no transform
            // here.
            outline.lower[at] = punch->get_PointArray(punch_feature_ver2::lower_outline)[at];
            outline.upper[at] = punch->get_PointArray(punch_feature_ver2::upper_outline)[at];
            outline.flat[at] = punch->get_PointArray(punch_feature_ver2::flat_outline)[at];
        }
        return true;
    }
    return false;
}

bool PunchPatternFrames::extent_of(const feature* source, double degrees, double& along_x, double& along_y)
{
    // Each generation has its own method for the size along axes turned by the given degrees; both
    // write straight into the caller's variables.
    if (is_punch_feature(source)) {
        static_cast<const punch_feature*>(source)->get_Extent(degrees, along_x, along_y);
        return true;
    }
    if (is_punch_feature_ver2(source)) {
        static_cast<const punch_feature_ver2*>(source)->get_SizeAtAngle(degrees, along_x, along_y);
        return true;
    }
    return false;
}

// Only the newer punches lay bodies of their own: the older punch's outline
// is all hole.
bool PunchPatternFrames::flat_bodies_of(feature* source, ENTITY_LIST& copies)
{
    // On false the list is left as it came.
    if (!is_punch_feature_ver2(source))
        return false;
    source->collect_Bodies2D(copies, false, 0.0);
    return true;
}
