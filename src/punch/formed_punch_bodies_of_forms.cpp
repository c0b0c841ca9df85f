/*
 * Turns a punch tool's kind and values into one call of the matching form builder and hands back
 * the body it gives. build_formed_body sends the formed kinds to build; when no body results,
 * because the kind is plain or the values were refused, refusal composes the text that why()
 * returns. That text belongs to the latest call alone, since each build overwrites it.
 */
#include "punch/formed_punch_bodies_of_forms.h"

#include "punch/forms/revolved_forms.h"
#include "punch/forms/stretched_forms.h"
#include "punch/punch_tool.h"

#include <cstdio>

namespace punch {

namespace {

// Every form is built popped down: the feature mirrors its copy through the
// middle of the sheet when it pops up, so one body serves both sides.
constexpr bool pop_down = true;

const char* form_name(PunchToolKind kind)
{
    switch (kind) {
    case PunchToolKind::dimple_circular: return "circular dimple";
    case PunchToolKind::dimple_obround: return "obround dimple";
    case PunchToolKind::louver_1: return "closed-end louver";
    case PunchToolKind::louver_2: return "open-end louver";
    case PunchToolKind::ball_imprint: return "ball imprint";
    case PunchToolKind::anchorage: return "anchorage";
    case PunchToolKind::countersink: return "countersink";
    default: return "plain punch";
    }
}

BODY* build(const punch_tool& tool, double t)
{
    // Must start null: the revolved builders leave it untouched when they refuse their values, and
    // build_formed_body reads null as a refusal.
    BODY* out = nullptr;
    const auto v = [&](int i) { return tool.value(i); };
    switch (tool.kind()) {
    case PunchToolKind::dimple_circular:
        // The builder wants the angle between opposite walls, while the tool holds the wall's
        // slope from the flat sheet: 45 gives 180 - 90 = 90, and 90 gives 0, an upright wall. The
        // hole flag can stay true because a hole diameter of 0 gives a floor that runs to the
        // axis.
        forms::build_dimple_circular_form(v(member::diameter), 180.0 - 2.0 * v(member::dimple_angle),
                                          v(member::depth), true, v(member::hole_diameter), t, pop_down, out);
        break;
    case PunchToolKind::dimple_obround: {
        // The tool's length is overall; with ends the straight part is
        // shorter by one width.
        const bool ends = v(member::create_ends) != 0.0;
        // A tool 30 long and 10 wide has a straight part of 20 with ends and 30 without.
        const double straight = ends ? v(member::size_x) - v(member::size_y) : v(member::size_x);
        forms::build_dimple_obround_form(straight, v(member::size_y), v(member::stretched_depth), t, ends, pop_down,
                                         out);
        break;
    }
    case PunchToolKind::louver_1:
        forms::build_louver_1_form(v(member::size_x), v(member::size_y), v(member::stretched_depth), t, pop_down, out);
        break;
    case PunchToolKind::louver_2:
        forms::build_louver_2_form(v(member::size_x), v(member::size_y), v(member::louver_2_angle),
                                   v(member::louver_2_depth), t, pop_down, out);
        break;
    case PunchToolKind::ball_imprint:
        forms::build_ball_imprint_form(v(member::diameter), v(member::depth), t, pop_down, out);
        break;
    case PunchToolKind::anchorage:
        forms::build_anchorage_form(v(member::diameter), t, pop_down, out);
        break;
    case PunchToolKind::countersink:
        forms::build_countersink_form(v(member::diameter_bottom), v(member::diameter_top),
                                      v(member::countersink_angle), t, pop_down, out);
        break;
    default:
        break;
    }
    return out;
}

std::string refusal(const punch_tool& tool, double t)
{
    std::string values;
    const PunchToolLayout& layout = punch_tool_layout(tool.kind());
    char number[32];
    for (int i = 0; i < layout.member_count; ++i) {
        // %g keeps six significant digits, so a value and its separator fit in the 32 characters,
        // and two nearly equal values may read alike.
        std::snprintf(number, sizeof number, "%s%g", i == 0 ? "" : ", ", tool.value(i));
        values += number;
    }
    std::snprintf(number, sizeof number, "%g", t);
    return std::string("the ") + form_name(tool.kind()) + " form (" + values + ") cannot be built at thickness " +
           number;
}

}  // namespace

BODY* FormBuilderBodies::build_formed_body(const punch_tool& tool, double thickness)
{
    BODY* body = is_plain_punch_kind(tool.kind()) ? nullptr : build(tool, thickness);
    why_ = body != nullptr ? std::string() : refusal(tool, thickness);
    return body;
}

}  // namespace punch
