/*
 * Keeps the general options, among them units, default file paths and model colours, and builds
 * the display objects that depend on them. Loading runs in layers: table defaults for the current
 * units, then paths computed from the program data folder, then the stored values. After that the
 * options file is matched to the units and UpdateMaterials pushes the result into the materials.
 * The units must therefore be set before defaults are taken.
 */
#include "options/options_general.h"

#include "options/neighbour_services.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

using options::PackedColor;
using options::rgb;
using options::RgbColor;
using options::same;
using options::unpack_color;

namespace {

using GeneralRow = options::OptionRow<COptionsGeneral>;

// Built once, on the first call, from the option list; each member's name doubles as its key, so a
// rename in the list changes the key.
const std::vector<GeneralRow>& general_rows()
{
    static const std::vector<GeneralRow> rows = {
#define OPTION(type, key, setter, mm, in, correction, flags, block)                                                    \
    options::make_row<COptionsGeneral, type>(#key, &COptionsGeneral::key, mm, in, options::correction,                 \
                                             OPTIONS_FLAGS_##flags, OPTIONS_BLOCK_##block),
#include "options/general_options.def"
#undef OPTION
    };
    return rows;
}

// The callers' paths use backslashes, so they pass through map_stored_path before being joined to
// the folder.
std::string program_file(std::string_view relative)
{
    return (services::program_data_folder() / services::map_stored_path(relative)).string();
}

}  // namespace

// The units are set explicitly because the first LoadSettings uses them to choose the defaults. No
// materials are created here; they stay null until UpdateMaterials runs.
COptionsGeneral::COptionsGeneral()
{
    options::set_defaults<COptionsGeneral>(*this, Rows(), options::units_millimeters);
    m_intUnitsType = options::units_millimeters;
}

COptionsGeneral::~COptionsGeneral() = default;

std::span<const options::OptionRow<COptionsGeneral>> COptionsGeneral::Rows() { return general_rows(); }

// Fills the paths that a fixed table cannot hold. It reads m_intUnitsType, where any value other
// than inches counts as millimetres.
void COptionsGeneral::SetComputedDefaults()
{
    m_strOptionsFileMillimeters = program_file("options_mm.txt");
    m_strOptionsFileInches = program_file("options_in.txt");
    m_strBendToolsDefaultPunchToolsFileMillimeters = program_file("Tools\\Wilson.pun");
    m_strBendToolsDefaultDieToolsFileMillimeters = program_file("Tools\\Wilson.die");
    m_strBendToolsDefaultPunchToolsFileInches = program_file("Tools\\Wilson_Inches.pun");
    m_strBendToolsDefaultDieToolsFileInches = program_file("Tools\\Wilson_Inches.die");
    const bool inches = m_intUnitsType == options::units_inches;
    m_strOptionsFile = inches ? m_strOptionsFileInches : m_strOptionsFileMillimeters;
    m_strBendToolsPunchToolsFile =
        inches ? m_strBendToolsDefaultPunchToolsFileInches : m_strBendToolsDefaultPunchToolsFileMillimeters;
    m_strBendToolsDieToolsFile =
        inches ? m_strBendToolsDefaultDieToolsFileInches : m_strBendToolsDefaultDieToolsFileMillimeters;
}

// Unlike SetComputedDefaults, an unknown units value leaves the current file alone.
void COptionsGeneral::SelectOptionsFileForUnits()
{
    if (m_intUnitsType == options::units_millimeters)
        m_strOptionsFile = m_strOptionsFileMillimeters;
    else if (m_intUnitsType == options::units_inches)
        m_strOptionsFile = m_strOptionsFileInches;
}

void COptionsGeneral::LoadSettings(bool defaults_only)
{
    options::set_defaults<COptionsGeneral>(*this, Rows(), m_intUnitsType);
    // Has to come before load_rows, or the computed paths would replace the stored ones.
    SetComputedDefaults();
    if (!defaults_only) {
        options::load_rows<COptionsGeneral>(*this, Rows(), section);
        // Loading can change the units and both per-unit file names, so the choice made from the
        // defaults is repeated. The tool files are not chosen again.
        SelectOptionsFileForUnits();
    }
    UpdateMaterials();
}

void COptionsGeneral::SaveSettings() { options::save_rows<COptionsGeneral>(*this, Rows(), section); }

// Stores this one value at once; the options file and other unit-dependent values stay as they
// are.
void COptionsGeneral::SetUnitsType(int units)
{
    m_intUnitsType = units;
    options::save_value(section, "m_intUnitsType", units);
}

// Expands the option list a second time, now into the one-value savers, with the flags column
// choosing the form of each.
#define OPTION(type, key, setter, mm, in, correction, flags, block)                                                    \
    OPTIONS_SAVER_DEF_##flags(COptionsGeneral, section, type, key, setter)
#include "options/general_options.def"
#undef OPTION

// Asks the profile directly, so it sees stored View settings rather than unsaved edits. Both
// conditions must hold; with nothing stored the shade type reads as 1 and the result is false.
bool COptionsGeneral::RunsShadedModeAsTransparency()
{
    auto& profile = services::SettingsProfile::current();
    return profile.get_int("OptionsView", "m_intShadeType", 1) == 0 &&
           profile.get_int("OptionsView", "m_blnRunShadedModeAsTransparencyMode", 0) != 0;
}

void COptionsGeneral::UpdateMaterials()
{
    const int sides = GetNumberOfSides();

    options::ensure_object(model_material_, "model material", options::create_material);
    if (model_material_) {
        // The texture needs both the switch and a file name; with an empty name the plain colour
        // is used.
        if (m_blnTextureModel && !m_strTextureModelFileName.empty()) {
            options::ensure_object(model_texture_, "model texture", options::create_texture);
            if (model_texture_)
                model_texture_->set_image_file(m_strTextureModelFileName);
            model_material_->set_texture(model_texture_);
            model_material_->set_base_color(rgb(1, 1, 1));
        } else {
            // Detaches the texture from the material but keeps model_texture_, so switching it on
            // again reuses the object.
            model_material_->set_texture(nullptr);
            // The colour is packed with red in the low byte: 0x00FF0000 comes out as blue.
            model_material_->set_base_color(unpack_color(m_colorModel));
        }
        // While shaded mode runs as transparency, the fixed 1.0 takes the place of the configured
        // value.
        model_material_->set_transparency(RunsShadedModeAsTransparency() ? 1.0 : GetTransparency());
        model_material_->set_num_sides(sides);
    }

    options::ensure_object(pattern_material_, "flat-pattern material", options::create_material);
    if (pattern_material_) {
        options::set_pattern_material(*pattern_material_, unpack_color(m_colorPattern),
                                      unpack_color(m_colorPatternSpecular));
    }

    options::ensure_object(highlight_material_, "highlight material", options::create_material);
    if (highlight_material_) {
        highlight_material_->set_base_color(GetHighlightColor());
        highlight_material_->set_num_sides(sides);
    }

    // Must be read before ensure_object, after which the pointer no longer tells a new style from
    // an old one. The shade model is set only on creation, width and point size on every call.
    const bool new_style = !reference_style_;
    options::ensure_object(reference_style_, "reference-dimension style", options::create_drawing_props);
    if (reference_style_) {
        if (new_style)
            reference_style_->set_shade_model(0);
        reference_style_->set_line_width(m_intSliderReferenceDimensionLineWidth);
        reference_style_->set_point_size(m_intSliderReferenceDimensionPointsSize);
    }
    options::ensure_object(reference_line_material_, "reference-dimension line material", options::create_material);
    // Reference dimensions use a fixed 1.0 and 2 instead of the general transparency and number of
    // sides, so those settings do not affect them.
    options::set_material(reference_line_material_.get(), m_rgbReferenceDimensionLineColor, 1.0, 2);
    options::ensure_object(reference_text_material_, "reference-dimension text material", options::create_material);
    options::set_material(reference_text_material_.get(), m_rgbReferenceDimensionTextColor, 1.0, 2);

    // Comes last, when the materials already hold their new values.
    options::update_active_view_filters();
}
