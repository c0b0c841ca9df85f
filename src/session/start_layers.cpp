#include "session/start_layers.h"

#include <memory>
#include <optional>

#include "compensation/compensation_services.h"
#include "dimensions/entities/reference_dimension_create_operations.h"
#include "dimensions/operations/dimensions_of_model.h"
#include "dimensions/settings/reference_dimension_dialog_settings.h"
#include "export/contours_geo/writer/geo_export_settings.h"
#include "export/dxf/dxf_settings_reset.h"
#include "features/register_feature_classes.h"
#include "model/objects/part_regeneration.h"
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
#include "punch/formed_punch_bodies_of_forms.h"
#include "punch/punch_centre_answers.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_pattern_frames.h"
#include "session/punching_of_layers.h"
#include "session/punch_outer_diameters_of_forms.h"
#include "session/punch_records_of_features.h"
#include "session/punch_tool_library_of_layers.h"
#include "sketch/join_corner_snap_points.h"
#include "sketch/register_sketch_classes.h"
#include "sketch/sketch_attribute_lookups.h"
#include "sketch/sketch_plane_answers.h"
#include "sketch/walls_over_bends.h"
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

// What the layers put behind the seams: one of each for the whole process,
// so that a seam a test put back after the layers stopped still answers.
struct LayerParts {
    dimensions::DimensionsOfModel dimensions;
    WantedBendFunction wanted_bends{&wanted_bend_of_face};
    LayerFeatureKinds feature_kinds;
    LayerPatterns patterns;
    PartsMaterialOfActiveModel parts_material;
    SketchPlaneAnswers sketch_planes;
    WallsOverBendsAnswer walls_over_bends;
    SketchAttributeLookups sketch_attributes;
    PunchingOfLayers punching;
    punch::PunchCentreAnswers punch_centres;
    punch::FormBuilderBodies formed_punch_bodies;
    PunchToolLibraryOfLayers punch_tool_library;
    PunchOuterDiametersOfForms punch_outer_diameters;
    PunchRecordsOfFeatures punch_records;
    PunchPatternFrames punch_pattern_frames;
    SketchJoinCorners join_corners;
    PipeThicknessOfLayers pipe_thickness;
    PartRegeneration regeneration;
};

LayerParts& parts()
{
    static LayerParts made;
    return made;
}

// A seam the application (or a test) may have answered before the layers
// start keeps that answer: the layers' part goes in only where nothing is
// installed yet, and comes out again only when it is still the one there.
template <class Seam>
void provide(Seam* part)
{
    if (NeighbourSlot<Seam>::installed() == nullptr)
        NeighbourSlot<Seam>::install(part);
}

template <class Seam>
void withdraw(Seam* part)
{
    if (NeighbourSlot<Seam>::installed() == part)
        NeighbourSlot<Seam>::install(nullptr);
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
    LayerParts& layer = parts();
    // Snap points at punch centres are made and read by the sketch planes,
    // which sit below the punches.
    NeighbourSlot<PunchCentres>::install(&layer.punch_centres);
    // The punch tools' caches build their formed bodies with the form
    // library.
    provide<punch::FormedPunchBodies>(&layer.formed_punch_bodies);
    // The model root rebuilds its reference dimensions and the builders
    // annotate what they build through the dimensions seam.
    dimensions::register_dimension_classes();
    NeighbourSlot<DimensionsNeighbour>::install(&layer.dimensions);
    export_geo::register_geo_settings_reset();
    export_dxf::register_dxf_settings_reset();
    dimensions::register_reference_dimension_settings_reset();
    // The curved developers read a bend face's wanted values from the part
    // model, which they do not see.
    NeighbourSlot<WantedBendLookup>::install(&layer.wanted_bends);
    NeighbourSlot<FeatureKindsNeighbour>::install(&layer.feature_kinds);
    NeighbourSlot<PatternsNeighbour>::install(&layer.patterns);
    NeighbourSlot<compensation::ActivePartsMaterial>::install(&layer.parts_material);
    NeighbourSlot<SketchesNeighbour>::install(&layer.sketch_planes);
    // A regeneration after an edit keeps the flanges' walls over their
    // bends; the walls are sketches, which the model does not see.
    NeighbourSlot<WallsOverBendsNeighbour>::install(&layer.walls_over_bends);
    NeighbourSlot<SketchAttributeFinders>::install(&layer.sketch_attributes);
    NeighbourSlot<PunchingNeighbour>::install(&layer.punching);
    // Formed punches find their tools in the active model's punch tool
    // library; the application answers with its documents' own libraries.
    provide<punch::ActivePunchToolLibrary>(&layer.punch_tool_library);
    NeighbourSlot<PunchOuterDiameters>::install(&layer.punch_outer_diameters);
    NeighbourSlot<PunchRecordCollector>::install(&layer.punch_records);
    // A circular pattern of a punch turns about the punch and its measure
    // origin, which only the punches know.
    NeighbourSlot<PatternSourceFrames>::install(&layer.punch_pattern_frames);
    NeighbourSlot<JoinCornerSketches>::install(&layer.join_corners);
    // The unfold reads a pipe body's thickness from its pipe, which it does
    // not see.
    NeighbourSlot<PipeBodyThickness>::install(&layer.pipe_thickness);
    // Undo and redo regenerate the model they gave back, and tell what
    // failed, with or without windows; the windows' own pass, when
    // installed first, also tells the views.
    provide<RegenerationNeighbour>(&layer.regeneration);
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
    LayerParts& layer = parts();
    withdraw<RegenerationNeighbour>(&layer.regeneration);
    NeighbourSlot<PipeBodyThickness>::install(nullptr);
    NeighbourSlot<JoinCornerSketches>::install(nullptr);
    NeighbourSlot<PatternSourceFrames>::install(nullptr);
    NeighbourSlot<PunchRecordCollector>::install(nullptr);
    NeighbourSlot<PunchOuterDiameters>::install(nullptr);
    withdraw<punch::ActivePunchToolLibrary>(&layer.punch_tool_library);
    // The library's formed bodies are the kernel's: they go while it runs.
    layer.punch_tool_library.forget();
    NeighbourSlot<PunchingNeighbour>::install(nullptr);
    NeighbourSlot<SketchAttributeFinders>::install(nullptr);
    NeighbourSlot<WallsOverBendsNeighbour>::install(nullptr);
    NeighbourSlot<SketchesNeighbour>::install(nullptr);
    NeighbourSlot<compensation::ActivePartsMaterial>::install(nullptr);
    NeighbourSlot<PatternsNeighbour>::install(nullptr);
    NeighbourSlot<FeatureKindsNeighbour>::install(nullptr);
    NeighbourSlot<WantedBendLookup>::install(nullptr);
    NeighbourSlot<DimensionsNeighbour>::install(nullptr);
    withdraw<punch::FormedPunchBodies>(&layer.formed_punch_bodies);
    NeighbourSlot<PunchCentres>::install(nullptr);
    set_translator_program({});
    // The options are saved: the user's profile comes back only now.
    started().reset();
}

bool layers_started() { return started().has_value(); }

}  // namespace session
