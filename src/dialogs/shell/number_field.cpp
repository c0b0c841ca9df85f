/*
 * Converts between doubles and edit field text, and gives back the unrounded value while the shown
 * text is untouched.
 */
#include "dialogs/shell/number_field.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "platform/services/number_text.h"

namespace dialogs {

std::string number_field_text(double value) { return services::ddx_double_to_text(value); }

bool read_number_field(std::string_view text, double& value)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    std::string plain(text);
    if (services::is_number_text(plain))
        return services::parse_double(plain, value);
    // The field also takes what it shows itself, such as 1e-09.
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double read = 0.0;
    // Reaching the end refuses trailing text as in 1e-09mm; the classic locale stops at the comma
    // in 1,5e3, so that is refused too.
    if (!(in >> read) || !in.eof() || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

bool read_number_field_or_kept(std::string_view text, std::string_view shown, double kept, double& value)
{
    // A kept 0.30000000000000004 is shown as 0.3; unedited, it comes back whole rather than as
    // 0.3.
    if (text == shown) {
        value = kept;
        return true;
    }
    return read_number_field(text, value);
}

}  // namespace dialogs
