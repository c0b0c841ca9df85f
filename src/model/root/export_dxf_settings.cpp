/*
 * Expands a .def list into one static table of settings, finds rows by name and fills a settings
 * object with defaults. Each row carries a pointer to the member it describes, so the settings can
 * be walked without naming them. A row's kind, member pointer and two defaults all follow from one
 * member type, which lets set_defaults fetch the value by type without looking at the kind.
 */
#include "model/root/export_dxf_settings.h"

#include "options/option_values.h"
#include "platform/services/string_table.h"

namespace {

// The general template has no body, so a member type without a specialisation fails the build.
template <class T>
DxfSettingKind kind_of();
template <>
DxfSettingKind kind_of<int>()
{
    return DxfSettingKind::integer;
}
template <>
DxfSettingKind kind_of<bool>()
{
    return DxfSettingKind::flag;
}
template <>
DxfSettingKind kind_of<double>()
{
    return DxfSettingKind::real;
}
template <>
DxfSettingKind kind_of<std::string>()
{
    return DxfSettingKind::text;
}

// The default as the member's type: flags are written 0 and 1 in the table.
template <class T, class V>
DxfSettingValue default_value(V v)
{
    // Only a view is kept, so the characters must outlive the static table, as a string literal
    // does. The cast in the other branch makes a flag's 1 a bool, so the variant holds bool and
    // not int.
    if constexpr (std::is_same_v<T, std::string>)
        return std::string_view(v);
    else
        return static_cast<T>(v);
}

template <class T>
DxfSettingRow make_row(int number, std::string_view name, std::string_view member, T ExportDxfSettings::*field,
                       DxfSettingValue mm, DxfSettingValue in, int string_id)
{
    return {number, name, member, kind_of<T>(), field, mm, in, string_id};
}

}  // namespace

const std::array<DxfSettingRow, export_dxf_setting_count>& export_dxf_setting_rows()
{
    // The array size must match the list: an extra entry does not compile, and a missing one would
    // leave a blank row with a null member pointer.
    static const std::array<DxfSettingRow, export_dxf_setting_count> rows = {
#define DXF_SETTING(n, kind, Name, mm, in, string_id)                                                                  \
    make_row(n, #Name, "m_" #kind #Name, &ExportDxfSettings::m_##kind##Name,                                           \
             default_value<DXF_SETTING_TYPE_##kind>(mm), default_value<DXF_SETTING_TYPE_##kind>(in), string_id),
#include "model/root/export_dxf_settings.def"
#undef DXF_SETTING
    };
    return rows;
}

const DxfSettingRow* find_export_dxf_setting(std::string_view name)
{
    for (const DxfSettingRow& row : export_dxf_setting_rows())
        if (row.name == name)
            return &row;
    return nullptr;
}

void ExportDxfSettings::set_defaults(int units)
{
    for (const DxfSettingRow& row : export_dxf_setting_rows()) {
        // Any value other than units_inches selects the millimetre defaults.
        const DxfSettingValue& value = units == options::units_inches ? row.inches : row.millimeters;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    std::string text(std::get<std::string_view>(value));
                    if (row.string_id != 0) {
                        // The built-in text stays when the string table returns nothing; a
                        // string_id of 0 skips the lookup.
                        std::string translated = services::load_string(row.string_id);
                        if (!translated.empty())
                            text = std::move(translated);
                    }
                    this->*member = std::move(text);
                } else {
                    this->*member = std::get<T>(value);
                }
            },
            row.field);
    }
}
