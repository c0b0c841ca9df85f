/*
 * Holds the bend compensation choice and moves it between memory, the settings profile and option
 * set files. The row table drives loading and saving, while option set blocks are written and read
 * key by key. Loading repairs the method, derives its caption and records it as applied. Later
 * edits, option set reads and the fallback in saving change only the chosen method.
 * RegenerateIfMethodChanged compares the two, so it belongs after those changes.
 */
#include "options/options_compensation.h"

#include <array>

#include "options/option_set_file.h"
#include "options/option_strings.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"

namespace {

using CompensationRow = options::OptionRow<COptionsCompensation>;

// Also the bounds check for the caption array in MethodCaption, so the range and the seven
// captions must change together. The initial -1 of the member fails it.
bool valid_method(int method) { return method >= 0 && method <= 6; }

std::string standard_k_factor_file() { return (services::program_data_folder() / "Standard.kkf").string(); }

}  // namespace

// The span points into a function-local static built on the first call, so it stays valid for
// callers that keep it.
std::span<const CompensationRow> COptionsCompensation::Rows()
{
    static const std::vector<CompensationRow> rows = {
        options::make_row<COptionsCompensation, int>("m_intCompensationMethod",
                                                     &COptionsCompensation::m_intCompensationMethod, 3, options::same,
                                                     options::none, OPTIONS_FLAGS_S),
        options::make_row<COptionsCompensation, std::string>("m_strKFactorFileName",
                                                             &COptionsCompensation::m_strKFactorFileName, "",
                                                             options::same, options::none, OPTIONS_FLAGS_S),
        options::make_row<COptionsCompensation, int>("m_intConstantKFactor",
                                                     &COptionsCompensation::m_intConstantKFactor, 75, options::same,
                                                     options::none, OPTIONS_FLAGS_S),
    };
    return rows;
}

// The array is indexed by the method number itself, so its entries must stay in the order of
// CompensationMethod. Method 6 with a current material named Mild Steel gives "Acc. to material
// (Mild Steel)" where the English text is used; without a material name the suffix is left off.
std::string COptionsCompensation::MethodCaption(int method)
{
    static constexpr std::array<std::pair<int, std::string_view>, 7> captions = {{
        {61597, "None (Template)"},
        {61598, "DIN 6935"},
        {61599, "Constant"},
        {61600, "K-factor File"},
        {61601, "Projected outside"},
        {61602, "Projected inside"},
        {62010, "Acc. to material"},
    }};
    if (!valid_method(method))
        return {};
    const auto [id, english] = captions[static_cast<std::size_t>(method)];
    std::string caption = options::string_or(id, english);
    if (method == compensation_according_to_material) {
        if (auto material = options::current_material(); material && !material->name.empty())
            caption += " (" + material->name + ")";
    }
    return caption;
}

void COptionsCompensation::LoadSettings(bool defaults_only)
{
    // The units argument makes no difference here, as each row uses the same default for both
    // units.
    options::set_defaults<COptionsCompensation>(*this, Rows(), options::units_millimeters);
    // The row's default for the file name is empty because the real one depends on the program
    // data folder. It must be set before the rows are loaded, or it would overwrite the user's
    // stored file.
    m_strKFactorFileName = standard_k_factor_file();
    if (!defaults_only)
        options::load_rows<COptionsCompensation>(*this, Rows(), section);
    // The rows apply no correction, so a stored 9 would get this far; it becomes 1, not the table
    // default of 3.
    if (!valid_method(m_intCompensationMethod))
        m_intCompensationMethod = compensation_din_6935;
    m_strMethodName = MethodCaption(m_intCompensationMethod);
    // What was just loaded counts as applied, so a load alone causes no regeneration.
    m_intAppliedMethod = m_intCompensationMethod;
}

void COptionsCompensation::SaveSettings()
{
    // Only a definite "no" triggers the fallback; any other answer keeps method 3. The check comes
    // before save_rows so that the profile receives the replaced method.
    if (m_intCompensationMethod == compensation_k_factor_file &&
        options::k_factor_file_readable(m_strKFactorFileName) == options::ServiceAnswer::no) {
        m_intCompensationMethod = compensation_din_6935;
        m_strMethodName = MethodCaption(m_intCompensationMethod);
        // The flag is set before the box opens, and later saves still fall back, but silently.
        if (!k_factor_warning_shown_) {
            k_factor_warning_shown_ = true;
            services::message_box(
                options::string_or(41461, "No K-factor file is specified\nor the file is missing/corrupt."));
        }
    }
    options::save_rows<COptionsCompensation>(*this, Rows(), section);
}

void COptionsCompensation::WriteOptionSetBlock(std::vector<std::string>& lines) const
{
    lines.push_back(options::option_key_line("m_intCompensationMethod", std::to_string(m_intCompensationMethod)));
    lines.push_back(options::option_key_line("m_intConstantKFactor", std::to_string(m_intConstantKFactor)));
    lines.push_back(options::option_key_line("m_strKFactorFileName", m_strKFactorFileName));
}

// Lines with an empty value leave the member as it was. The applied method is not touched, so a
// set that brings another method is noticed by RegenerateIfMethodChanged.
bool COptionsCompensation::ReadOptionSetBlock(const std::string& file, std::string_view set_name)
{
    const auto read_line = [this](std::string_view line) {
        std::string value;
        if (options::read_option_value(line, "m_intCompensationMethod", value)) {
            if (value.empty())
                return;
            m_intCompensationMethod = options::parse_int_prefix(value);
            if (valid_method(m_intCompensationMethod))
                m_strMethodName = MethodCaption(m_intCompensationMethod);
        } else if (options::read_option_value(line, "m_intConstantKFactor", value)) {
            if (!value.empty())
                m_intConstantKFactor = options::parse_int_prefix(value);
        } else if (options::read_option_value(line, "m_strKFactorFileName", value)) {
            if (value.empty())
                return;
            // Delivered sets name the program's own table by its bare name.
            m_strKFactorFileName = value == "Standard.kkf" ? standard_k_factor_file() : value;
        }
    };
    return options::read_option_set_block(file, set_name, options::compensation_block_header, {}, read_line);
}

options::ServiceAnswer COptionsCompensation::RegenerateIfMethodChanged()
{
    options::ServiceAnswer answer = options::ServiceAnswer::no;
    if (m_intCompensationMethod != m_intAppliedMethod)
        answer = options::regenerate_active_model();
    // Recorded whatever the answer was, so a regeneration that did not succeed is not tried again
    // until the method changes once more.
    m_intAppliedMethod = m_intCompensationMethod;
    return answer;
}
