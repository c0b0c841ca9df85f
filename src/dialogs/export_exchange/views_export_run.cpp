/*
 * Turns the bodies a view shows into one drawing file. export_views first runs the checks that can
 * stop it, then unites the parts' bodies, has the drawing composed from them, and regenerates the
 * parts before it reports. Two guard objects undo what the run set up on every way out:
 * HiddenLineSession stops the hidden-line component if it was started here, and UnitedBodies
 * deletes the bodies made for the drawing. A silent run skips the file dialog, the saving of
 * settings and the message boxes, but still sets the status text.
 */
#include "dialogs/export_exchange/views_export_run.h"

#include "dialogs/export_exchange/export_view_source.h"
#include "dialogs/export_common/save_file_name.h"
#include "export/views/views_drawing.h"
#include "model/operations/interactive_hidden_line.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/application_globals.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"


namespace dialogs {
namespace {

constexpr const char* base_view_not_set =
    "Base View not set.\nDrag a green box to the center of the layout\nto define base view.";

void tell(bool silent, const std::string& text, services::MessageIcon icon = services::MessageIcon::none)
{
    if (!silent)
        services::message_box(text, "Korvane", services::MessageButtons::ok, icon);
}

// Starts the hidden-line component for one export when it is not running,
// and stops it at the end only when this export started it.
class HiddenLineSession {
public:
    HiddenLineSession()
    {
        // Already running: available_ stays true and started_ false, so the destructor leaves the
        // component to whoever started it.
        if (services::is_hidden_line_initialized())
            return;
        // Only a result of 1 counts as started; otherwise both flags are false and there is
        // nothing to stop.
        available_ = started_ = initialize_interactive_hidden_line() == 1;
    }
    ~HiddenLineSession()
    {
        if (started_)
            (void)terminate_interactive_hidden_line();
    }
    // A copy would stop the component a second time.
    HiddenLineSession(const HiddenLineSession&) = delete;
    HiddenLineSession& operator=(const HiddenLineSession&) = delete;
    bool available() const { return available_; }

private:
    bool available_ = true;
    bool started_ = false;
};

// Bodies united for the export, lost when it ends.
class UnitedBodies {
public:
    ~UnitedBodies()
    {
        for (ENTITY* body : made_)
            api_delent(body);
    }
    // Enters the body twice: in the caller's list for the drawing and in made_ for deletion. A
    // null body, from a part that yields none, is skipped.
    void add(ENTITY_LIST& list, BODY* body)
    {
        if (body == nullptr)
            return;
        list.add(body);
        made_.add(body);
    }

private:
    ENTITY_LIST made_;
};

}  // namespace

std::optional<std::string> ask_views_file(QWidget* parent, const std::string& proposal)
{
    return ask_save_file_name(parent, proposal, "DXF - Drawing Interchange File (*.dxf)", "dxf");
}

int export_views(const ViewsExportRun& run)
{
    // view, settings and file_name are used without a test, so the caller must set all three.
    ExportViewSource& view = *run.view;
    ViewsSettings& settings = *run.settings;
    // Declared at function level so that the component is still running when the drawing is
    // composed.
    const HiddenLineSession hidden_lines;
    // A failed start has told the user already.
    if (!hidden_lines.available())
        return -1;
    if (!export_views::is_axis_icon(settings.layout.GetCellView(export_views::base_cell))) {
        tell(run.silent, base_view_not_set, services::MessageIcon::error);
        return -1;
    }
    // Imported and pipe bodies are taken from a 3D model view alone; in other views the parts are
    // all there is to export.
    const bool model_view = view.display_type() == view_model_3d;
    const std::vector<smpart*> parts = view.viewed_parts();
    const std::vector<ENTITY*> imported = model_view ? view.shown_imported_entities() : std::vector<ENTITY*>{};
    const std::vector<BODY*> pipes = model_view ? view.shown_pipe_bodies() : std::vector<BODY*>{};
    if (parts.empty() && imported.empty() && pipes.empty()) {
        tell(run.silent, "No Parts in this view to export");
        return -1;
    }
    if (!run.silent) {
        // An unset choose_file counts as Cancel. A silent run does not come here and writes to the
        // name it was given.
        const std::optional<std::string> chosen =
            run.choose_file ? run.choose_file(run.parent, *run.file_name) : std::nullopt;
        if (!chosen || chosen->empty())
            return -1;
        *run.file_name = *chosen;
        if (run.take_controls)
            run.take_controls();
        save_views_settings(settings, view.model_root(), *run.file_name);
    }
    std::string why;
    // Has to follow take_controls, which may change the scale and spacing in the settings.
    const std::optional<export_views::ViewsNumbers> numbers =
        export_views::read_views_numbers(settings.scale_from, settings.scale_to, settings.spacing, why);
    if (!numbers) {
        tell(run.silent, why, services::MessageIcon::error);
        return -1;
    }

    const services::WaitCursor waiting;
    services::set_status_text("Gathering models...");
    ENTITY_LIST bodies;
    ENTITY_LIST pattern_bodies;
    bool written = false;
    std::string failure;
    {
        // The block ends this object's life, and with it the united bodies, before the user is
        // told the outcome. bodies and pattern_bodies outlive it and must not be read after the
        // block.
        UnitedBodies united;
        // Imported and pipe bodies belong to the document, so they go straight into the list and
        // not through united, which would delete them.
        for (ENTITY* e : imported)
            bodies.add(e);
        for (BODY* pipe : pipes)
            bodies.add(pipe);
        for (smpart* part : parts)
            united.add(bodies, model_view ? part->unite_Bodies3D() : part->unite_Bodies(false, 0.0));
        // Walks every part of the model, not just those in the view. A silent run, or one without
        // pattern_part_chosen, takes them all.
        if (settings.check_pattern && view.model_root() != nullptr)
            for (smpart* part = view.model_root()->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
                if (run.silent || !run.pattern_part_chosen || run.pattern_part_chosen(*part))
                    united.add(pattern_bodies, part->unite_Bodies(false, 0.0));

        export_views::ViewsDrawingRequest request;
        request.cells = settings.layout.cells();
        request.bodies = &bodies;
        // Null means no flat patterns were asked for; an empty list means they were, but no body
        // came of it.
        request.flat_pattern_bodies = settings.check_pattern ? &pattern_bodies : nullptr;
        request.scale = numbers->scale;
        request.spacing = numbers->spacing;
        request.hidden_lines = settings.hidden_lines;
        request.file_name = *run.file_name;
        const export_views::ViewsDrawingResult result = export_views::compose_views_drawing(request);
        // Copied out because result ends with the block.
        written = result.result.ok();
        failure = result.result.message();
        services::set_status_text("Rebuilding parts");
        view.regenerate_parts();
        view.repaint();
    }
    if (written) {
        tell(run.silent, *run.file_name + "\nSuccessfully exported.");
        services::set_status_text(*run.file_name + " Successfully exported.");
    } else {
        std::string text = "Error creating\n" + *run.file_name;
        if (!failure.empty())
            text += "\n" + failure;
        tell(run.silent, text, services::MessageIcon::error);
        services::set_status_text("Error creating " + *run.file_name);
    }
    // The name is remembered even when the writing failed.
    if (!run.silent)
        services::SettingsProfile::current().set_string("Open And SaveAs Settings", "LastExportViewsFile",
                                                        *run.file_name);
    return 1;
}

}  // namespace dialogs
