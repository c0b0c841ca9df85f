#pragma once
// The shell's side of the seams through which the lower layers reach the
// running application: the model's neighbours, the display objects' seams,
// the options' services and the accessors. The composition root
// (shell/frame/composition_root.h) installs them.

#include "model/neighbours/dialogs_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "dialogs/options/options_sheet_dialog.h"
#include "display/display_seams.h"
#include "display/corner_display_object_maker.h"
#include "display/flange_display_object_maker.h"
#include "display/feature_dimension_object_maker.h"
#include "display/punch_display_object_maker.h"
#include "display/system_display_object_maker.h"
#include "display/sketch_display_object_maker.h"
#include "model/framework/active_model_root.h"
#include "platform/services/application_globals.h"
#include "punch/active_punch_tool_library.h"
#include "unfold/engine/opposite_face_thickness.h"
#include "options/neighbour_services.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/neighbours/tools_neighbour.h"
#include "shell/document/save_comment_editor.h"
#include "shell/view/dimension_display_of_windows.h"
#include "shell/view/pipe_document_of_windows.h"
#include "shell/view/tool_profile_views_of_windows.h"
#include "shell/view/view_display_commands.h"
#include "shell/view/view_seams.h"

class CPlakenorApp;

namespace shell {

struct ShellSeams {
    explicit ShellSeams(CPlakenorApp& app);

    // The windows' parts and lists (view_seams.h).
    ShellOfWindows shell;
    // The document the pipe builders put their pipes in.
    PipeDocumentOfWindows pipe_document;
    ToolProfileViewsOfWindows tool_profile_views;
    ViewedPartsOfWindows viewed_parts;
    struct Tools : ToolsNeighbour, display::ToolStates {
        CPlakenorApp* app = nullptr;
        void activate_pick_tool() override;
        // The active view's tool, the sketch tool's mode while it is
        // active, the main frame's last shown panel and the Sketch
        // Variables panel's Ortho box.
        display::ToolState current() override;
    } tools;
    DocumentListsOfWindows lists;
    struct Keys : display::KeyStates {
        bool shift_down() override;
        bool control_down() override;
    } keys;
    // "Edit Dimension" of the views and the model's value questions
    // ("Thickness") both edit one real value in the Change Value dialog.
    struct Values : display::ValueDialog {
        bool ask_value(const std::string& title, double& value) override;
    } values;
    struct Dialogs : DialogsNeighbour {
        bool ask_value(const std::string& title, double& value) override;
        // Change inner radius on the part; true after OK.
        bool edit_part_inner_radius(smpart* part) override;
        // The model's erase asks through the message service's question box.
        bool erase_entities(ENTITY_LIST& list) override;
        bool erase_feature(feature* f, bool confirm) override;
        // What one regeneration met, in one warning box.
        bool show_regeneration_messages(const std::vector<std::string>& messages) override;
    } dialogs;
    ViewsRegeneration regeneration;
    // The options sheet on screen, and what applying options does to the
    // active document.
    dialogs::OptionsSheetPresenterWidgets options_sheet;
    struct ActiveDocument : options::ActiveDocumentService {
        CPlakenorApp* app = nullptr;
        bool regenerate_all_parts() override;
        bool repaint_active_view() override;
        void update_view_filters() override;
    } active_document;
    // The active document's model root.
    struct ActiveRoot : ActiveModelRoot {
        entity_qvl* find() override;
    } active_root;
    // The thickness search compares a picked face with the imported bodies
    // of the active document.
    struct ActiveDocumentBodies : ActivePartEntities {
        ENTITY_LIST entities() override;
    } active_document_bodies;
    // Formed punches find their tools in the active document's library
    // (CPlakenorDoc::EnsurePunchToolLibrary); the open libraries are those
    // of the documents shown in a window, each once.
    struct ActivePunchLibrary : punch::ActivePunchToolLibrary {
        punch::punch_tool_library* get_punch_tool_library() override;
        std::vector<punch::punch_tool_library*> open_punch_tool_libraries() override;
    } active_punch_library;
    // Document Properties before each save when "Display on Save" is set.
    struct DocumentPropertiesOnSave : SaveCommentEditor {
        bool before_save(smpart_manager& root) override;
    } document_properties_on_save;
    // The display objects of sketch planes and construction lines; bend
    // lines ask which kind of view is active; an offset line's origin drag
    // asks for the edge or vertex under the cursor in the active window.
    struct SketchDisplay : display::SketchDisplayObjectMaker {
        CPlakenorApp* app = nullptr;
        int active_view_display_type() override;
        bool active_view_up(SPAvector& up) override;
        ENTITY* edge_or_vertex_under(IVMInputPosition* event, SPAposition& position) override;
    } sketch_display;
    // The display objects of punch features.
    display::PunchDisplayObjectMaker punch_display;
    // The dimension lines of dimension systems.
    display::SystemDisplayObjectMaker system_display;
    // The display objects of reference dimensions and their widgets, handed
    // to the windows that list the dimensions.
    DimensionDisplayOfWindows dimension_display;
    display::FeatureDimensionObjectMaker feature_dimensions;
    // The preview objects of fillet and chamfer corners.
    display::CornerDisplayObjectMaker corner_display;
    // The outline preview and drag handles of older flanges.
    display::FlangeDisplayObjectMaker flange_display;
    // Command 32807: a flange's pending changes (none are ever pending).
    FlangeChangesOfFlangeFeatures flange_changes;
    struct Accessors : services::ApplicationAccessors {
        CPlakenorApp* app() override;
        CPlakenorDoc* active_document() override;
        CPlakenorView* active_view() override;
        // The active document's tool manager.
        IQVLToolManager* active_tool_manager() override;
        int active_view_display_type() override;
    } accessors;
};

// The application the accessors answer with; set while it runs.
void set_running_application(CPlakenorApp* app);
CPlakenorApp* running_application();

}  // namespace shell
