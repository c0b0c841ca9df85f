/*
 * Moves punch start values and display settings between plain structs and the application's
 * options object. Access to the Designer options goes through punch_designer_sheet, which is asked
 * anew at each call, so a sheet that appears later is used from the next call on. Loads read the
 * option members directly, while saves go through one setter per value and write what they are
 * given without checking it. The two functions at the end, for rounding and for parameter texts,
 * do not use the Designer options.
 */
#include "punch/punch_designer_options.h"

#include "model/operations/parameter_names.h"
#include "options/options_designer.h"
#include "options/options_holder.h"

#include <cstdio>

namespace punch {

namespace {

// The sheet is tested before GetDesigner is called, because the conditional evaluates only the
// branch it picks. The pointer is borrowed: callers test it for null, use it at once and never
// delete it.
COptionsDesigner* punch_designer_sheet()
{
    return COptionsHolder::GetSheet() != nullptr ? &COptionsHolder::GetDesigner() : nullptr;
}

}  // namespace

bool designer_dimension_display()
{
    const COptionsDesigner* d = punch_designer_sheet();
    // Without options the dimensions are shown; the null test must stay first because it guards
    // the member access.
    return d == nullptr || d->m_blnPunchDialogBarDimensionDisplay;
}

DesignerSnap designer_snap()
{
    const COptionsDesigner* d = punch_designer_sheet();
    if (d == nullptr)
        return {};
    // Filled by position as snap, grid, spacing. The two switches are adjacent, so exchanging them
    // would still compile.
    return {d->m_blnSnap, d->m_blnGrid, d->m_dblSketchSnap};
}

int designer_snap_filter()
{
    const COptionsDesigner* d = punch_designer_sheet();
    // The fallback has all sixteen low bits set, the same filter the older punch passes to
    // update_SnapPoints when its handle is pressed.
    return d != nullptr ? d->m_intSnapPointsType : 0xffff;
}

double designer_widget_length()
{
    const COptionsDesigner* d = punch_designer_sheet();
    // This fallback stands only here, not in a struct default, so a change to the structs does not
    // reach it.
    return d != nullptr ? d->m_dblPunchWidgetLenght : 2.0;
}

int designer_text_size()
{
    const COptionsDesigner* d = punch_designer_sheet();
    return d != nullptr ? d->m_intTextSize : 14;
}

double designer_arrow_size()
{
    const COptionsDesigner* d = punch_designer_sheet();
    return d != nullptr ? d->m_dblArrowSize : 3.5;
}

RoundPunchDefaults load_round_punch_defaults()
{
    const COptionsDesigner* d = punch_designer_sheet();
    if (d == nullptr)
        return {};
    return {d->m_dblPunchDiameter};
}

void save_round_punch_defaults(const RoundPunchDefaults& values)
{
    if (COptionsDesigner* d = punch_designer_sheet())
        d->SetPunchDiameter(values.diameter);
}

StretchedPunchDefaults load_stretched_punch_defaults()
{
    const COptionsDesigner* d = punch_designer_sheet();
    if (d == nullptr)
        return {};
    // The order must follow the struct's fields: both sizes, rotation, insertion point. Braces
    // refuse narrowing conversions, so a fractional option cannot slip into the integer insertion
    // point, but two exchanged sizes would go unnoticed.
    return {d->m_dblPunchSizeX, d->m_dblPunchSizeY, d->m_dblPunchRotationDegrees, d->m_intPunchInsertionCenter};
}

void save_stretched_punch_defaults(const StretchedPunchDefaults& values)
{
    // The older punch ends a drag step by saving its current values here when it is not circular,
    // so the next load returns the dragged sizes.
    if (COptionsDesigner* d = punch_designer_sheet()) {
        d->SetPunchSizeX(values.size_x);
        d->SetPunchSizeY(values.size_y);
        d->SetPunchRotationDegrees(values.rotation_degrees);
        d->SetPunchInsertionCenter(values.insertion_point);
    }
}

PolygonPunchDefaults load_polygon_punch_defaults()
{
    const COptionsDesigner* d = punch_designer_sheet();
    if (d == nullptr)
        return {};
    // Positional again: diameter, edge count, inside switch, rotation.
    return {d->m_dblPunchPolygonDiameter, d->m_intPunchPolygonNumberOfEdges, d->m_blnPunchPolygonInsideDiameter,
            d->m_dblPunchPolygonRotationDegrees};
}

void save_polygon_punch_defaults(const PolygonPunchDefaults& values)
{
    if (COptionsDesigner* d = punch_designer_sheet()) {
        d->SetPunchPolygonDiameter(values.diameter);
        d->SetPunchPolygonNumberOfEdges(values.edges);
        d->SetPunchPolygonInsideDiameter(values.inside_diameter);
        d->SetPunchPolygonRotationDegrees(values.rotation_degrees);
    }
}

DimpleCircularDefaults load_dimple_circular_defaults()
{
    const COptionsDesigner* d = punch_designer_sheet();
    if (d == nullptr)
        return {};
    // The pop-down switch sits between depth and angle, and the hole diameter comes last; a field
    // added to the struct must be added here at the same place.
    return {d->m_dblDimpleCircularDiameter, d->m_dblDimpleCircularDepth, d->m_blnDimpleCircularPopDown,
            d->m_dblDimpleCircularAngleDegrees, d->m_dblDimpleCircularHoleDiameter};
}

void save_dimple_circular_defaults(const DimpleCircularDefaults& values)
{
    if (COptionsDesigner* d = punch_designer_sheet()) {
        d->SetDimpleCircularDiameter(values.diameter);
        d->SetDimpleCircularDepth(values.depth);
        d->SetDimpleCircularPopDown(values.pop_down);
        d->SetDimpleCircularAngleDegrees(values.angle_degrees);
        d->SetDimpleCircularHoleDiameter(values.hole_diameter);
    }
}

CountersinkDefaults load_countersink_defaults()
{
    const COptionsDesigner* d = punch_designer_sheet();
    if (d == nullptr)
        return {};
    // Top diameter before bottom; exchanging them would compile and silently swap the two.
    return {d->m_dblCounterSinkDiameterTop, d->m_dblCounterSinkDiameterBottom, d->m_dblCounterSinkAngleDegrees,
            d->m_blnCounterSinkPopDown};
}

void save_countersink_defaults(const CountersinkDefaults& values)
{
    if (COptionsDesigner* d = punch_designer_sheet()) {
        d->SetCounterSinkDiameterTop(values.diameter_top);
        d->SetCounterSinkDiameterBottom(values.diameter_bottom);
        d->SetCounterSinkAngleDegrees(values.angle_degrees);
        d->SetCounterSinkPopDown(values.pop_down);
    }
}

AnchorageDefaults load_anchorage_defaults()
{
    const COptionsDesigner* d = punch_designer_sheet();
    if (d == nullptr)
        return {};
    return {d->m_dblAnchorageDiameter, d->m_blnAnchoragePopDown};
}

void save_anchorage_defaults(const AnchorageDefaults& values)
{
    if (COptionsDesigner* d = punch_designer_sheet()) {
        d->SetAnchorageDiameter(values.diameter);
        d->SetAnchoragePopDown(values.pop_down);
    }
}

BallImprintDefaults load_ball_imprint_defaults()
{
    const COptionsDesigner* d = punch_designer_sheet();
    if (d == nullptr)
        return {};
    return {d->m_dblBallImprintDiameter, d->m_dblBallImprintDepth, d->m_blnBallImprintPopDown};
}

void save_ball_imprint_defaults(const BallImprintDefaults& values)
{
    if (COptionsDesigner* d = punch_designer_sheet()) {
        d->SetBallImprintDiameter(values.diameter);
        d->SetBallImprintDepth(values.depth);
        d->SetBallImprintPopDown(values.pop_down);
    }
}

StretchedFormedDefaults load_dimple_obround_defaults()
{
    const COptionsDesigner* d = punch_designer_sheet();
    // The shared struct starts depth at 2.0, which suits the louvers' loads; this kind overrides
    // it with 1.0 and keeps the other defaults, such as 20 by 5.
    if (d == nullptr)
        return {.depth = 1.0};
    // Designated initializers must keep the order in which the struct declares its fields. The
    // angle is not named, so it stays at its default of 6.0.
    return {.size_x = d->m_dblDimpleObroundSizeX,
            .size_y = d->m_dblDimpleObroundSizeY,
            .rotation_degrees = d->m_dblDimpleObroundRotationDegrees,
            .insertion_point = d->m_intDimpleObroundInsertionCenter,
            .depth = d->m_dblDimpleObroundDepth,
            .pop_down = d->m_blnDimpleObroundPopDown,
            .create_ends = d->m_blnDimpleObroundCreateEnds};
}

void save_dimple_obround_defaults(const StretchedFormedDefaults& values)
{
    // The angle has no setter here, so a changed angle_degrees in values is dropped.
    if (COptionsDesigner* d = punch_designer_sheet()) {
        d->SetDimpleObroundSizeX(values.size_x);
        d->SetDimpleObroundSizeY(values.size_y);
        d->SetDimpleObroundRotationDegrees(values.rotation_degrees);
        d->SetDimpleObroundDepth(values.depth);
        d->SetDimpleObroundInsertionCenter(values.insertion_point);
        d->SetDimpleObroundPopDown(values.pop_down);
        d->SetDimpleObroundCreateEnds(values.create_ends);
    }
}

StretchedFormedDefaults load_louver_1_defaults()
{
    const COptionsDesigner* d = punch_designer_sheet();
    if (d == nullptr)
        return {};
    // Angle and create_ends are not read for this kind and stay at 6.0 and true, whatever was
    // passed to the last save.
    return {.size_x = d->m_dblLouver1SizeX,
            .size_y = d->m_dblLouver1SizeY,
            .rotation_degrees = d->m_dblLouver1RotationDegrees,
            .insertion_point = d->m_intLouver1InsertionCenter,
            .depth = d->m_dblLouver1Depth,
            .pop_down = d->m_blnLouver1PopDown};
}

void save_louver_1_defaults(const StretchedFormedDefaults& values)
{
    if (COptionsDesigner* d = punch_designer_sheet()) {
        d->SetLouver1SizeX(values.size_x);
        d->SetLouver1SizeY(values.size_y);
        d->SetLouver1RotationDegrees(values.rotation_degrees);
        d->SetLouver1Depth(values.depth);
        d->SetLouver1InsertionCenter(values.insertion_point);
        d->SetLouver1PopDown(values.pop_down);
    }
}

StretchedFormedDefaults load_louver_2_defaults()
{
    const COptionsDesigner* d = punch_designer_sheet();
    if (d == nullptr)
        return {};
    // The only stretched load that reads angle_degrees; create_ends keeps its default of true.
    return {.size_x = d->m_dblLouver2SizeX,
            .size_y = d->m_dblLouver2SizeY,
            .rotation_degrees = d->m_dblLouver2RotationDegrees,
            .insertion_point = d->m_intLouver2InsertionCenter,
            .depth = d->m_dblLouver2Depth,
            .pop_down = d->m_blnLouver2PopDown,
            .angle_degrees = d->m_dblLouver2AngleDegrees};
}

void save_louver_2_defaults(const StretchedFormedDefaults& values)
{
    if (COptionsDesigner* d = punch_designer_sheet()) {
        d->SetLouver2SizeX(values.size_x);
        d->SetLouver2SizeY(values.size_y);
        // The angle and the rotation below are separate options of the same type, so a mix-up
        // would not be caught by the compiler.
        d->SetLouver2AngleDegrees(values.angle_degrees);
        d->SetLouver2RotationDegrees(values.rotation_degrees);
        d->SetLouver2Depth(values.depth);
        d->SetLouver2InsertionCenter(values.insertion_point);
        d->SetLouver2PopDown(values.pop_down);
    }
}

void save_punch_type(int kind)
{
    // The kind is stored as a bare number, without a range check.
    if (COptionsDesigner* d = punch_designer_sheet())
        d->SetPunchType(kind);
}

SPAposition round_to_length_precision(const SPAposition& p)
{
    // Rounding belongs to the holder and not to the Designer part, so the sheet is tested
    // directly. Without one the point comes back unrounded.
    if (COptionsHolder::GetSheet() == nullptr)
        return p;
    const RoundedPosition r = COptionsHolder::RoundPosition(p.x(), p.y(), p.z());
    return {r.x, r.y, r.z};
}

std::string parameter_text(int id, double value)
{
    char buffer[160];
    // %g keeps six significant digits and drops trailing zeros: 12.50 shows as 12.5, 12.3456789 as
    // 12.3457 and 1234567 as 1.23457e+06. snprintf cuts the text at 159 characters and still
    // terminates it, so an overlong name loses the value at the end and does not overrun the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%s (%g)", get_parameter_name(static_cast<ParameterId>(id)).c_str(), value);
    return buffer;
}

}  // namespace punch
