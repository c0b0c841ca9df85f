#include "shell/frame/application.h"

#include <QApplication>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QMessageBox>

#include <optional>

#include "compensation/materials_holder.h"
#include "dialogs/compensation/dialog_materials.h"
#include "dialogs/press_brake_tools/dialog_tool_library.h"
#include "dialogs/shell/dialog_document_properties.h"
#include "dialogs/shell/dialog_tip.h"
#include "dialogs/shell/tips_file.h"
#include "export/contours_geo/writer/geo_export_settings.h"
#include "dialogs/pipes/pipe_chooser_dialog.h"
#include "features/register_feature_classes.h"
#include "model/root/register_model_classes.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/services/application_globals.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "shell/frame/about_dialog.h"
#include "shell/frame/dialog_units_type.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/output/export_commands.h"
#include "shell/document/file_preview_dialog.h"
#include "shell/document/import_rules.h"
#include "shell/frame/main_frame.h"
#include "shell/document/materials_check.h"
#include "shell/document/open_showing_progress.h"
#include "shell/frame/message_box_service.h"
#include "shell/frame/recent_files.h"
#include "shell/frame/shell_seams.h"
#include "shell/frame/startup_steps.h"
#include "shell/document/view_configurations.h"
#include "shell/view/view_kinds.h"
#include "session/open_part.h"
#include "session/start_layers.h"
#include "shell/frame/composition_root.h"
#include "tools/tool_manager.h"
#include "tools/tool_modes.h"

namespace {

constexpr int id_material = 34090;

// Runs a dialog choosing one existing file, starting on the filter of that
// index (from 1); an empty path is Cancel.
shell::OpenChoice run_file_choice(QFileDialog& dialog, const QStringList& filters, int initial_index)
{
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectNameFilter(filters.value(initial_index - 1));
    shell::OpenChoice chosen;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        chosen.path = dialog.selectedFiles().front().toStdString();
        chosen.filter_index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    }
    return chosen;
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
    ask_units_type = [] {
        CDialogUnitsType dialog;
        dialog.exec();
        return dialog.units_type();
    };
    ask_import_choice = [this](const shell::OpenChoice& initial) {
        QStringList filters;
        for (const shell::OpenFilter& filter : shell::import_filters())
            filters << QString::fromUtf8(filter.name) + " (" + QString::fromUtf8(filter.pattern) + ")";
        QFileDialog dialog(frame_.get(), "Import File", QString::fromStdString(initial.path.string()),
                           filters.join(";;"));
        return run_file_choice(dialog, filters, initial.filter_index);
    };
    // The File Open dialog with the thumbnail and comment of the file under the cursor.
    ask_open_choice = [this](const shell::OpenChoice& initial) {
        QStringList filters;
        for (const shell::OpenFilter& filter : shell::open_filters())
            filters << QString::fromUtf8(filter.name);
        CFileCommentsView dialog(frame_.get(), "Open", QString::fromStdString(initial.path.string()),
                                 filters.join(";;"));
        return run_file_choice(dialog, filters, initial.filter_index);
    };
}

CPlakenorApp::~CPlakenorApp()
{
    if (started_)
        ExitInstance();
}

void CPlakenorApp::start_subsystems()
{
    composition_->start_display();
    session::StartOptions start;
    start.ask_units_type = ask_units_type;
    start.shift_down = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    session::start_layers(start);
    subsystems_started_ = true;
}

bool CPlakenorApp::InitInstance(const QStringList& arguments)
{
    composition_ = std::make_unique<shell::CompositionRoot>(*this);
    composition_->install();
    started_ = true;

    const std::vector<std::string> words = to_strings(arguments);
    const shell::PartnerStart partner = shell::parse_partner_start(words);
    if (!partner.valid) {
        services::message_box("Program parameters missing or invalid.");
        return false;
    }
    if (partner.user)
        services::set_partner_user_name(*partner.user);

    shell::take_new_dxf_settings(services::user_data_folder(), &ask_dxf_question);
    start_subsystems();

    frame_ = std::make_unique<CMainFrame>(this);
    frame_->resize(1024, 768);
    bool opened_any = false;
    for (const std::string& word : shell::files_to_open(words))
        opened_any = OpenDocumentFile(word) != nullptr || opened_any;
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
    if (!started_)
        return 0;
    started_ = false;
    frame_.reset();
    if (subsystems_started_) {
        session::stop_layers();
        composition_->stop_display();
        subsystems_started_ = false;
    }
    composition_->remove();
    return 0;
}

CPlakenorView* CPlakenorApp::new_document()
{
    auto document = std::make_unique<CPlakenorDoc>();
    if (!document->OnNewDocument("Korvane" + std::to_string(next_document_number_++)))
        return nullptr;
    return frame_->add_document(std::move(document));
}

CPlakenorView* CPlakenorApp::OpenDocumentFile(const std::filesystem::path& path)
{
    // The wait cursor shows once the file passed the check made before
    // reading; a refusal of that check is said as it is, and no document is
    // made for it.
    std::optional<services::WaitCursor> waiting;
    session::OpenedPart opened;
    const services::Result result = shell::open_showing_progress(path, opened, /*make_root=*/true, [&waiting] {
        waiting.emplace();
        return true;
    });
    if (opened.refused_by_check) {
        services::message_box(result.message());
        return nullptr;
    }
    auto document = std::make_unique<CPlakenorDoc>();
    if (!document->take_opened_file(path, result, opened))
        return nullptr;
    // Each part keeps its own material; one the table lacks is named.
    if (compensation::CMaterialsHolder* materials = compensation::CMaterialsHolder::Instance()) {
        const MaterialsCheck check = check_part_materials(
            document->root(), [materials](const std::string& name) { return materials->HasMaterial(name); },
            materials->GetMaterialName());
        if (check.changed) {
            // The parts take a material the table has; the file itself is
            // as it was read, and the regeneration records nothing.
            document->root()->regenerate(nullptr);
        }
        if (check.missing)
            services::message_box("Material \"" + *check.missing + "\" not found.");
    }
    // The windows the model was saved with: the newest on this window, each
    // older one on a window of its own.
    const std::vector<view_state> windows =
        document->root() != nullptr ? shell::take_view_configurations(*document->root()) : std::vector<view_state>{};
    CPlakenorView* view = frame_->add_document(std::move(document));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        CPlakenorView* shown = i == 0 ? view : frame_->add_view(view->shared_document(), shell::view_model);
        shown->apply_view_state(windows[i]);
        // Fitted to what the window shows now, a flat pattern from above.
        shown->show_document();
        shown->update_title();
    }
    if (opened.kind == session::FileKind::model_file)
        frame_->recent_files().Add(path);
    return view;
}

CPlakenorDoc* CPlakenorApp::active_document() const
{
    CPlakenorView* view = active_view();
    return view != nullptr ? &view->document() : nullptr;
}

CPlakenorView* CPlakenorApp::active_view() const { return frame_ ? frame_->active_view() : nullptr; }

bool CPlakenorApp::import_into_active()
{
    const shell::OpenChoice chosen = ask_import_choice(shell::remembered_import_choice());
    if (chosen.path.empty())
        return true;
    // Only the import formats are read.
    if (shell::import_format(chosen.path).empty())
        return true;
    // Without a window the import makes one, but only once the file passed
    // the check made before reading; then the wait cursor shows.
    CPlakenorView* view = active_view();
    const bool made_for_import = view == nullptr;
    std::optional<services::WaitCursor> waiting;
    session::OpenedPart read;
    // The document of a window always has its model root: the file joins it.
    const services::Result result = shell::open_showing_progress(chosen.path, read, /*make_root=*/false, [&] {
        if (view == nullptr)
            view = new_document();
        if (view == nullptr)
            return false;
        waiting.emplace();
        return true;
    });
    if (read.refused_by_check) {
        services::message_box(result.message());
        return true;
    }
    if (view == nullptr)
        return true;
    const bool opened = view->document().take_opened_file(chosen.path, result, read);
    if (opened) {
        view->SetDisplayType(shell::view_model);
        view->show_document();
    }
    waiting.reset();
    if (!opened && made_for_import) {
        // An empty window the user never asked for would stay behind a
        // stopped or failed import.
        if (auto* window = qobject_cast<QMdiSubWindow*>(view->parentWidget()))
            window->close();
        return true;
    }
    view->update_title();
    shell::remember_import_choice(chosen);
    return true;
}

bool CPlakenorApp::on_command(int id)
{
    switch (id) {
    case shell::ID_FILE_NEW:
        new_document();
        return true;
    case shell::ID_FILE_OPEN:
        OnFileOpen();
        return true;
    case id_material: {
        if (compensation::CMaterialsHolder* materials = compensation::CMaterialsHolder::Instance()) {
            dialogs::CDialogMaterials dialog(frame_.get(), *materials);
            dialog.exec();
        } else {
            services::message_box("The materials table is not available.");
        }
        return true;
    }
    case services::ids::ID_IMPORT:
        return import_into_active();
    case services::ids::ID_FILE_DOCUMENT_PROPERTIES: {
        // The comment belongs to the active document's model; without a
        // document there is nothing to describe.
        CPlakenorDoc* document = active_document();
        smpart_manager* root = document != nullptr ? document->root() : nullptr;
        if (root == nullptr)
            return true;
        // The history records no step of the comment, but a save writes it:
        // a new one is work the document must not lose unasked.
        if (const auto comment = dialogs::edit_document_comment(frame_.get(), root->get_Comment());
            comment && *comment != root->get_Comment()) {
            root->set_Comment(*comment);
            document->set_modified(true);
        }
        return true;
    }
    case shell::ID_APP_ABOUT: {
        CAboutDlg about(frame_.get());
        about.exec();
        return true;
    }
    case shell::ID_OPTIONS:
        COptionsHolder::SetActivePage(0);
        if (!COptionsHolder::ShowOptions())
            services::message_box("Options are not available.");
        return true;
    case shell::ID_TOOL_LIBRARY: {
        dialogs::CDialogToolLibrary library(frame_.get());
        library.exec();
        return true;
    }
    case shell::ID_TIP_OF_THE_DAY: {
        dialogs::CDialogTip tip(frame_.get());
        tip.exec();
        return true;
    }
    case services::ids::ID_CREATE_PIPE:
        OnCreatePipe();
        return true;
    case shell::ID_APP_EXIT:
        if (frame_)
            frame_->close();
        return true;
    default:
        if (id >= shell::ID_FILE_MRU_FILE1 && id < shell::ID_FILE_MRU_FILE1 + shell::recent_file_count)
            return open_recent_file(static_cast<std::size_t>(id - shell::ID_FILE_MRU_FILE1));
        // The model and view exports (export_commands.h).
        return shell::run_export_command(id, frame_.get(), active_view());
    }
}

void CPlakenorApp::OnCreatePipe()
{
    if (CPlakenorView* view = active_view())
        view->tool_manager().ActivateTool(tool_none, true);
    // The builders build only into a window that shows the 3D model.
    CPlakenorView* view = active_view();
    if (view == nullptr || view->GetDisplayType() != shell::view_model)
        new_document();
    pipe_dialogs::PipeChooserDialog chooser;
    if (chooser.exec() != QDialog::Accepted)
        return;
    if (CPlakenorView* shown = active_view())
        shown->document().set_modified(true);
}

void CPlakenorApp::OnFileOpen()
{
    const shell::OpenChoice chosen = ask_open_choice(shell::remembered_open_choice());
    if (chosen.path.empty() || shell::open_route(chosen.path) == shell::OpenRoute::ignore)
        return;
    // Imports and models both: the document names an import beside its file.
    OpenDocumentFile(chosen.path);
    shell::remember_open_choice({chosen.path, shell::usable_filter_index(chosen.filter_index)});
}

bool CPlakenorApp::open_recent_file(std::size_t index)
{
    if (!frame_ || index >= frame_->recent_files().files().size())
        return true;
    const std::filesystem::path path = frame_->recent_files().files()[index];
    // A file that cannot be opened any more leaves the list.
    if (OpenDocumentFile(path) == nullptr)
        frame_->recent_files().Remove(index);
    return true;
}

std::optional<shell::CommandState> CPlakenorApp::command_state(int id)
{
    switch (id) {
    case services::ids::ID_FILE_DOCUMENT_PROPERTIES:
        return shell::CommandState{.enabled = active_view() != nullptr, .checked = false};
    case services::ids::ID_IMPORT:  // with no document open it makes one
    case shell::ID_FILE_NEW:
    case shell::ID_FILE_OPEN:
    case id_material:
    case shell::ID_APP_ABOUT:
    case shell::ID_APP_EXIT:
    case shell::ID_OPTIONS:
    case shell::ID_TOOL_LIBRARY:
    case shell::ID_TIP_OF_THE_DAY:
    case services::ids::ID_CREATE_PIPE:  // with no 3D window open it makes one
        return shell::CommandState{};
    default:
        if (id >= shell::ID_FILE_MRU_FILE1 && id < shell::ID_FILE_MRU_FILE1 + shell::recent_file_count)
            return shell::CommandState{};
        // The model and view exports (export_commands.h).
        return shell::export_command_state(id, active_view());
    }
}
