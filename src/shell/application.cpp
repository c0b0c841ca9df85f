/*
 * Carries the application from start-up to exit and routes its commands. InitInstance installs the
 * message service and the seams, checks the arguments, starts the subsystems, builds the frame and
 * then opens documents into it; ExitInstance takes this down again. The flags started_ and
 * subsystems_started_ record how far start-up got, so a start that stopped early is undone only as
 * far as it went. Opening or creating a document needs the frame, so neither can come before
 * InitInstance has built it. Commands reach on_command, command_state tells whether they are
 * enabled, and ids that neither lists go to the export commands.
 */
#include "shell/application.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStatusBar>

#include "compensation/compensation_services.h"
#include "compensation/materials_holder.h"
#include "dialogs/export_geo/dialog_export_geo.h"
#include "dialogs/shell/dialog_open_gl_settings.h"
#include "dialogs/shell/dialog_tip.h"
#include "dialogs/shell/tips_file.h"
#include "display/register_display_classes.h"
#include "display_options/options_display_start.h"
#include "export/contours_geo/export_contour.h"
#include "export/contours_geo/writer/geo_export_settings.h"
#include "model/objects/bend_info_attribs.h"
#include "model/part/smpart.h"
#include "model/root/register_model_classes.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/application_globals.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/start/vm_start_up.h"
#include "shell/dialog_units_type.h"
#include "shell/document.h"
#include "shell/document_view.h"
#include "shell/export_commands.h"
#include "shell/main_frame.h"
#include "shell/materials_check.h"
#include "shell/message_box_service.h"
#include "shell/model_prescan.h"
#include "shell/shell_seams.h"
#include "shell/startup_steps.h"
#include "unfold/curved/conical/wanted_bend.h"
#include "unfold/engine/contours/part_measures.h"

namespace {

// A bend face's stored wanted K-factor and radius, while its bend
// information is in force.
std::optional<WantedBend> wanted_bend_of_face(FACE* face)
{
    // A face without bend information, or with Enable at anything but 1, gives no value, which is
    // different from a wanted factor or radius of 0.
    const bendinfo* info = find_bendinfo(face);
    if (info == nullptr || info->get_Enable() != 1)
        return std::nullopt;
    return WantedBend{info->get_WantedKFactor(), info->get_WantedRadius()};
}

std::vector<std::string> to_strings(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& text : list)
        result.push_back(text.toStdString());
    return result;
}

services::MessageResult ask_dxf_question(std::string_view question)
{
    return services::message_box(question, "Korvane", services::MessageButtons::yes_no_cancel,
                                 services::MessageIcon::question);
}

}  // namespace

CPlakenorApp::CPlakenorApp()
{
    // The dialog's exec result is not looked at, so the units are whatever units_type() returns
    // however the dialog was closed. start_subsystems copies this function into the options'
    // start-up steps, so a replacement has to be in place before then.
    ask_units_type = [] {
        CDialogUnitsType dialog;
        dialog.exec();
        return dialog.units_type();
    };
    // The frame does not exist yet when this is set, so the lambda captures this and reads frame_
    // at each call. A cancelled dialog gives an empty path, which the callers take as nothing
    // chosen.
    ask_open_path = [this] {
        const QString chosen = QFileDialog::getOpenFileName(
            frame_.get(), "Open", QString(),
            "Korvane Files (*.krv);;SAT Files (*.sat);;STEP Files (*.stp *.step);;IGES Files (*.igs *.iges)");
        return std::filesystem::path(chosen.toStdString());
    };
}

CPlakenorApp::~CPlakenorApp()
{
    // This also covers an InitInstance that returned false on bad arguments, since started_ is
    // already set by then.
    if (started_)
        ExitInstance();
}

void CPlakenorApp::start_subsystems()
{
    register_model_classes();
    vm_start_up();
    dialogs::apply_stored_pixel_format();
    register_display_object_classes();
    // The unfold engine's face contours for the exports use the exports' own
    // edge-to-contour conversion.
    install_export_contour_conversion();
    // The exports measure and draw the parts' united flat bodies.
    install_part_body_uniter(
        [](smpart* part, bool bend_waist, double reduction) { return part->unite_Bodies(bend_waist, reduction); });
    export_geo::register_geo_settings_reset();
    // ExitInstance takes off this lookup and the body uniter.
    install_wanted_bend_lookup(&wanted_bend_of_face);
    compensation::start_up_compensation();
    options::StartUpSteps steps;
    steps.ask_units_type = ask_units_type;
    // The keyboard is queried directly because no key event may have been processed this early.
    // The mask keeps only Shift, so Ctrl with Shift still counts and Ctrl alone does not.
    steps.shift_down = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    options::start_up_options_with_display(steps);
    // Set last, so ExitInstance shuts down the options and the compensation only after both were
    // started.
    subsystems_started_ = true;
}

bool CPlakenorApp::InitInstance(const QStringList& arguments)
{
    // Both lambdas look at frame_ when called, because messages can come before the frame is
    // built: a box then has no parent, and status text is dropped.
    messages_ = std::make_unique<shell::MessageBoxService>(
        [this] { return static_cast<QWidget*>(frame_.get()); },
        [this](std::string_view text) {
            if (frame_)
                frame_->statusBar()->showMessage(QString::fromUtf8(text.data(), qsizetype(text.size())));
        });
    // The service is handed over as a plain pointer while messages_ keeps ownership, so it must be
    // uninstalled before messages_ goes.
    services::install_message_service(messages_.get());
    shell::set_running_application(this);
    seams_ = std::make_unique<shell::ShellSeams>(*this);
    seams_->install();
    // Set before the first early return, so that the installs above are undone even when the
    // arguments are refused.
    started_ = true;

    const std::vector<std::string> words = to_strings(arguments);
    const shell::PartnerStart partner = shell::parse_partner_start(words);
    if (!partner.valid) {
        services::message_box("Program parameters missing or invalid.");
        return false;
    }
    if (partner.user)
        services::set_partner_user_name(*partner.user);

    const std::filesystem::path program_folder = services::program_data_folder();
    // The first-run defaults and the DXF settings are dealt with before start_subsystems, so the
    // options start up after them. The DXF question can already be asked here because the message
    // service is installed.
    shell::apply_first_run_defaults(program_folder);
    shell::take_new_dxf_settings(services::user_data_folder(), &ask_dxf_question);
    start_subsystems();

    frame_ = std::make_unique<CMainFrame>(this);
    frame_->resize(1024, 768);
    bool opened_any = false;
    // The call stands left of || so that every file is tried: in the other order, the first
    // success would skip the rest. If the first file opens and the second fails, false || true
    // keeps opened_any true.
    for (const std::string& word : shell::files_to_open(words))
        opened_any = OpenDocumentFile(word) != nullptr || opened_any;
    // With no files named, or none that opened, the user starts with a new document.
    if (!opened_any)
        new_document();
    frame_->show();
    // The tips at start-up, unless switched off; without a tips file there
    // is nothing to show.
    if (dialogs::CDialogTip::ShowAtStartUp() && services::find_program_file(dialogs::TipsFile::file_name)) {
        dialogs::CDialogTip tip(frame_.get());
        tip.exec();
    }
    return true;
}

int CPlakenorApp::ExitInstance()
{
    // A second call does nothing, so the destructor may follow an explicit exit.
    if (!started_)
        return 0;
    started_ = false;
    // The frame was given the documents, so it goes first, while the options, compensation, seams
    // and message service are still there for their teardown.
    frame_.reset();
    if (subsystems_started_) {
        // Shut down in the reverse of the start order: the options were started after the
        // compensation.
        options::shut_down_options_with_display();
        compensation::shut_down_compensation();
        subsystems_started_ = false;
    }
    install_part_body_uniter({});
    install_wanted_bend_lookup(nullptr);
    seams_->remove();
    shell::set_running_application(nullptr);
    // Uninstalled last, so the shutdown steps above can still show messages.
    services::install_message_service(nullptr);
    return 0;
}

CPlakenorView* CPlakenorApp::new_document()
{
    auto document = std::make_unique<CPlakenorDoc>();
    // The number is used up even if creation fails: with the counter at 3 the title is "Korvane3"
    // and the next attempt gets 4.
    if (!document->OnNewDocument("Korvane" + std::to_string(next_document_number_++)))
        return nullptr;
    return frame_->add_document(std::move(document));
}

CPlakenorView* CPlakenorApp::OpenDocumentFile(const std::filesystem::path& path)
{
    const std::string extension = lowercase_extension(path);
    // Only the .krv and .sat files have their version checked; STEP and IGES files go straight to
    // reading. The extension is lowercased first, so ".KRV" is checked too.
    if ((extension == ".krv" || extension == ".sat") && !shell::CheckDocumentVersion(path))
        return nullptr;
    auto document = std::make_unique<CPlakenorDoc>();
    const services::WaitCursor waiting;
    if (!document->OnOpenDocument(path))
        return nullptr;
    // Each part keeps its own material; one the table lacks is named.
    if (compensation::CMaterialsHolder* materials = compensation::CMaterialsHolder::Instance()) {
        // The check asks the table about names through the lambda and is also given the table's
        // current material name. It runs before the document joins the frame, so a regeneration is
        // done by the time a view exists. A missing material is reported but does not stop the
        // opening.
        const MaterialsCheck check = check_part_materials(
            document->root(), [materials](const std::string& name) { return materials->HasMaterial(name); },
            materials->GetMaterialName());
        if (check.changed)
            document->root()->regenerate(nullptr);
        if (check.missing)
            services::message_box("Material \"" + *check.missing + "\" not found.");
    }
    return frame_->add_document(std::move(document));
}

CPlakenorDoc* CPlakenorApp::active_document() const
{
    CPlakenorView* view = active_view();
    return view != nullptr ? &view->document() : nullptr;
}

CPlakenorView* CPlakenorApp::active_view() const { return frame_ ? frame_->active_view() : nullptr; }

// Reads the chosen file into the active document instead of a new one. True means the command was
// handled, not that anything was imported: no view, a cancelled choice and a refused version
// return it as well.
bool CPlakenorApp::import_into_active()
{
    CPlakenorView* view = active_view();
    if (view == nullptr)
        return true;
    const std::filesystem::path path = ask_open_path();
    if (path.empty())
        return true;
    const std::string extension = lowercase_extension(path);
    if ((extension == ".krv" || extension == ".sat") && !shell::CheckDocumentVersion(path))
        return true;
    const services::WaitCursor waiting;
    if (view->document().OnOpenDocument(path))
        view->show_document();
    // The title is refreshed even when the read failed or was cancelled; only the redraw depends
    // on success.
    view->update_title();
    return true;
}

// The result tells whether the id was handled. A command added here needs its case in
// command_state too, or its state is asked of the export commands.
bool CPlakenorApp::on_command(int id)
{
    switch (id) {
    case shell::ID_FILE_NEW:
        new_document();
        return true;
    case shell::ID_FILE_OPEN: {
        const std::filesystem::path path = ask_open_path();
        if (!path.empty())
            OpenDocumentFile(path);
        return true;
    }
    case services::ids::ID_IMPORT:
        return import_into_active();
    case services::ids::ID_FILE_DOCUMENT_PROPERTIES:
        services::message_box("Document Properties is not available in this version.");
        return true;
    case shell::ID_APP_ABOUT:
        services::message_box("Korvane for Windows\nSheet-metal design.", "About Korvane");
        return true;
    case shell::ID_OPTIONS:
        COptionsHolder::SetActivePage(0);
        if (!COptionsHolder::ShowOptions())
            services::message_box("Options are not available.");
        return true;
    case services::ids::ID_EXPORT_GEO:
        return export_geo_of_active();
    case shell::ID_TIP_OF_THE_DAY: {
        dialogs::CDialogTip tip(frame_.get());
        tip.exec();
        return true;
    }
    case shell::ID_APP_EXIT:
        // Closing goes through the frame's close event, which can refuse it, so the program may
        // keep running.
        if (frame_)
            frame_->close();
        return true;
    default:
        // The model and view exports (export_commands.h).
        return shell::run_export_command(id, frame_.get(), active_view());
    }
}

bool CPlakenorApp::export_geo_of_active()
{
    CPlakenorView* view = active_view();
    CPlakenorDoc* document = active_document();
    if (view == nullptr || document == nullptr || document->root() == nullptr)
        return true;
    // The parts form a chain that ends in null; a model without parts still opens the dialog, with
    // an empty list.
    ENTITY_LIST parts;
    for (smpart* part = document->root()->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
        parts.add(part);
    dialogs::ExportGeoContext context;
    // True without a further test, because the guard above has returned when either is absent.
    context.has_document_and_view = true;
    context.frame_title = view->windowTitle().toStdString();
    context.document_title = document->title();
    (void)dialogs::run_export_geo_dialog(frame_.get(), parts, context);
    return true;
}

std::optional<shell::CommandState> CPlakenorApp::command_state(int id)
{
    switch (id) {
    case services::ids::ID_IMPORT:
    case services::ids::ID_FILE_DOCUMENT_PROPERTIES:
    case services::ids::ID_EXPORT_GEO:
        // These three work on the active document, so they are disabled while there is no view;
        // the group below does not depend on one.
        return shell::CommandState{.enabled = active_view() != nullptr, .checked = false};
    case shell::ID_FILE_NEW:
    case shell::ID_FILE_OPEN:
    case shell::ID_APP_ABOUT:
    case shell::ID_APP_EXIT:
    case shell::ID_OPTIONS:
    case shell::ID_TIP_OF_THE_DAY:
        return shell::CommandState{};
    default:
        // The model and view exports (export_commands.h).
        return shell::export_command_state(id, active_view());
    }
}
