/*
 * Runs the unfolding options from one table of rows: defaults, profile loading and saving, and
 * option-set blocks all walk the same rows. The colours among them feed a set of shared materials,
 * which UpdateMaterials brings into line after construction and after each load. Reading an
 * option-set block does not do this, so its caller has to. The group also keeps a two-way link to
 * at most one unfold dialog sheet, which is told about changes when a refresh is asked for.
 */
#include "options/options_unfolder.h"

#include <array>

#include "options/neighbour_services.h"
#include "options/option_set_block.h"
#include "options/option_set_file.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "options/units_in_force.h"
#include "platform/services/string_table.h"

using options::rgb;
using options::RgbColor;
using options::same;
using options::unpack_color;

namespace {

using UnfolderRow = options::OptionRow<COptionsUnfolder>;

// Built on the first call and kept until the program ends, so the spans given out by Rows stay
// valid. The key text is made from the member's own name, which means that renaming a member also
// changes the key its value is stored under.
const std::vector<UnfolderRow>& unfolder_rows()
{
    static const std::vector<UnfolderRow> rows = {
#define OPTION(type, key, setter, mm, in, correction, flags, block)                                                    \
    options::make_row<COptionsUnfolder, type>(#key, &COptionsUnfolder::key, mm, in, options::correction,               \
                                              OPTIONS_FLAGS_##flags, OPTIONS_BLOCK_##block),
#include "options/unfolder_options.def"
#undef OPTION
    };
    return rows;
}

}  // namespace

// Without this the options group would keep a pointer to a destroyed sheet and call it at the next
// refresh.
CUnfoldDialogSheetLink::~CUnfoldDialogSheetLink()
{
    if (registered_with_)
        registered_with_->UnregisterUnfoldSheet(this);
}

COptionsUnfolder::COptionsUnfolder()
{
    options::set_defaults<COptionsUnfolder>(*this, Rows(), options::units_millimeters);
    // Defined only after the first load; the constructed state is black.
    m_rgbAutRef = m_rgbAutOpp = m_rgbManSel = m_rgbManCur = m_rgbManCan = m_rgbManUnfolded = m_rgbDirPlus =
        m_rgbDirMinus = RgbColor{};
    m_blnCheckFacesToImportedBodies = false;
    UpdateMaterials(false);
}

// Clears the sheet's back pointer, so that a sheet outliving this group does not call into it from
// its own destructor.
COptionsUnfolder::~COptionsUnfolder() { SetUnfoldSheet(nullptr); }

std::span<const UnfolderRow> COptionsUnfolder::Rows() { return unfolder_rows(); }

void COptionsUnfolder::LoadSettings(bool defaults_only)
{
    // Defaults go in first and stored values over them, so an option with no stored value keeps
    // the default of the unit system in force.
    options::set_defaults<COptionsUnfolder>(*this, Rows(), options::units_in_force());
    // The part name from the string table replaces the built-in default before the profile is
    // read, so a name the user has stored still wins.
    if (auto name = services::find_string(41690); name && !name->empty())
        m_strUnfoldPartNameDefault = *name;
    if (!defaults_only)
        options::load_rows<COptionsUnfolder>(*this, Rows(), section);
    UpdateMaterials(false);
}

void COptionsUnfolder::SaveSettings() { options::save_rows<COptionsUnfolder>(*this, Rows(), section); }

void COptionsUnfolder::WriteOptionSetBlock(std::vector<std::string>& lines) const
{
    options::write_block_rows<COptionsUnfolder>(*this, Rows(), lines);
}

bool COptionsUnfolder::ReadOptionSetBlock(const std::string& file, std::string_view set_name)
{
    const auto read_line = [this](std::string_view line) {
        std::string value;
        if (const UnfolderRow* row = options::find_block_row<COptionsUnfolder>(Rows(), line, value);
            row && !value.empty())
            options::assign_block_text(*this, *row, value);
    };
    const bool found = options::read_option_set_block(file, set_name, options::unfolder_block_header, {}, read_line);
    // Keeps the limit above zero whatever the set contained: 0 or a negative value becomes 0.0001,
    // while 0.5 stays. It is applied even when the set was not found.
    if (m_dblDrawBendLinesIf <= 0.0001)
        m_dblDrawBendLinesIf = 0.0001;
    return found;
}

// Keeps both ends of the link in step: the sheet held here points back to this group, and a sheet
// that is replaced loses its back pointer. Passing null only unlinks.
void COptionsUnfolder::SetUnfoldSheet(CUnfoldDialogSheetLink* sheet)
{
    if (m_pUnfoldSheet == sheet)
        return;
    if (m_pUnfoldSheet)
        m_pUnfoldSheet->registered_with_ = nullptr;
    m_pUnfoldSheet = sheet;
    if (sheet) {
        // Must happen before the back pointer is set below, because the other group's
        // unregistering sets that same pointer to null.
        if (sheet->registered_with_ && sheet->registered_with_ != this)
            sheet->registered_with_->UnregisterUnfoldSheet(sheet);
        sheet->registered_with_ = this;
    }
}

void COptionsUnfolder::UnregisterUnfoldSheet(CUnfoldDialogSheetLink* sheet)
{
    // A sheet that has already been replaced is ignored, so its late destruction cannot drop the
    // newer one.
    if (sheet && m_pUnfoldSheet == sheet)
        SetUnfoldSheet(nullptr);
}

void COptionsUnfolder::UpdateMaterials(bool refresh)
{
    // Made once; later calls only set their properties, so holders of a
    // reference see every change.
    options::ensure_tag(m_tagUnfold, "unfold tag");
    options::ensure_tag(m_tagUnfolded, "unfolded tag");
    const std::array<std::pair<std::shared_ptr<options::MaterialProps>*, const char*>, 9> materials = {{
        {&m_matAutRef, "reference side material"},
        {&m_matAutOpp, "opposite side material"},
        {&m_matDirPlus, "direction arrow material"},
        {&m_matManSel, "selected face material"},
        {&m_matManCur, "current face material"},
        {&m_matManCan, "candidate face material"},
        {&m_matManUnfolded, "unfolded face material"},
        {&m_matWidgets, "unfold widgets material"},
        {&m_matHighlight, "unfold highlight material"},
    }};
    for (const auto& [material, what] : materials) {
        // The tag is given only when the material is first made, which is why both tags are
        // prepared above. A material that could not be made stays null and is tried again on the
        // next call.
        const bool created = !*material;
        options::ensure_object(*material, what, options::create_material);
        if (created && *material)
            (*material)->set_tag(material == &m_matManUnfolded ? m_tagUnfolded : m_tagUnfold);
    }
    const bool new_style = !m_stylePointLine;
    options::ensure_object(m_stylePointLine, "unfold point and line style", options::create_drawing_props);
    if (new_style && m_stylePointLine)
        m_stylePointLine->set_shade_model(0);

    // While the holder is still constructing its sheet there is no General group to ask, so 0.75
    // and one side serve until the first load. Later a stored transparency of 40 gives 0.4.
    const bool general = COptionsHolder::HasGeneral();
    const double opacity = general ? COptionsHolder::GetGeneral().GetTransparency() : 0.75;
    const int sides = general ? COptionsHolder::GetGeneral().GetNumberOfSides() : 1;
    options::set_material(m_matDirPlus.get(), m_rgbDirPlus, opacity, sides);
    options::set_material(m_matManSel.get(), m_rgbManSel, opacity, sides);
    options::set_material(m_matManCur.get(), m_rgbManCur, opacity, sides);
    options::set_material(m_matManCan.get(), m_rgbManCan, opacity, sides);
    options::set_material(m_matManUnfolded.get(), m_rgbManUnfolded, opacity, sides);
    options::set_material(m_matAutRef.get(), m_rgbAutRef, opacity, sides);
    options::set_material(m_matAutOpp.get(), m_rgbAutOpp, opacity, sides);
    // These two colours and the point and line sizes belong to General, so without it the objects
    // keep the state they were created with.
    if (general) {
        const auto& options_general = COptionsHolder::GetGeneral();
        options::set_material(m_matWidgets.get(), options_general.GetWidgetsColor(), opacity, sides);
        options::set_material(m_matHighlight.get(), options_general.GetHighlightColor(), opacity, sides);
        if (m_stylePointLine) {
            m_stylePointLine->set_point_size(options_general.GetPointSizeSlider());
            m_stylePointLine->set_line_width(options_general.GetLineSizeSlider());
        }
    }

    // Construction and loading stop here; only a caller passing true reaches the dialog and the
    // view.
    if (!refresh)
        return;
    if (m_pUnfoldSheet) {
        const bool redrawn = m_pUnfoldSheet->UpdateDirectionArrow();
        m_pUnfoldSheet->UpdatePageTexts();
        // The sheet has already redrawn for its direction arrow, so a second repaint is spared.
        // The page texts are updated in either case.
        if (redrawn)
            return;
    }
    options::repaint_active_view();
}

// Expands the same option list a second time, now into setters whose form is picked by the flags
// word, so one entry in the list serves both the row table and the setters.
#define OPTION(type, key, setter, mm, in, correction, flags, block)                                                    \
    OPTIONS_SAVER_DEF_##flags(COptionsUnfolder, section, type, key, setter)
#include "options/unfolder_options.def"
#undef OPTION
