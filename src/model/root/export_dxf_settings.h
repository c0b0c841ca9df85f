#pragma once
// The DXF export settings as plain values: one member per row of
// export_dxf_settings.def, in preset order, and a row table (number, name,
// kind, member, defaults) that presets, the model's copy and tests walk, so
// no setting is spelt twice. Texts are UTF-8.

#include <array>
#include <string>
#include <string_view>
#include <variant>

#define DXF_SETTING_TYPE_int int
#define DXF_SETTING_TYPE_bln bool
#define DXF_SETTING_TYPE_dbl double
#define DXF_SETTING_TYPE_str std::string

struct ExportDxfSettings {
#define DXF_SETTING(n, kind, Name, mm, in, string_id) DXF_SETTING_TYPE_##kind m_##kind##Name{};
#include "model/root/export_dxf_settings.def"
#undef DXF_SETTING

    // Every setting at its built-in default for the unit system
    // (options::units_inches or options::units_millimeters); the column
    // titles and punch prefixes follow the interface language.
    void set_defaults(int units);

    bool operator==(const ExportDxfSettings&) const = default;
};

inline constexpr int export_dxf_setting_count = 100;

enum class DxfSettingKind { integer, flag, real, text };

using DxfSettingMember = std::variant<int ExportDxfSettings::*, bool ExportDxfSettings::*, double ExportDxfSettings::*,
                                      std::string ExportDxfSettings::*>;
using DxfSettingValue = std::variant<int, bool, double, std::string_view>;

struct DxfSettingRow {
    int number;               // 1..100, the preset order
    std::string_view name;    // without the m_ and kind prefix ("ContourColor")
    std::string_view member;  // the member's name ("m_intContourColor")
    DxfSettingKind kind;
    DxfSettingMember field;
    DxfSettingValue millimeters;
    DxfSettingValue inches;
    int string_id;  // 0: none
};

// The rows in preset order; row i has number i + 1.
const std::array<DxfSettingRow, export_dxf_setting_count>& export_dxf_setting_rows();
// The row of a name ("ContourColor"), or nullptr.
const DxfSettingRow* find_export_dxf_setting(std::string_view name);
