#pragma once
// The one place where the application puts its parts behind the seams of the
// lower layers (NeighbourSlot): the model's neighbours, the display objects'
// seams, the options' services and dialogs, the message service, the
// accessors and the lookups the unfolding asks. The layers below the shell
// install their own seams in session::start_layers. The application installs
// them once at start and removes them once at exit; every seam not installed
// here answers "not available" (docs/seams.md lists them all).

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

    void install();
    // Puts every seam back to its default; the parts stay until destruction.
    void remove();

private:
    CPlakenorApp& app_;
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
