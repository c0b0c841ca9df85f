#pragma once
// The one place where the application puts its parts behind the seams of the
// lower layers (NeighbourSlot): the message service, the accessors, the
// model's neighbours, the options' sheet and services, the tools' panels and
// dialogs, the display objects' seams, the active document's bodies, punch
// tool library and pipe document, the save's comment editor and picture,
// and the press-brake tool views; at the display's start-up also the
// visualization layer's mesh provider and the options' visual objects. The
// layers below the shell install their own seams in session::start_layers,
// which the application calls after install() and start_display(). Every
// seam is taken off again at exit; a seam nobody installs answers "not
// available" (docs/seams.md lists them all).

#include <memory>

class CPlakenorApp;

namespace dialogs {
class SaveSettingsDialogWidgets;
class SketchCreateDialogOfWindows;
class FlangeSettingsDialogsOfWindows;
class LipCutoutDialogOfWindows;
class ConstructionLineDialogsOfWindows;
class ReferenceDimensionDialogOfWindows;
class PartPropertiesDialogOfWindows;
class MoveObjectPanelOfWindows;
class SplitFacePanelOfWindows;
class DuplicateDialogOfWindows;
class SketchPlaneDefinitionDialogOfWindows;
class JoinCornerDialogOfWindows;
}

struct PanelsOfMainFrame;

namespace shell {

class SketchPlaneGridsOfActiveModel;
class SketchPanelOfMainFrame;
class MeasurePanelOfMainFrame;
class FilletPanelOfMainFrame;
class ChamferPanelOfMainFrame;
class DependentFeatureTintOfViews;
class PunchPanelOfMainFrame;
class DimensionSystemPanelOfMainFrame;
class DxfExportOfActiveView;
class ReferenceDimensionViewsOfDocument;

class MessageBoxService;
class SavedDocumentPictureFunction;
struct ShellSeams;

class CompositionRoot {
public:
    explicit CompositionRoot(CPlakenorApp& app);
    ~CompositionRoot();
    CompositionRoot(const CompositionRoot&) = delete;
    CompositionRoot& operator=(const CompositionRoot&) = delete;

    // At start, before anything else of the application runs.
    void install();
    // The display's start-up, right before the layers start: the
    // visualization layer with the kernel's faceter as its mesh provider,
    // the stored pixel format, the display classes, and the visualization
    // manager's objects for the options, whose groups make their materials
    // when the layers load them.
    void start_display();
    // Takes off what start_display installed, once the layers have stopped.
    void stop_display();
    // Puts every seam back to its default; the parts stay until destruction.
    void remove();

private:
    CPlakenorApp& app_;
    // Whether start_display put the mesh provider in place; one installed
    // before (a test's own) stays after stop_display.
    bool installed_mesh_provider_ = false;
    std::unique_ptr<MessageBoxService> messages_;
    std::unique_ptr<ShellSeams> seams_;
    std::unique_ptr<dialogs::SaveSettingsDialogWidgets> save_settings_;
    std::unique_ptr<SavedDocumentPictureFunction> thumbnails_;
    std::unique_ptr<PanelsOfMainFrame> panels_;
    std::unique_ptr<SketchPlaneGridsOfActiveModel> sketch_plane_grids_;
    std::unique_ptr<SketchPanelOfMainFrame> sketch_panel_;
    std::unique_ptr<MeasurePanelOfMainFrame> measure_panel_;
    std::unique_ptr<FilletPanelOfMainFrame> fillet_panel_;
    std::unique_ptr<ChamferPanelOfMainFrame> chamfer_panel_;
    std::unique_ptr<DependentFeatureTintOfViews> dependent_tint_;
    std::unique_ptr<PunchPanelOfMainFrame> punch_panel_;
    std::unique_ptr<DimensionSystemPanelOfMainFrame> dimension_system_panel_;
    std::unique_ptr<DxfExportOfActiveView> dxf_export_;
    std::unique_ptr<ReferenceDimensionViewsOfDocument> reference_dimension_views_;
    std::unique_ptr<dialogs::SketchCreateDialogOfWindows> create_sketch_dialog_;
    std::unique_ptr<dialogs::FlangeSettingsDialogsOfWindows> flange_settings_dialogs_;
    std::unique_ptr<dialogs::LipCutoutDialogOfWindows> lip_cutout_dialog_;
    std::unique_ptr<dialogs::ConstructionLineDialogsOfWindows> construction_line_dialogs_;
    std::unique_ptr<dialogs::ReferenceDimensionDialogOfWindows> reference_dimension_dialogs_;
    std::unique_ptr<dialogs::PartPropertiesDialogOfWindows> part_properties_dialog_;
    std::unique_ptr<dialogs::MoveObjectPanelOfWindows> move_object_panel_;
    std::unique_ptr<dialogs::SplitFacePanelOfWindows> split_face_panel_;
    std::unique_ptr<dialogs::DuplicateDialogOfWindows> duplicate_dialog_;
    std::unique_ptr<dialogs::SketchPlaneDefinitionDialogOfWindows> sketch_plane_definition_dialog_;
    std::unique_ptr<dialogs::JoinCornerDialogOfWindows> join_corner_dialog_;
};

}  // namespace shell
