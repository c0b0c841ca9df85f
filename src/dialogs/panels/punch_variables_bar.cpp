#include "dialogs/panels/punch_variables_bar.h"

#include <QLineEdit>

#include "platform/services/string_table.h"
#include "punch/punch_feature.h"

namespace dialogs {
namespace {

using Kind = PanelField::Kind;
using punch = punch_feature;

std::vector<PanelField> punch_fields()
{
    return {{"Diameter", punch::diameter_id, Kind::real},     {"Size X", punch::size_x_id, Kind::real},
            {"Size Y", punch::size_y_id, Kind::real},         {"Distance 1", punch::distance1_id, Kind::real},
            {"Distance 2", punch::distance2_id, Kind::real},  {"Rotation", punch::angle_id, Kind::real},
            {"Insertion", punch::insertion_id, Kind::integer}, {"Dim", punch::dimension_display_id, Kind::flag}};
}

}  // namespace

CPunchVariablesBar::CPunchVariablesBar(QWidget* parent) : CFeatureParametersBar(punch_fields(), parent) {}

bool CPunchVariablesBar::accepts(const feature* shown) const { return is_punch_feature(shown); }

bool CPunchVariablesBar::flag_value(int parameter) const
{
    if (parameter == punch::dimension_display_id)
        return static_cast<const punch_feature*>(GetFeature())->get_DimensionDisplay();
    return CFeatureParametersBar::flag_value(parameter);
}

void CPunchVariablesBar::refresh_enabling()
{
    const bool circular = static_cast<const punch_feature*>(GetFeature())->get_Kind() == punch::Kind::circular;
    field(punch::diameter_id)->setEnabled(circular);
    for (int id : {punch::size_x_id, punch::size_y_id, punch::angle_id, punch::insertion_id})
        field(id)->setEnabled(!circular);
}

std::string CPunchVariablesBar::caption() const
{
    // "Circular", "Rectangular", "Obround" in the string table.
    constexpr int first_kind_text = 32991;
    return services::load_string(first_kind_text + static_cast<int>(
                                                        static_cast<const punch_feature*>(GetFeature())->get_Kind()));
}

}  // namespace dialogs
