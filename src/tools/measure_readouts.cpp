/*
 * Formats measurements as text. The distance readout takes its number format from the General
 * options when there are any, while the descriptions of lines, arcs and ellipses use %g. The type
 * of an edge's curve decides the wording, and each of those descriptions is filled twice from one
 * format, with separators that make it several lines or a single bracketed one.
 */
#include "tools/measure_readouts.h"

#include <cmath>
#include <cstdio>

#include "model/operations/model_queries.h"
#include "options/options_holder.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"

namespace {

std::string length_text(double value)
{
    if (COptionsHolder::HasGeneral())
        return COptionsHolder::FormatValue(value, false, true);
    // Without options the value still reads, at the default precision.
    char text[64];
    // %g keeps six significant digits and drops trailing zeros: 12.50 reads 12.5.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// An ellipse whose axes differ by no more than this is drawn and
// described as a circle: tessellation of a circle often leaves a ratio a
// hair off 1.
constexpr double circle_ratio_tolerance = 1e-6;

// The conversions in format must match the arguments in number and type. Text beyond 255
// characters is cut off.
template <class... Args>
std::string filled(const char* format, Args... args)
{
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

std::string measure_distance_text(const SPAposition& origin, const SPAposition& measure_point)
{
    const SPAvector v = measure_point - origin;
    return "dX = " + length_text(v.x()) + "\ndY = " + length_text(v.y()) + "\ndZ = " + length_text(v.z()) +
           "\nL = " + length_text(v.len());
}

MeasuredEntityTexts describe_measured_entity(ENTITY* entity)
{
    MeasuredEntityTexts texts;
    if (entity == nullptr || !is_EDGE(entity))
        return texts;
    auto* edge = static_cast<EDGE*>(entity);
    const CURVE* curve = edge->geometry();
    if (curve == nullptr)
        return texts;
    if (is_STRAIGHT(curve)) {
        if (edge->start() == nullptr || edge->end() == nullptr)
            return texts;
        const double length =
            (get_vertex_model_position(edge->end()) - get_vertex_model_position(edge->start())).len();
        // The separators are arguments, so a length of 12.5 gives two lines here and "Line (Length
        // = 12.5)" below.
        texts.text = filled("Line%sLength = %g%s", "\n", length, "");
        texts.short_text = filled("Line%sLength = %g%s", " (", length, ")");
    } else if (is_ELLIPSE(curve)) {
        const auto* ellipse = static_cast<const ELLIPSE*>(curve);
        const double radius = ellipse->major_axis().len();
        const double ratio = ellipse->radius_ratio();
        // A ratio of 0.9999999 is only 1e-7 from 1 and reads as an arc; 0.5 reads as an ellipse. A
        // full circle is also called "Arc".
        if (std::fabs(ratio - 1.0) > circle_ratio_tolerance) {
            texts.text = filled("Ellipse%sRadius = %g%sRatio = %g%s", "\n", radius, "\n", ratio, "");
            texts.short_text = filled("Ellipse%sRadius = %g%sRatio = %g%s", " (", radius, " ", ratio, ")");
        } else {
            texts.text = filled("Arc%sRadius = %g%s", "\n", radius, "");
            texts.short_text = filled("Arc%sRadius = %g%s", " (", radius, ")");
        }
    } else if (is_INTCURVE(curve)) {
        texts.text = texts.short_text = "Spline";
    } else {
        texts.text = texts.short_text = curve->type_name();
    }
    return texts;
}
