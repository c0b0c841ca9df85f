#include "session/start_layers.h"

#include <memory>
#include <optional>

#include "compensation/compensation_services.h"
#include "dimensions/operations/dimensions_of_model.h"
#include "dimensions/settings/reference_dimension_dialog_settings.h"
#include "export/contours_geo/writer/geo_export_settings.h"
#include "export/dxf/dxf_settings_reset.h"
#include "features/register_feature_classes.h"
#include "model/operations/interactive_hidden_line.h"
#include "model/root/register_model_classes.h"
#include "options/options_holder.h"
#include "pipes/pipe_entities.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/program_files.h"
#include "platform/services/scoped_profile_file.h"
#include "platform/services/settings_profile.h"
#include "session/feature_kinds_of_layers.h"
#include "session/pipe_thickness_of_layers.h"
#include "session/first_run_defaults.h"
#include "session/parts_material_of_active_model.h"
#include "session/patterns_of_layers.h"
#include "session/translator_location.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_pattern_frames.h"
#include "session/punching_of_layers.h"
#include "session/punch_outer_diameters_of_forms.h"
#include "session/punch_records_of_features.h"
#include "sketch/join_corner_snap_points.h"
#include "sketch/register_sketch_classes.h"
#include "sketch/sketch_plane_answers.h"
#include "unfold/conical/wanted_bend.h"
#include "unfold_workflow/wanted_bend_of_face.h"

namespace session {
namespace {

struct Started {
    // The caller's own profile, in force until the layers stop.
    std::unique_ptr<services::ScopedProfileFile> profile;
};

std::optional<Started>& started()
{
    static std::optional<Started> state;
    return state;
}

}  // namespace

services::Result start_layers(const StartOptions& options)
{
    if (started())
        return services::Result::success();
    Started& state = started().emplace();
    if (!options.settings_profile.empty())
        state.profile = std::make_unique<services::ScopedProfileFile>(options.settings_profile);
    set_translator_program(options.translator_program);
    apply_first_run_defaults(services::program_data_folder());

    register_model_classes();
    register_feature_classes();
    register_sketch_classes();
    register_punch_feature_classes();
    pipes::register_pipe_classes();
    // The model root rebuilds its reference dimensions and the builders
    // annotate what they build through the dimensions seam.
    dimensions::install_dimensions_of_model();
    export_geo::register_geo_settings_reset();
    export_dxf::register_dxf_settings_reset();
    dimensions::register_reference_dimension_settings_reset();
    // The curved developers read a bend face's wanted values from the part
    // model, which they do not see.
    static WantedBendFunction wanted_bends(&wanted_bend_of_face);
    NeighbourSlot<WantedBendLookup>::install(&wanted_bends);
    static LayerFeatureKinds feature_kinds;
    NeighbourSlot<FeatureKindsNeighbour>::install(&feature_kinds);
    static LayerPatterns patterns;
    NeighbourSlot<PatternsNeighbour>::install(&patterns);
    static PartsMaterialOfActiveModel parts_material;
    NeighbourSlot<compensation::ActivePartsMaterial>::install(&parts_material);
    static SketchPlaneAnswers sketch_planes;
    NeighbourSlot<SketchesNeighbour>::install(&sketch_planes);
    static PunchingOfLayers punching;
    NeighbourSlot<PunchingNeighbour>::install(&punching);
    install_punch_outer_diameters();
    install_punch_record_collector();
    // A circular pattern of a punch turns about the punch and its measure
    // origin, which only the punches know.
    install_punch_pattern_frames();
    static SketchJoinCorners join_corners;
    NeighbourSlot<JoinCornerSketches>::install(&join_corners);
    // The unfold reads a pipe body's thickness from its pipe, which it does
    // not see.
    static PipeThicknessOfLayers pipe_thickness;
    NeighbourSlot<PipeBodyThickness>::install(&pipe_thickness);
    compensation::start_up_compensation();
    options::StartUpSteps steps;
    steps.ask_units_type = options.ask_units_type;
    steps.shift_down = options.shift_down;
    options::start_up_options(steps);
    return services::Result::success();
}

void stop_layers()
{
    if (!started())
        return;
    // The kernel's components stop before the layers go: hidden lines a
    // views export left running end here.
    (void)terminate_interactive_hidden_line();
    options::shut_down_options();
    compensation::shut_down_compensation();
    NeighbourSlot<WantedBendLookup>::install(nullptr);
    NeighbourSlot<FeatureKindsNeighbour>::install(nullptr);
    NeighbourSlot<compensation::ActivePartsMaterial>::install(nullptr);
    NeighbourSlot<SketchesNeighbour>::install(nullptr);
    NeighbourSlot<PunchingNeighbour>::install(nullptr);
    install_punch_outer_diameters(true);
    install_punch_record_collector(true);
    install_punch_pattern_frames(true);
    NeighbourSlot<JoinCornerSketches>::install(nullptr);
    NeighbourSlot<PipeBodyThickness>::install(nullptr);
    dimensions::uninstall_dimensions_of_model();
    set_translator_program({});
    // The options are saved: the user's profile comes back only now.
    started().reset();
}

bool layers_started() { return started().has_value(); }

}  // namespace session
