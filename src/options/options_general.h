#pragma once
// The General options: unit system, precisions, colours, view behaviour, the
// option sets and their files, press-brake choices, part properties and the
// SAT and STEP export settings. Values are public members named after their
// profile values in section "OptionsGeneral"; the list is general_options.def.

#include <memory>
#include <optional>
#include <string_view>
#include <span>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "options/visual_objects.h"

class COptionsSheet;

class COptionsGeneral {
public:
    using PackedColor = options::PackedColor;
    using RgbColor = options::RgbColor;

    static constexpr std::string_view section = "OptionsGeneral";

#define OPTION(type, key, setter, mm, in, correction, flags, block) type key{};
#include "options/general_options.def"
#undef OPTION

    // In memory only: the option-set file of the unit system in force.
    std::string m_strOptionsFile;
    COptionsSheet* m_pOptionsSheet = nullptr;

    COptionsGeneral();
    COptionsGeneral(const COptionsGeneral&) = delete;
    COptionsGeneral& operator=(const COptionsGeneral&) = delete;
    ~COptionsGeneral();

    static std::span<const options::OptionRow<COptionsGeneral>> Rows();

    void LoadSettings(bool defaults_only);
    void SaveSettings();
    void UpdateMaterials();

    // Getters.
    int GetUnitsType() const { return m_intUnitsType; }
    int GetLengthPrecision() const { return m_intLengthPrecision; }
    int GetAnglePrecision() const { return m_intAnglePrecision; }
    int Get2SidedRendering() const { return m_bln2SidedRendering ? 2 : 0; }
    int GetNumberOfSides() const { return m_blnNumberOfSides ? 2 : 1; }
    // Whether the view's shaded mode is drawn as its transparency mode (View
    // options): models are then drawn opaque by their material.
    static bool RunsShadedModeAsTransparency();
    int GetMaximizeViews() const { return m_blnMaximizeViews ? 1 : 0; }
    int GetGradient3DBackground() const { return m_blnGradient3DBackground ? 1 : 0; }
    int GetTextureModel() const { return m_blnTextureModel ? 1 : 0; }
    int GetDisplayInventorExchange() const { return m_blnDisplayInventorExchange ? 1 : 0; }
    int GetDisplaySolidWorksExchange() const { return m_blnDisplaySolidWorksExchange ? 1 : 0; }
    PackedColor GetColorModel() const { return m_colorModel; }
    PackedColor GetColorPattern() const { return m_colorPattern; }
    PackedColor GetColorPatternSpecular() const { return m_colorPatternSpecular; }
    RgbColor GetColor2DBackground() const { return options::unpack_color(m_color2DBackground); }
    RgbColor GetColor3DBackground() const { return options::unpack_color(m_color3DBackground); }
    RgbColor GetColor3DBackground1() const { return options::unpack_color(m_color3DBackground1); }
    RgbColor GetColor3DBackground2() const { return options::unpack_color(m_color3DBackground2); }
    RgbColor GetColor3DBackground3() const { return options::unpack_color(m_color3DBackground3); }
    RgbColor GetColor3DBackground4() const { return options::unpack_color(m_color3DBackground4); }
    RgbColor GetWidgetsColor() const { return options::unpack_color(m_colorWidgets); }
    RgbColor GetHighlightColor() const { return options::unpack_color(m_colorHighlight); }
    double GetTransparency() const { return m_intTransparency * 0.01; }
    std::string GetTextureModelFileName() const { return m_strTextureModelFileName; }
    int GetViewSpeedSlider() const { return m_intViewSpeedSlider; }
    int GetPointSizeSlider() const { return m_intPointSizeSlider; }
    int GetLineSizeSlider() const { return m_intLineSizeSlider; }

    // The material objects themselves (null while not available).
    options::MaterialProps* GetModelMaterial() const { return model_material_.get(); }
    options::MaterialProps* GetPatternMaterial() const { return pattern_material_.get(); }
    // Counted references.
    std::shared_ptr<options::MaterialProps> GetHighlightMaterial() const { return highlight_material_; }
    std::shared_ptr<options::DrawingProps> GetReferenceDimensionStyle() const { return reference_style_; }
    std::shared_ptr<options::DrawingProps> GetReferenceDimensionDrawingProps() const { return reference_style_; }
    std::shared_ptr<options::MaterialProps> GetReferenceDimensionLineMaterial() const
    {
        return reference_line_material_;
    }
    std::shared_ptr<options::MaterialProps> GetReferenceDimensionTextMaterial() const
    {
        return reference_text_material_;
    }

    std::string GetOptionsFile() const { return m_strOptionsFile; }
    std::string GetOptionsFileMillimeters() const { return m_strOptionsFileMillimeters; }
    std::string GetOptionsFileInches() const { return m_strOptionsFileInches; }
    std::string GetCurrentOptionsName() const { return m_strCurrentOptionsName; }
    static std::string GetDefaultOptionsNameMillimeters() { return "Korvane_mm"; }
    static std::string GetDefaultOptionsNameInches() { return "Korvane_in"; }
    static std::string GetPrintOptionsNameMillimeters() { return "Korvane_mm_print"; }
    static std::string GetPrintOptionsNameInches() { return "Korvane_in_print"; }
    static std::string GetPreviewOptionsNameMillimeters() { return "Korvane_mm_preview"; }
    static std::string GetPreviewOptionsNameInches() { return "Korvane_in_preview"; }
    static std::string GetToolsOptionsNameMillimeters() { return "Korvane_mm_tools"; }
    static std::string GetToolsOptionsNameInches() { return "Korvane_in_tools"; }
    std::string GetDefaultPunchToolsFileMillimeters() const { return m_strBendToolsDefaultPunchToolsFileMillimeters; }
    std::string GetDefaultDieToolsFileMillimeters() const { return m_strBendToolsDefaultDieToolsFileMillimeters; }
    std::string GetDefaultPunchToolsFileInches() const { return m_strBendToolsDefaultPunchToolsFileInches; }
    std::string GetDefaultDieToolsFileInches() const { return m_strBendToolsDefaultDieToolsFileInches; }
    std::string GetBendToolsPunchToolsFile() const { return m_strBendToolsPunchToolsFile; }
    std::string GetBendToolsDieToolsFile() const { return m_strBendToolsDieToolsFile; }

    // Setters that write at once.
    void SetUnitsType(int units);
    void SetOptionsFile(std::string file) { m_strOptionsFile = std::move(file); }
#define OPTION(type, key, setter, mm, in, correction, flags, block) OPTIONS_SAVER_DECL_##flags(type, setter)
#include "options/general_options.def"
#undef OPTION

    // Named option sets (option-set files of m_strOptionsFile).
    bool ReadOptionSetBlock(const std::string& file, std::string_view set_name);
    void WriteOptionSetBlock(std::vector<std::string>& lines) const;
    void WriteOptionSet(std::string_view name, std::vector<std::string>& lines) const;
    bool LoadCurrentOptionSet();
    bool ApplyOptionSet(std::string_view name);
    // The names of the sets in the file, in file order with duplicates;
    // nothing when the file cannot be read (the set list then stays as it was).
    std::optional<std::vector<std::string>> ReadOptionSetNames() const;
    // Each returns true when the file was written.
    bool AppendOptionSet(std::string_view name);
    bool ReplaceCurrentOptionSet();
    bool RemoveCurrentOptionSet();

    // The unit switch: the radio buttons' commands, the whole-system reset
    // and the reset of stored dialog positions.
    void OnInchesClicked() { SwitchUnitsType(options::units_inches); }
    void OnMillimetersClicked() { SwitchUnitsType(options::units_millimeters); }
    // Returns true when the system was switched and reset.
    bool SwitchUnitsType(int new_units);
    void ResetAllSettings();
    void ResetDialogPositions();

private:
    void SetComputedDefaults();
    void SelectOptionsFileForUnits();
    bool RewriteOptionSetFile(const std::vector<std::string>& lines);

    std::shared_ptr<options::MaterialProps> model_material_;
    std::shared_ptr<options::TextureProps> model_texture_;
    std::shared_ptr<options::MaterialProps> pattern_material_;
    std::shared_ptr<options::MaterialProps> highlight_material_;
    std::shared_ptr<options::DrawingProps> reference_style_;
    std::shared_ptr<options::MaterialProps> reference_line_material_;
    std::shared_ptr<options::MaterialProps> reference_text_material_;
};
