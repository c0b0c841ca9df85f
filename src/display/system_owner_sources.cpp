/*
 * Picks the object that answers label queries for a dragged widget's owner, and converts a
 * coordinate system's label position from SPAposition to vm_vec3.
 */
#include "display/system_owner_sources.h"

#include "dimensions/systems/coordinate_system3d.h"
#include "model/design/feature.h"
#include "platform/vm/math/spa_convert.h"

namespace display {

bool CoordinateSystemLabelReader::parameter_label(int parameter_id, vm_vec3& position, std::string& text) const
{
    SPAposition at;
    if (!system_.widget_label(parameter_id, at, text))
        return false;
    position = vm_from_spa(at);
    return true;
}

const ParameterLabelSource* parameter_label_source(const ENTITY* owner,
                                                   std::optional<CoordinateSystemLabelReader>& reader)
{
    if (dynamic_cast<const feature*>(owner) != nullptr)
        return dynamic_cast<const ParameterLabelSource*>(owner);
    // The returned pointer aims into the caller's optional, so it is good only while that optional
    // lives and is not emplaced again.
    if (dimensions::is_coordinate_system3d(owner))
        return &reader.emplace(*static_cast<const dimensions::coordinate_system3d*>(owner));
    return nullptr;
}

}  // namespace display
