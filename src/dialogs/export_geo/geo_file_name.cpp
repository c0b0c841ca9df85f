/*
 * Builds a proposed GEO file name by trying its sources in turn until one gives a text that isn't
 * empty.
 */
#include "dialogs/export_geo/geo_file_name.h"

namespace dialogs {

namespace {

// The text before its last c, when c stands after the first character.
bool cut_before_last(std::string& text, const char* characters)
{
    const std::size_t at = text.find_last_of(characters);
    // A text such as ".geo" stays whole, since a cut at 0 would empty it.
    if (at == std::string::npos || at == 0)
        return false;
    text.erase(at);
    return true;
}

}  // namespace

std::string propose_geo_file_name(const std::string& last_file, const std::string& frame_title,
                                  const std::string& document_title)
{
    std::string proposal;
    std::string last = last_file;
    if (!last.empty() && cut_before_last(last, ".")) {
        const std::size_t separator = last.find_last_of("\\/");
        // "C:\parts\a" has its last separator at 8, so title "Front" gives "C:\parts\Front";
        // without a title the folder isn't used.
        if (separator != std::string::npos && separator > 0 && !frame_title.empty())
            proposal = last.substr(0, separator + 1) + frame_title;
    }
    if (proposal.empty()) {
        proposal = frame_title;
        if (proposal.empty()) {
            proposal = document_title;
            cut_before_last(proposal, ".");
        }
    }
    return proposal + ".geo";
}

}  // namespace dialogs
