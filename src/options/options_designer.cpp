/*
 * Keeps the start values of the design tools and the colours of the design aids, and turns those
 * colours into material objects. One option list is expanded here twice, into the row table and
 * into the one-value savers. The table drives defaults, profile and option set blocks alike.
 * UpdateMaterials then copies the colours into the materials, so it has to run after colours
 * change.
 */
#include "options/options_designer.h"

#include "options/option_set_block.h"
#include "options/option_set_file.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "options/units_in_force.h"

using options::rgb;
using options::RgbColor;
using options::same;

namespace {

using DesignerRow = options::OptionRow<COptionsDesigner>;

// The stringised member name serves as the row's key, so renaming a member in the list also
// renames its key. The list's mm and in values are pasted as written, while the correction gets an
// options:: prefix.
const std::vector<DesignerRow>& designer_rows()
{
    static const std::vector<DesignerRow> rows = {
#define OPTION(type, key, setter, mm, in, correction, flags, block)                                                    \
    options::make_row<COptionsDesigner, type>(#key, &COptionsDesigner::key, mm, in, options::correction,               \
                                              OPTIONS_FLAGS_##flags, OPTIONS_BLOCK_##block),
#include "options/designer_options.def"
#undef OPTION
    };
    return rows;
}

// The colours of the fourteen materials, in material order.
constexpr std::array<RgbColor COptionsDesigner::*, 14> material_colors = {
    &COptionsDesigner::m_rgbDimensionText,     &COptionsDesigner::m_rgbDimensionExtensionLine,
    &COptionsDesigner::m_rgbDimensionLine,     &COptionsDesigner::m_rgbGrid,
    &COptionsDesigner::m_rgbStaticConstLine,   &COptionsDesigner::m_rgbDynamicConstLine,
    &COptionsDesigner::m_rgbSnapPoints,        &COptionsDesigner::m_rgbSktchCoordSys,
    &COptionsDesigner::m_rgbInfiniteConstLine, &COptionsDesigner::m_rgbDimSys3DOrigin,
    &COptionsDesigner::m_rgbDimSys3DXaxis,     &COptionsDesigner::m_rgbDimSys3DYaxis,
    &COptionsDesigner::m_rgbDimSys3DZaxis,     &COptionsDesigner::m_rgbDimSys3DMeasurePoint,
};

}  // namespace

// Materials are requested here already, so the getters can deliver them before the first
// LoadSettings.
COptionsDesigner::COptionsDesigner()
{
    options::set_defaults<COptionsDesigner>(*this, Rows(), options::units_millimeters);
    UpdateMaterials();
}

COptionsDesigner::~COptionsDesigner() = default;

std::span<const DesignerRow> COptionsDesigner::Rows() { return designer_rows(); }

void COptionsDesigner::LoadSettings(bool defaults_only)
{
    // Defaults follow the units in force, unlike in the constructor, which takes millimetres.
    options::set_defaults<COptionsDesigner>(*this, Rows(), options::units_in_force());
    // The tool version survives a return to the defaults.
    m_intCreateSketchToolVersion = options::read_value(section, "m_intCreateSketchToolVersion", 1);
    if (!defaults_only)
        options::load_rows<COptionsDesigner>(*this, Rows(), section);
    UpdateMaterials();
}

void COptionsDesigner::SaveSettings()
{
    // A negative gap is raised to zero in memory too, so -0.5 becomes 0 for the tools as well as
    // in the profile.
    if (m_dblJoinCornerGap <= 0.0)
        m_dblJoinCornerGap = 0.0;
    options::save_rows<COptionsDesigner>(*this, Rows(), section);
}

void COptionsDesigner::WriteOptionSetBlock(std::vector<std::string>& lines) const
{
    options::write_block_rows<COptionsDesigner>(*this, Rows(), lines);
}

// Lines that match no row, or carry no value, are passed over. Only members change here; the
// materials keep their previous colours until UpdateMaterials runs.
bool COptionsDesigner::ReadOptionSetBlock(const std::string& file, std::string_view set_name)
{
    const auto read_line = [this](std::string_view line) {
        std::string value;
        if (const DesignerRow* row = options::find_block_row<COptionsDesigner>(Rows(), line, value);
            row && !value.empty())
            options::assign_block_text(*this, *row, value);
    };
    return options::read_option_set_block(file, set_name, options::designer_block_header, {}, read_line);
}

void COptionsDesigner::UpdateMaterials()
{
    options::ensure_tag(shared_property_, "designer shared property");
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        // Noted before ensure_object fills the slot, so the shared tag is attached once, on
        // creation. A slot still null after a failed creation is tried again on the next call.
        const bool created = !materials_[i];
        options::ensure_object(materials_[i], "designer material", options::create_material);
        if (created && materials_[i])
            materials_[i]->set_tag(shared_property_);
    }
    // The General options may not exist yet, for instance while this object is being constructed;
    // 0.75 and 1 stand in until a later call finds them.
    const bool general = COptionsHolder::HasGeneral();
    const double opacity = general ? COptionsHolder::GetGeneral().GetTransparency() : 0.75;
    const int sides = general ? COptionsHolder::GetGeneral().GetNumberOfSides() : 1;
    // Pairs slot i with colour i, so material_colors must keep the order that the getters' fixed
    // indexes rely on.
    for (std::size_t i = 0; i < materials_.size(); ++i)
        options::set_material(materials_[i].get(), this->*material_colors[i], opacity, sides);
}

// The flags column picks the macro that defines each saver. The header expands the same list for
// the declarations, so the two stay in step.
#define OPTION(type, key, setter, mm, in, correction, flags, block)                                                    \
    OPTIONS_SAVER_DEF_##flags(COptionsDesigner, section, type, key, setter)
#include "options/designer_options.def"
#undef OPTION
