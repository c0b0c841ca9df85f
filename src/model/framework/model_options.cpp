/*
 * Gathers the option values that new parts, model roots and edge helpers start from. Each function
 * asks HasGeneral first and falls back on defaults when it is false, so callers get usable values
 * in either state. The results are returned by value.
 */
#include "model/framework/model_options.h"

#include <cmath>
#include <string_view>
#include <variant>

#include "options/options_holder.h"

namespace {

// The page's millimetre default of one row; the rows are the one list of
// defaults, so the model never repeats them.
template <class T, class Page>
T default_of(std::string_view key)
{
    // A key without a row gives T{}, and std::get throws when the row holds a type other than T.
    const auto* row = options::find_row(Page::Rows(), key);
    return row != nullptr ? std::get<T>(row->millimeters) : T{};
}

}  // namespace

PartDisplayOptions current_part_display_options()
{
    if (COptionsHolder::HasGeneral()) {
        const COptionsGeneral& general = COptionsHolder::GetGeneral();
        // The loaded transparency is a fraction and the result a percentage; lround matters
        // because 0.29 * 100.0 falls just below 29 and a plain cast would give 28.
        return {general.GetColorModel(), general.GetColorPattern(), general.GetColorPatternSpecular(),
                static_cast<int>(std::lround(general.GetTransparency() * 100.0)),
                general.GetTextureModel() != 0 ? general.GetTextureModelFileName() : std::string()};
    }
    using options::PackedColor;
    const bool texture = default_of<int, COptionsGeneral>("m_blnTextureModel") != 0;
    return {default_of<PackedColor, COptionsGeneral>("m_colorModel"),
            default_of<PackedColor, COptionsGeneral>("m_colorPattern"),
            default_of<PackedColor, COptionsGeneral>("m_colorPatternSpecular"),
            default_of<int, COptionsGeneral>("m_intTransparency"),
            texture ? default_of<std::string, COptionsGeneral>("m_strTextureModelFileName") : std::string()};
}

int current_snap_points_type()
{
    if (COptionsHolder::HasGeneral())
        return COptionsHolder::GetDesigner().m_intSnapPointsType;
    return default_of<int, COptionsDesigner>("m_intSnapPointsType");
}

EdgeToleranceOptions current_edge_tolerance_options()
{
    // Built once, on the first call, and kept, so the reference below stays valid when it is bound
    // to it.
    static const COptionsUnfolder defaults;
    const COptionsUnfolder& unfolder = COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder() : defaults;
    return {unfolder.GetSplineCurveTol(), unfolder.GetToleranceToConection(), unfolder.m_blnCheckIsSplineCurveALine};
}
