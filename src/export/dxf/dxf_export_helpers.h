#pragma once
// Small tests the DXF writers share.

#include "model/root/export_dxf_settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace export_dxf {

// Exact, case-sensitive membership; false for an empty list.
bool ContainsText(const std::vector<std::string>& list, std::string_view text);
// Whether the bend texts ask for bend lines lifted by their angle along Z
// instead of texts: the up text exactly "<Z=A>" (either letter in either
// case) and the down text exactly "<Z=-A>" likewise.
bool UsesZAngleTexts(const ExportDxfSettings& settings);

}  // namespace export_dxf
