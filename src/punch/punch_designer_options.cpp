#include "punch/punch_designer_options.h"

#include "model/operations/parameter_names.h"
#include "options/options_designer.h"
#include "options/options_holder.h"

#include <cstdio>

namespace punch {

namespace {

COptionsDesigner* punch_designer_sheet()
{
    return COptionsHolder::GetSheet() != nullptr ? &COptionsHolder::GetDesigner() : nullptr;
}

}  // namespace

bool designer_dimension_display()
{
    const COptionsDesigner* d = punch_designer_sheet();
    return d == nullptr || d->m_blnPunchDialogBarDimensionDisplay;
}

DesignerSnap designer_snap()
{
    const COptionsDesigner* d = punch_designer_sheet();
    if (d == nullptr)
        return {};
    return {d->m_blnSnap, d->m_blnGrid, d->m_dblSketchSnap};
}

int designer_snap_filter()
{
    const COptionsDesigner* d = punch_designer_sheet();
    return d != nullptr ? d->m_intSnapPointsType : 0xffff;
}

double designer_widget_length()
{
    const COptionsDesigner* d = punch_designer_sheet();
    return d != nullptr ? d->m_dblPunchWidgetLenght : 2.0;
}

int designer_text_size()
{
    const COptionsDesigner* d = punch_designer_sheet();
    return d != nullptr ? d->m_intTextSize : 14;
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
    return {d->m_dblPunchSizeX, d->m_dblPunchSizeY, d->m_dblPunchRotationDegrees, d->m_intPunchInsertionCenter};
}

void save_stretched_punch_defaults(const StretchedPunchDefaults& values)
{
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

void save_punch_type(int kind)
{
    if (COptionsDesigner* d = punch_designer_sheet())
        d->SetPunchType(kind);
}

SPAposition round_to_length_precision(const SPAposition& p)
{
    if (COptionsHolder::GetSheet() == nullptr)
        return p;
    const RoundedPosition r = COptionsHolder::RoundPosition(p.x(), p.y(), p.z());
    return {r.x, r.y, r.z};
}

std::string parameter_text(int id, double value)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s (%g)", get_parameter_name(static_cast<ParameterId>(id)).c_str(), value);
    return buffer;
}

}  // namespace punch
