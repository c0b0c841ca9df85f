// Where a circular pattern places its three dimensions in both view types;
// the panel, the drags and showing them are every pattern's
// (pattern_feature.cpp).

#include "features/polar_array_feature.h"

#include "features/pattern_display.h"

#include <cmath>

// The ring distance runs from the source's centre one step along the first
// ring direction D (the source's x axis turned by the start angle), set off
// to its right; the start angle opens from the x axis to D, the fill angle
// from D on. With a single ring there is no step to drag and no angle to
// spread over: those only show their value, as does the fill angle of a
// grid or of a full circle.
void polar_array_feature::update_display()
{
    if (!get_ShowDisplayObjects() || get_Suppressed() || get_Invalid())
        return;
    dimension_rows_.unplace_all();
    std::array<PatternViewFrame, 2> frames;
    if (pattern_view_frames(get_SourceFeatures(), get_SourceObjects(), frames)) {
        const double offset = feature_dimension_offset();
        const int ring_count = rings_.grid ? rings_.rings + 1 : rings_.rings;
        const bool single_ring = ring_count < 2;
        for (const PatternViewFrame& f : frames) {
            const SPAvector d = turned_about(f.x, f.normal, rings_.start_angle);
            const SPAvector filled = turned_about(d, f.normal, rings_.fill_angle);
            // Rings turn about the measure origin; a grid's about the punch.
            const SPAposition c = rings_.grid ? f.centre : f.measure_origin;
            const double leg = rings_.ring_distance != 0.0 ? std::abs(rings_.ring_distance) : 1.0;
            dimension_rows_.place(f.view_type, ring_distance_id, c, c + rings_.ring_distance * d, -(f.normal * d),
                                  f.normal, offset);
            dimension_rows_.place_angle(f.view_type, start_angle_id, {c, c + leg * f.x}, {c, c + leg * d}, c,
                                        -(f.normal * d), f.normal, offset);
            dimension_rows_.place_angle(f.view_type, fill_angle_id, {c, c + leg * d}, {c, c + leg * filled}, c,
                                        f.normal * d, f.normal, offset);
            dimension_rows_.set_derived(f.view_type, ring_distance_id, single_ring);
            dimension_rows_.set_derived(f.view_type, start_angle_id, single_ring);
            dimension_rows_.set_derived(f.view_type, fill_angle_id, single_ring || rings_.grid || rings_.full_circle);
        }
    }
    publish_Dimensions();
}
