/*
 * Turns a snap kind, coded as a single bit, into its string-table text; a combined value such as 3
 * matches no case and gives an empty string.
 */
#include "dialogs/unfold/unfold_codes.h"

#include "platform/services/string_table.h"

namespace dialogs {

std::string GetSnapKindName(int kind)
{
    switch (kind) {
    case 1:
        return services::load_string(41501);
    case 2:
        return services::load_string(41502);
    case 4:
        return services::load_string(41503);
    case 8:
        return services::load_string(41504);
    case 16:
        return services::load_string(41505);
    default:
        return {};
    }
}

}  // namespace dialogs
