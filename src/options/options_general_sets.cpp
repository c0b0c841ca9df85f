// The General options' part in named option sets: its block, and the set
// operations on the option-set file of the unit system in force.

#include <array>

#include "options/option_set_block.h"
#include "options/option_set_file.h"
#include "options/options_compensation.h"
#include "options/options_designer.h"
#include "options/options_general.h"
#include "options/option_strings.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/services/messages.h"

void COptionsGeneral::WriteOptionSetBlock(std::vector<std::string>& lines) const
{
    options::write_block_rows<COptionsGeneral>(*this, Rows(), lines);
}

// The set's values go straight into the members as its lines are read, with no staging copy, and
// materials are not refreshed here, so a caller that wants the new colours on screen must update
// them afterwards. The result is whatever the shared block reader reports.
bool COptionsGeneral::ReadOptionSetBlock(const std::string& file, std::string_view set_name)
{
    // These six options have their own fallback, handed to the block reader separately from the
    // line handler. The Unfolder group passes an empty callback in the same place.
    const auto reset_reference_dimensions = [this] {
        m_intSliderReferenceDimensionLineWidth = 1;
        m_intSliderReferenceDimensionTextSize = 14;
        m_intSliderReferenceDimensionPointsSize = 5;
        m_rgbReferenceDimensionLineColor = options::unpack_color(14671839);
        m_rgbReferenceDimensionTextColor = options::unpack_color(14671839);
        m_rgbReferenceDimensionPointsColor = options::rgb(1, 1, 0);
    };
    // Bare catalogue names in delivered sets stand for the program's catalogues.
    const std::array<std::pair<std::string_view, const std::string*>, 4> catalogues = {{
        {"Wilson.pun", &m_strBendToolsDefaultPunchToolsFileMillimeters},
        {"Wilson_Inches.pun", &m_strBendToolsDefaultPunchToolsFileInches},
        {"Wilson.die", &m_strBendToolsDefaultDieToolsFileMillimeters},
        {"Wilson_Inches.die", &m_strBendToolsDefaultDieToolsFileInches},
    }};
    // A line that matches no row, or that carries an empty value, changes nothing, so the option
    // keeps the value it had before the set was read.
    const auto read_line = [&](std::string_view line) {
        std::string value;
        const auto* row = options::find_block_row<COptionsGeneral>(Rows(), line, value);
        if (row == nullptr || value.empty())
            return;
        const bool punch = row->key == "m_strBendToolsPunchToolsFile";
        const bool die = row->key == "m_strBendToolsDieToolsFile";
        // Only the two tool-file rows have bare names swapped. A punch row holding "Wilson.pun"
        // receives the path in m_strBendToolsDefaultPunchToolsFileMillimeters, while a value that
        // equals no bare name falls through and is assigned as written.
        if (punch || die) {
            for (const auto& [bare, path] : catalogues) {
                if (value != bare)
                    continue;
                if (punch)
                    SetBendToolsPunchToolsFile(*path);
                else
                    SetBendToolsDieToolsFile(*path);
                // Leaving here keeps the general assignment below from putting the bare name back
                // over the path.
                return;
            }
        }
        options::assign_block_text(*this, *row, value);
    };
    return options::read_option_set_block(file, set_name, options::general_block_header, reset_reference_dimensions,
                                          read_line);
}

// Appends a snapshot of the live option values: the name line, then a header and rows for each of
// the four groups. Three groups are reached through COptionsHolder, so the sheet must exist. An
// empty name appends nothing.
void COptionsGeneral::WriteOptionSet(std::string_view name, std::vector<std::string>& lines) const
{
    if (name.empty())
        return;
    lines.push_back(options::option_set_name_line(name));
    lines.emplace_back(options::general_block_header);
    WriteOptionSetBlock(lines);
    lines.emplace_back(options::compensation_block_header);
    COptionsHolder::GetCompensation().WriteOptionSetBlock(lines);
    lines.emplace_back(options::designer_block_header);
    COptionsHolder::GetDesigner().WriteOptionSetBlock(lines);
    lines.emplace_back(options::unfolder_block_header);
    COptionsHolder::GetUnfolder().WriteOptionSetBlock(lines);
}

bool COptionsGeneral::LoadCurrentOptionSet()
{
    // Reading a block assigns members of this object, so local copies keep all four reads on the
    // same file and the same set.
    const std::string name = m_strCurrentOptionsName;
    const std::string file = m_strOptionsFile;
    ReadOptionSetBlock(file, name);
    COptionsHolder::GetCompensation().ReadOptionSetBlock(file, name);
    COptionsHolder::GetDesigner().ReadOptionSetBlock(file, name);
    // The result speaks for the Unfolder block alone; the other three results are dropped.
    return COptionsHolder::GetUnfolder().ReadOptionSetBlock(file, name);
}

// The name is set first because LoadCurrentOptionSet takes it from m_strCurrentOptionsName.
// Materials follow once all four blocks are read, since the Unfolder's materials also use
// General's colours and transparency. The Unfolder comes last because its call with true asks for
// the redraw, which then shows the other groups' changes too.
bool COptionsGeneral::ApplyOptionSet(std::string_view name)
{
    SetCurrentOptionsName(std::string(name));
    LoadCurrentOptionSet();
    UpdateMaterials();
    COptionsHolder::GetDesigner().UpdateMaterials();
    COptionsHolder::GetUnfolder().UpdateMaterials(true);
    return true;
}

std::optional<std::vector<std::string>> COptionsGeneral::ReadOptionSetNames() const
{
    const auto lines = options::read_option_set_lines(m_strOptionsFile);
    if (!lines)
        return std::nullopt;
    std::vector<std::string> names;
    for (const auto& line : *lines)
        if (auto name = options::option_set_name(line))
            names.emplace_back(*name);
    return names;
}

// Takes the complete new content of the file, not just a changed part, so callers pass on every
// line they want kept. Append, replace and remove all end here, which gives a failed write one
// message and a false result.
bool COptionsGeneral::RewriteOptionSetFile(const std::vector<std::string>& lines)
{
    std::string error;
    if (options::write_option_set_lines(m_strOptionsFile, lines, &error))
        return true;
    services::message_box(m_strOptionsFile + " " + options::string_or(41537, "is currently in use or is read only."));
    return false;
}

namespace {

// A set name that would break the file's framing is refused with a message.
bool check_set_name(std::string_view name)
{
    if (options::is_valid_option_set_name(name))
        return true;
    services::message_box("The name of an option set cannot contain \"$$\" or a line break.");
    return false;
}

}  // namespace

bool COptionsGeneral::AppendOptionSet(std::string_view name)
{
    if (name.empty() || !check_set_name(name))
        return false;
    // A file that cannot be read counts as empty here, so the first set can be stored before a
    // file exists. Replace and remove give up in that case instead.
    std::vector<std::string> lines =
        options::read_option_set_lines(m_strOptionsFile).value_or(std::vector<std::string>{});
    WriteOptionSet(name, lines);
    if (!RewriteOptionSetFile(lines))
        return false;
    // The new name becomes current only after the write succeeded; a failed write leaves the
    // former set selected.
    SetCurrentOptionsName(std::string(name));
    return true;
}

bool COptionsGeneral::ReplaceCurrentOptionSet()
{
    const auto lines = options::read_option_set_lines(m_strOptionsFile);
    if (!lines || !check_set_name(m_strCurrentOptionsName))
        return false;
    std::vector<std::string> result;
    bool skipping = false;
    for (const auto& line : *lines) {
        if (auto name = options::option_set_name(line)) {
            // With sets A, B and C and B current, A is copied, B's name line triggers a freshly
            // written B in the same place, B's old lines are dropped, and C's name line turns
            // copying on again. Lines before the first name line are kept. If no name matches, the
            // file is written back with the same lines.
            skipping = *name == m_strCurrentOptionsName;
            if (skipping) {
                WriteOptionSet(m_strCurrentOptionsName, result);
                continue;
            }
        }
        if (!skipping)
            result.push_back(line);
    }
    return RewriteOptionSetFile(result);
}

bool COptionsGeneral::RemoveCurrentOptionSet()
{
    const auto lines = options::read_option_set_lines(m_strOptionsFile);
    if (!lines)
        return false;
    std::vector<std::string> result;
    bool skipping = false;
    for (const auto& line : *lines) {
        // The flag changes before the test below, so the name line of the removed set goes
        // together with its block. Every set bearing the current name is dropped, and
        // m_strCurrentOptionsName itself stays as it was.
        if (auto name = options::option_set_name(line))
            skipping = *name == m_strCurrentOptionsName;
        if (!skipping)
            result.push_back(line);
    }
    return RewriteOptionSetFile(result);
}
