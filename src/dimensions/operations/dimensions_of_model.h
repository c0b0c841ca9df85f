#pragma once

// The dimensions seam answered by the reference dimensions: the model
// root's rebuild after a regeneration, the erase of a dimension, the end
// positions a snap point on a dimension reads, and the creation forms the
// pipe and tool-profile builders call; the features' own dimensions are
// passed on to the display's FeatureDimensionDrawing. Installed by
// session::start_layers, after the dimension classes are registered.

#include "model/neighbours/dimensions_neighbour.h"

namespace dimensions {

class DimensionsOfModel final : public DimensionsNeighbour {
public:
    bool rebuild_reference_dimensions(ENTITY* manager) override;
    bool is_reference_dimension(const ENTITY* e) override;
    ENTITY* reference_dimension_owner(ENTITY* dimension) override;
    bool reference_dimension_end_positions(const ENTITY* dimension, SPAposition& first, SPAposition& second) override;
    bool create_reference_dimension(const SPAposition& first, const SPAposition& second,
                                    const SPAposition& text_position, int kind, int standard_plane,
                                    double plane_offset, const std::string& text) override;
    bool create_reference_dimension_in_plane(const SPAposition& first, const SPAposition& second,
                                             const SPAposition& text_position, int kind,
                                             const DimensionPlanePoints& plane, double plane_offset,
                                             const std::string& text) override;
    bool create_reference_dimension_between_lines(const DimensionLeg& first, const DimensionLeg& second,
                                                  const SPAposition& text_position, int standard_plane,
                                                  double plane_offset, const std::string& text) override;
    bool create_reference_dimension_between_lines_in_plane(const DimensionLeg& first, const DimensionLeg& second,
                                                           const SPAposition& text_position,
                                                           const DimensionPlanePoints& plane, double plane_offset,
                                                           const std::string& text) override;
    bool reference_dimensions_shown() override;
    ENTITY* last_reference_dimension() override;
    // The features' own dimensions, drawn by the display's
    // FeatureDimensionDrawing.
    bool show_feature_dimension(ENTITY* owner, const FeatureDimension& dimension, bool visible) override;
    bool feature_dimension_parameter(ENTITY* owner, IVMDisplayObject* object, int& parameter) override;
};

}  // namespace dimensions
