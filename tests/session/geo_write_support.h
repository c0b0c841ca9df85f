#pragma once
// One part written as GEO the way Export GEO writes it: the settings of the
// profile's units, the part alone, into the file named. A test that needs
// another setting changes it in `adjust` before the writing.

#include <filesystem>
#include <functional>

#include "export/contours_geo/writer/geo_export_settings.h"
#include "export/contours_geo/writer/geo_writer.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/services/result.h"

namespace geo_write_test {

inline services::Result write_part_geo(smpart* part, const std::filesystem::path& file,
                                       const std::function<void(export_geo::GeoExportSettings&)>& adjust = {})
{
    export_geo::GeoWriter writer(export_geo::GeoExportSettings{});
    writer.settings().LoadSettings(export_geo::units_are_inches());
    if (adjust)
        adjust(writer.settings());
    ENTITY_LIST parts;
    parts.add(part);
    writer.SetParts(parts);
    return writer.WriteGeoFile(file);
}

}  // namespace geo_write_test
