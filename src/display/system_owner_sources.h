#pragma once

// The coordinate and dimension systems as the display objects read them.
// The systems live on a floor below the display and cannot derive from the
// display's source interfaces, so the display reads them through these
// small readers, made for one call over the owner.

#include <optional>
#include <string>

#include "display/owner_sources.h"

class ENTITY;

namespace dimensions {
class coordinate_system3d;
}

namespace display {

// A coordinate system labels the reference widget being dragged with its
// prompt, at the reference's position.
class CoordinateSystemLabelReader final : public ParameterLabelSource {
public:
    explicit CoordinateSystemLabelReader(const dimensions::coordinate_system3d& system) : system_(system) {}
    bool parameter_label(int parameter_id, vm_vec3& position, std::string& text) const override;

private:
    const dimensions::coordinate_system3d& system_;
};

// Whose labels a widget shows while dragged: a feature's own, or a
// coordinate system's through the reader (made in `reader`); null for every
// other owner.
const ParameterLabelSource* parameter_label_source(const ENTITY* owner,
                                                   std::optional<CoordinateSystemLabelReader>& reader);

}  // namespace display
