#pragma once
// The file name the Export GEO dialog proposes: the folder of the last
// exported GEO file with the view's frame title, else the frame title, else
// the document's title without its extension; ".geo" appended.

#include <string>

namespace dialogs {

std::string propose_geo_file_name(const std::string& last_file, const std::string& frame_title,
                                  const std::string& document_title);

}  // namespace dialogs
