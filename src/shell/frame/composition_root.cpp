/*
 * Builds the application's parts and hides them behind the interface slots through which other
 * code reaches them. The constructor only creates the parts, install() hands their raw pointers to
 * the slots, and remove() sets those slots back to null, while ownership stays with this object
 * throughout. start_display() and stop_display() form an inner pair for the visualization layer
 * and share one flag about the mesh provider. Parts that need the main window or the active view
 * get a callback or look it up themselves, so they can be built before either exists.
 */
#include "shell/frame/composition_root.h"

#include <QStatusBar>

#include "dialogs/create_flange/create_flange_settings_dialog.h"
#include "dialogs/create_flange/create_lip_cutout_dialog.h"
#include "dialogs/features/dialog_duplicate.h"
#include "dialogs/features/dialog_edit_construction_line.h"
#include "dialogs/features/dialog_move_object.h"
#include "dialogs/features/dialog_join_corner.h"
#include "dialogs/features/dialog_part_properties.h"
#include "dialogs/features/dialog_sketch_create.h"
#include "dialogs/features/dialog_sketch_plane_definition.h"
#include "dialogs/features/dialog_split_face.h"
#include "dialogs/options/save_settings_widgets.h"
#include "dialogs/pipes/pipe_dialog_settings.h"
#include "dialogs/shell/dialog_open_gl_settings.h"
#include "display/register_display_classes.h"
#include "display_options/vm_visual_objects.h"
#include "platform/services/neighbour_slot.h"
#include "platform/vm/display/mesh.h"
#include "platform/vm/start/vm_start_up.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/frame/message_box_service.h"
#include "shell/frame/shell_seams.h"
#include "dialogs/dimensions/reference_dimension_dialog_port.h"
#include "shell/frame/corner_panels_of_main_frame.h"
#include "shell/frame/dimension_system_panel_of_main_frame.h"
#include "shell/frame/measure_panel_of_main_frame.h"
#include "shell/view/reference_dimension_views_of_document.h"
#include "shell/frame/punch_panel_of_main_frame.h"
#include "shell/frame/sketch_panel_of_main_frame.h"
#include "shell/frame/sketch_plane_grids_of_model.h"
#include "shell/output/thumbnail_hook.h"
#include "shell/output/thumbnail_view.h"

namespace shell {
namespace {

// Installs part behind the seam of interface Seam, or (part null) puts the
// seam back to its default.
template <class Seam>
void put(Seam* part)
{
    // The calls spell Seam out because deduction would go wrong: a part's pointer would select the
    // slot of its concrete class instead of its interface, and a bare nullptr would give no type
    // at all.
    NeighbourSlot<Seam>::install(part);
}

}  // namespace

// Creates the parts without touching a slot, so nothing is reachable through the seams until
// install() runs. The callbacks capture the application itself by reference, not a local of this
// constructor, so they stay valid as long as the application does.
CompositionRoot::CompositionRoot(CPlakenorApp& app) : app_(app)
{
    // The main frame is asked for at each call rather than stored, because it may not exist yet or
    // may be gone again; the callback then yields a null parent widget.
    messages_ = std::make_unique<MessageBoxService>([&app] { return static_cast<QWidget*>(app.main_frame()); },
                                                    [&app](std::string_view text) {
                                                        // Status text is dropped while there is no main
                                                        // frame. The length is passed along because a
                                                        // string_view need not end in a zero byte.
                                                        if (CMainFrame* frame = app.main_frame())
                                                            frame->statusBar()->showMessage(
                                                                QString::fromUtf8(text.data(), qsizetype(text.size())));
                                                    });
    seams_ = std::make_unique<ShellSeams>(app);
    save_settings_ = std::make_unique<dialogs::SaveSettingsDialogWidgets>();
    // Thumbnails beside saved documents.
    thumbnails_ =
        std::make_unique<SavedDocumentPictureFunction>(thumbnails_of_active_view([&app] { return app.active_view(); }));
    panels_ = std::make_unique<PanelsOfMainFrame>();
    sketch_plane_grids_ = std::make_unique<SketchPlaneGridsOfActiveModel>();
    sketch_panel_ = std::make_unique<SketchPanelOfMainFrame>();
    measure_panel_ = std::make_unique<MeasurePanelOfMainFrame>();
    // This panel and the fillet and chamfer panels after it take no callback: their methods ask
    // get_main_frame() at each call.
    dimension_system_panel_ = std::make_unique<DimensionSystemPanelOfMainFrame>();
    fillet_panel_ = std::make_unique<FilletPanelOfMainFrame>();
    chamfer_panel_ = std::make_unique<ChamferPanelOfMainFrame>();
    dependent_tint_ = std::make_unique<DependentFeatureTintOfViews>();
    punch_panel_ = std::make_unique<PunchPanelOfMainFrame>();
    // The export gets a way to ask for the active view, not the view itself, since another window
    // may be active by the time it runs.
    dxf_export_ = std::make_unique<DxfExportOfActiveView>([&app] { return app.active_view(); });
    reference_dimension_views_ =
        std::make_unique<ReferenceDimensionViewsOfDocument>([&app] { return app.active_view(); });
    create_sketch_dialog_ = std::make_unique<dialogs::SketchCreateDialogOfWindows>(
        [&app] { return static_cast<QWidget*>(app.main_frame()); });
    construction_line_dialogs_ = std::make_unique<dialogs::ConstructionLineDialogsOfWindows>(
        [&app] { return static_cast<QWidget*>(app.main_frame()); });
    reference_dimension_dialogs_ = std::make_unique<dialogs::ReferenceDimensionDialogOfWindows>(
        [&app] { return static_cast<QWidget*>(app.main_frame()); });
    flange_settings_dialogs_ = std::make_unique<dialogs::FlangeSettingsDialogsOfWindows>();
    lip_cutout_dialog_ = std::make_unique<dialogs::LipCutoutDialogOfWindows>();
    part_properties_dialog_ = std::make_unique<dialogs::PartPropertiesDialogOfWindows>(
        [&app] { return static_cast<QWidget*>(app.main_frame()); });
    move_object_panel_ =
        std::make_unique<dialogs::MoveObjectPanelOfWindows>([&app] { return static_cast<QWidget*>(app.main_frame()); });
    split_face_panel_ =
        std::make_unique<dialogs::SplitFacePanelOfWindows>([&app] { return static_cast<QWidget*>(app.main_frame()); });
    duplicate_dialog_ =
        std::make_unique<dialogs::DuplicateDialogOfWindows>([&app] { return static_cast<QWidget*>(app.main_frame()); });
    sketch_plane_definition_dialog_ = std::make_unique<dialogs::SketchPlaneDefinitionDialogOfWindows>(
        [&app] { return static_cast<QWidget*>(app.main_frame()); });
    join_corner_dialog_ = std::make_unique<dialogs::JoinCornerDialogOfWindows>(
        [&app] { return static_cast<QWidget*>(app.main_frame()); });
}

// Defaulted here and not in the header, where the parts are only forward declared and unique_ptr
// could not delete them. It frees the parts without emptying the slots, so remove() has to run
// before it.
CompositionRoot::~CompositionRoot() = default;

void CompositionRoot::install()
{
    // The message service goes in first and comes off last in remove(), so it is in place for as
    // long as any other seam installed here is.
    put<services::MessageService>(messages_.get());
    set_running_application(&app_);
    // The slots given an address inside *seams_ all depend on that one object: it must neither be
    // replaced nor freed while they are installed.
    put<services::ApplicationAccessors>(&seams_->accessors);
    // The model's neighbours.
    put<ShellNeighbour>(&seams_->shell);
    // The same object is installed a second time below as display::ToolStates, so the model and
    // the display objects get their answers about the tools from one place.
    put<ToolsNeighbour>(&seams_->tools);
    put<RegenerationNeighbour>(&seams_->regeneration);
    put<DialogsNeighbour>(&seams_->dialogs);
    put<PanelsNeighbour>(panels_.get());
    put<ActiveModelRoot>(&seams_->active_root);
    // The options and their sheet.
    put<OptionsSheetPresenter>(&seams_->options_sheet);
    put<options::ActiveDocumentService>(&seams_->active_document);
    put<dialogs::SaveSettingsDialog>(save_settings_.get());
    put<dialogs::SketchPlaneGrids>(sketch_plane_grids_.get());
    // The sketch tool's panel, the sketch's editors and F7 to F9.
    put<SketchVariablesPanel>(sketch_panel_.get());
    // One panel object fills three slots, each through a different base interface. All three have
    // to be emptied before the panel is destroyed.
    put<SketchEditors>(sketch_panel_.get());
    put<SketchPanelKeys>(sketch_panel_.get());
    // The Measure tool's panel and the export its origin pick runs.
    put<MeasurePanel>(measure_panel_.get());
    put<DimensionSystemPanel>(dimension_system_panel_.get());
    // The corner tools' panels.
    put<FilletPanel>(fillet_panel_.get());
    put<ChamferPanel>(chamfer_panel_.get());
    put<DependentFeatureTint>(dependent_tint_.get());
    put<PunchPanel>(punch_panel_.get());
    put<ActiveViewDxfExport>(dxf_export_.get());
    // The export also serves as the client of the origin pick, so the pick reports to the same
    // object that ActiveViewDxfExport reaches.
    put<DxfOriginPickClient>(dxf_export_.get());
    put<ReferenceDimensionViews>(reference_dimension_views_.get());
    put<CreateSketchDialog>(create_sketch_dialog_.get());
    put<ConstructionLineDialogs>(construction_line_dialogs_.get());
    put<ReferenceDimensionDialogs>(reference_dimension_dialogs_.get());
    // The flange tool's settings dialog, and its settings behind the unit switch.
    put<FlangeSettingsDialogs>(flange_settings_dialogs_.get());
    // This is a registration and not a slot, so it has no part to own; remove() withdraws it by
    // calling the same function with true.
    dialogs::register_create_flange_settings_reset();
    put<LipCutoutDialog>(lip_cutout_dialog_.get());
    put<PartPropertiesDialog>(part_properties_dialog_.get());
    put<MoveObjectPanel>(move_object_panel_.get());
    put<SplitFacePanel>(split_face_panel_.get());
    put<DuplicateDialog>(duplicate_dialog_.get());
    put<SketchPlaneDefinitionDialog>(sketch_plane_definition_dialog_.get());
    put<JoinCornerDialog>(join_corner_dialog_.get());
    // The display objects.
    put<display::ToolStates>(&seams_->tools);
    put<display::DocumentLists>(&seams_->lists);
    put<display::ViewedParts>(&seams_->viewed_parts);
    put<display::KeyStates>(&seams_->keys);
    put<display::ValueDialog>(&seams_->values);
    put<SketchDisplayObjects>(&seams_->sketch_display);
    put<PunchDisplayObjects>(&seams_->punch_display);
    put<dimensions::SystemDisplayObjects>(&seams_->system_display);
    put<dimensions::ReferenceDimensionDrawing>(&seams_->dimension_display);
    put<dimensions::FeatureDimensionDrawing>(&seams_->feature_dimensions);
    put<CornerDisplayObjects>(&seams_->corner_display);
    put<FlangeDisplayObjects>(&seams_->flange_display);
    put<FlangeChangeApplier>(&seams_->flange_changes);
    // The unfolding.
    put<ActivePartEntities>(&seams_->active_document_bodies);
    // The punches.
    put<punch::ActivePunchToolLibrary>(&seams_->active_punch_library);
    // Document Properties before each save, when "Display on Save" is set.
    put<SaveCommentEditor>(&seams_->document_properties_on_save);
    // The pipes.
    put<pipes::PipeDocumentNeighbour>(&seams_->pipe_document);
    // The unit switch of the Options resets the classic pipe dialogs' values.
    pipe_dialogs::register_pipe_dialog_resets();
    // The press-brake tool builders' windows.
    put<press_brake_tools::ToolProfileViews>(&seams_->tool_profile_views);
    // The picture writer goes in last and is the first to come off in remove().
    put<SavedDocumentPictureWriter>(thumbnails_.get());
}

void CompositionRoot::start_display()
{
    // This must be read before vm_start_up(), which fills an empty slot. With no provider
    // beforehand the flag becomes true and stop_display() clears the slot; with one already
    // installed it becomes false and that provider is left alone.
    installed_mesh_provider_ = vm_get_mesh_provider() == nullptr;
    vm_start_up();
    dialogs::apply_stored_pixel_format();
    register_display_object_classes();
    // The option groups' materials are the visualization manager's: its
    // factory is in place before the layers load the options.
    options::provide_vm_visual_objects();
}

void CompositionRoot::stop_display()
{
    // Undone in reverse: the visual objects, provided last in start_display(), go before the mesh
    // provider.
    options::remove_vm_visual_objects();
    if (installed_mesh_provider_)
        put<vm_mesh_provider>(nullptr);
    // With the flag cleared, a second stop_display() without a new start leaves alone a provider
    // that someone else has installed in the meantime.
    installed_mesh_provider_ = false;
}

// Empties each slot that install() fills, roughly in reverse order, without checking who filled it
// last. A put added to install() needs its null counterpart here, or the slot would still point at
// the part after the destructor has freed it.
void CompositionRoot::remove()
{
    put<SavedDocumentPictureWriter>(nullptr);
    put<press_brake_tools::ToolProfileViews>(nullptr);
    // True withdraws the registration made in install(); the flange settings reset further down
    // works the same way.
    pipe_dialogs::register_pipe_dialog_resets(true);
    put<pipes::PipeDocumentNeighbour>(nullptr);
    put<punch::ActivePunchToolLibrary>(nullptr);
    put<SaveCommentEditor>(nullptr);
    put<ActivePartEntities>(nullptr);
    put<CornerDisplayObjects>(nullptr);
    put<FlangeDisplayObjects>(nullptr);
    put<FlangeChangeApplier>(nullptr);
    put<PunchDisplayObjects>(nullptr);
    put<dimensions::SystemDisplayObjects>(nullptr);
    put<dimensions::ReferenceDimensionDrawing>(nullptr);
    put<dimensions::FeatureDimensionDrawing>(nullptr);
    put<SketchDisplayObjects>(nullptr);
    put<display::ValueDialog>(nullptr);
    put<display::KeyStates>(nullptr);
    put<display::ViewedParts>(nullptr);
    put<display::DocumentLists>(nullptr);
    put<display::ToolStates>(nullptr);
    put<DxfOriginPickClient>(nullptr);
    put<ActiveViewDxfExport>(nullptr);
    put<ReferenceDimensionViews>(nullptr);
    put<MeasurePanel>(nullptr);
    put<DimensionSystemPanel>(nullptr);
    put<FilletPanel>(nullptr);
    put<ChamferPanel>(nullptr);
    put<DependentFeatureTint>(nullptr);
    put<PunchPanel>(nullptr);
    put<CreateSketchDialog>(nullptr);
    put<ReferenceDimensionDialogs>(nullptr);
    put<ConstructionLineDialogs>(nullptr);
    dialogs::register_create_flange_settings_reset(true);
    put<FlangeSettingsDialogs>(nullptr);
    put<LipCutoutDialog>(nullptr);
    put<PartPropertiesDialog>(nullptr);
    put<MoveObjectPanel>(nullptr);
    put<SplitFacePanel>(nullptr);
    put<DuplicateDialog>(nullptr);
    put<SketchPlaneDefinitionDialog>(nullptr);
    put<JoinCornerDialog>(nullptr);
    put<SketchPanelKeys>(nullptr);
    put<SketchEditors>(nullptr);
    put<SketchVariablesPanel>(nullptr);
    put<dialogs::SketchPlaneGrids>(nullptr);
    put<dialogs::SaveSettingsDialog>(nullptr);
    put<options::ActiveDocumentService>(nullptr);
    put<OptionsSheetPresenter>(nullptr);
    put<ActiveModelRoot>(nullptr);
    put<PanelsNeighbour>(nullptr);
    put<DialogsNeighbour>(nullptr);
    put<RegenerationNeighbour>(nullptr);
    put<ToolsNeighbour>(nullptr);
    put<ShellNeighbour>(nullptr);
    put<services::ApplicationAccessors>(nullptr);
    // The application pointer is cleared only after the accessors and the model's neighbours are
    // off.
    set_running_application(nullptr);
    put<services::MessageService>(nullptr);
}

}  // namespace shell
