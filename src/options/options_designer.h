#pragma once
// The Designer options: display settings of the design aids and the start
// values of every design tool, in section "OptionsDesigner". Tools read the
// members directly and write back what the user confirmed through the
// one-value savers. The list is designer_options.def.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "options/visual_objects.h"

class COptionsSheet;

class COptionsDesigner {
public:
    using RgbColor = options::RgbColor;
    static constexpr std::string_view section = "OptionsDesigner";

#define OPTION(type, key, setter, mm, in, correction, flags, block) type key{};
#include "options/designer_options.def"
#undef OPTION

    // Slider ranges; the load corrections of these four values use the same.
    struct SliderRange {
        int minimum;
        int maximum;
    };
    SliderRange m_rangeDimLineWidth{1, 5};
    SliderRange m_rangeGridLinesWidth{1, 5};
    SliderRange m_rangeTextSize{5, 25};
    SliderRange m_rangeCoordSystemSize{1, 20};

    COptionsSheet* m_pOptionsSheet = nullptr;

    COptionsDesigner();
    COptionsDesigner(const COptionsDesigner&) = delete;
    COptionsDesigner& operator=(const COptionsDesigner&) = delete;
    ~COptionsDesigner();

    static std::span<const options::OptionRow<COptionsDesigner>> Rows();

    void LoadSettings(bool defaults_only);
    void SaveSettings();
    bool ReadOptionSetBlock(const std::string& file, std::string_view set_name);
    void WriteOptionSetBlock(std::vector<std::string>& lines) const;
    void UpdateMaterials();

    // Counted references (null while not available).
    std::shared_ptr<options::MaterialProps> GetDimensionTextMaterial() const { return materials_[0]; }
    std::shared_ptr<options::MaterialProps> GetDimensionExtensionLineMaterial() const { return materials_[1]; }
    std::shared_ptr<options::MaterialProps> GetDimensionLineMaterial() const { return materials_[2]; }
    std::shared_ptr<options::MaterialProps> GetGridMaterial() const { return materials_[3]; }
    std::shared_ptr<options::MaterialProps> GetStaticConstLineMaterial() const { return materials_[4]; }
    std::shared_ptr<options::MaterialProps> GetDynamicConstLineMaterial() const { return materials_[5]; }
    std::shared_ptr<options::MaterialProps> GetSnapPointsMaterial() const { return materials_[6]; }
    std::shared_ptr<options::MaterialProps> GetSketchCoordSysMaterial() const { return materials_[7]; }
    std::shared_ptr<options::MaterialProps> GetInfiniteConstLineMaterial() const { return materials_[8]; }

    std::string GetCreateSketchPunchName() const { return m_strCreateSketchPunchName; }
    std::string GetCreateSketchDieName() const { return m_strCreateSketchDieName; }
    std::string GetCreateSketchPunchCatalogueName() const { return m_strCreateSketchPunchCatalogueName; }
    std::string GetCreateSketchDieCatalogueName() const { return m_strCreateSketchDieCatalogueName; }
    std::string GetPunchDescription() const { return m_strPunchDescription; }

#define OPTION(type, key, setter, mm, in, correction, flags, block) OPTIONS_SAVER_DECL_##flags(type, setter)
#include "options/designer_options.def"
#undef OPTION

private:
    // The shared property object attached to every material, then one
    // material per colour option (the getters above index into it).
    std::shared_ptr<options::VisualTag> shared_property_;
    std::array<std::shared_ptr<options::MaterialProps>, 14> materials_;
};
