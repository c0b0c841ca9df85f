/*
 * Turns corner sizes into the sentences a user reads. One function judges a typed number alone;
 * the others walk the corner records attached to a fillet or chamfer and compare the size each
 * corner used with the size asked for. The features are only read, so the used sizes must already
 * be in the records when these functions run.
 */
#include "dialogs/panels/corner_panel_messages.h"

#include <cmath>

#include "features/chamfer_attributes.h"
#include "features/chamfer_feature.h"
#include "features/fillet_attributes.h"
#include "dialogs/shell/field_check.h"
#include "features/fillet_feature.h"
#include "options/options_holder.h"

namespace dialogs {

namespace {

// A corner took less than asked when it falls short by more than rounding.
bool took_less_than_asked(double used, double asked) { return used > 0.0 && used < asked - 1e-9 * std::max(1.0, asked); }

std::string value_text(double value)
{
    // Without general options the number still gets a text, in the fixed six decimals of
    // std::to_string: 2.5 becomes "2.500000".
    return COptionsHolder::HasGeneral() ? COptionsHolder::FormatValue(value, false, true) : std::to_string(value);
}

std::string corners_text(int count) { return count == 1 ? "1 corner" : std::to_string(count) + " corners"; }

}  // namespace

std::string refused_corner_size(std::string_view what, bool read, double value)
{
    // This test must come first: value means nothing when read is false, and a NaN would pass both
    // comparisons below, since each of them is false for it.
    if (!read || !std::isfinite(value))
        return std::string(what) + " must be a number.";
    if (value <= 0.0)
        return std::string(what) + " must be greater than 0.";
    // The bound every typed size keeps (field_check.h): beyond it the corner
    // would only be cut as far as its edges allow, and the geometry of such
    // a size overflows.
    if (value > largest_typed_size)
        return std::string(what) + " must be at most " + shown_number(largest_typed_size) + ".";
    return {};
}

std::string reduced_fillet_corners(const fillet_feature& fillet)
{
    int reduced = 0;
    // Starting from the asked radius is enough, because each counted corner used less. Asked 5
    // with corners at 5, 3 and 2 gives reduced 2 and smallest 2. A corner whose used radius is 0
    // is not counted.
    double smallest = fillet.get_FilletRadius();
    for (const ATTRIB_FILLETDATA* c = find_ATTRIB_FILLETDATA(&fillet); c != nullptr;
         c = find_next_ATTRIB_FILLETDATA(c))
        if (took_less_than_asked(c->get_UsedRadius(), fillet.get_FilletRadius())) {
            ++reduced;
            smallest = std::min(smallest, c->get_UsedRadius());
        }
    if (reduced == 0)
        return {};
    return "The edges of " + corners_text(reduced) + " are too short for the radius " +
           value_text(fillet.get_FilletRadius()) + ": rounded with the largest they allow (down to " + value_text(smallest) +
           ").";
}

std::string fillet_apply_without_visible_change(const fillet_feature& fillet, bool radius_changed)
{
    const std::string radius = value_text(fillet.get_FilletRadius());
    // Tested before radius_changed, so a fillet without corners gets this text whether or not its
    // radius changed.
    if (find_ATTRIB_FILLETDATA(&fillet) == nullptr)
        return "The radius " + radius + " is used for the corners picked next.";
    if (!radius_changed)
        return "Nothing changed: the radius is already " + radius + ".";
    return {};
}

std::string reduced_chamfer_corners(const chamfer_feature& chamfer)
{
    int reduced = 0;
    for (const ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(&chamfer); c != nullptr;
         c = find_next_ATTRIB_CHAMFERDATA(c)) {
        double d1 = 0.0, d2 = 0.0;
        c->effective_Distances(d1, d2);
        // Only a distance the mode drives is asked for; the other is derived.
        const int mode = chamfer.get_ChamferMode();
        const bool short1 = mode != chamfer_feature::distance2_and_angle && took_less_than_asked(c->get_UsedDistance1(), d1);
        const bool short2 = mode != chamfer_feature::distance1_and_angle && took_less_than_asked(c->get_UsedDistance2(), d2);
        // A corner short on both distances still counts once, since the message gives a number of
        // corners.
        if (short1 || short2)
            ++reduced;
    }
    if (reduced == 0)
        return {};
    return "The edges of " + corners_text(reduced) +
           " are too short for the chamfer: cut with the largest distances they allow.";
}

}  // namespace dialogs
