#pragma once
// The application: starts the subsystems in their order, installs what the
// lower layers reach the shell through (by its composition root), opens the
// documents named on the command line and shuts everything down again.

#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "shell/frame/command_routing.h"
#include "shell/document/file_open_rules.h"

class CMainFrame;
class CPlakenorDoc;
class CPlakenorView;
class FACE;
struct WantedBend;

namespace shell {
class CompositionRoot;
}  // namespace shell

// A bend face's stored wanted K-factor and radius, while its bend
// information is in force: the unfolding's wanted-bend lookup.
std::optional<WantedBend> wanted_bend_of_face(FACE* face);

class CPlakenorApp : public shell::CommandTarget {
public:
    CPlakenorApp();
    ~CPlakenorApp() override;
    CPlakenorApp(const CPlakenorApp&) = delete;
    CPlakenorApp& operator=(const CPlakenorApp&) = delete;

    // arguments: the command line after the program name. False when the
    // program may not run (the reason was shown).
    bool InitInstance(const QStringList& arguments);
    int ExitInstance();

    // Checks, opens and shows a model file in a new window; null when it
    // could not be opened (the reason was shown).
    CPlakenorView* OpenDocumentFile(const std::filesystem::path& path);
    CPlakenorView* new_document();

    CMainFrame* main_frame() const { return frame_.get(); }
    CPlakenorDoc* active_document() const;
    CPlakenorView* active_view() const;

    // The first start's units question; replaceable where no dialog may show.
    std::function<int()> ask_units_type;
    // The Import dialog, starting from the remembered file and filter; an
    // empty path is Cancel. Replaceable likewise.
    std::function<shell::OpenChoice(const shell::OpenChoice&)> ask_import_choice;
    // The File Open dialog, starting from the remembered file and filter;
    // an empty path is Cancel. Replaceable likewise.
    std::function<shell::OpenChoice(const shell::OpenChoice&)> ask_open_choice;
    // Opens the remembered file or imports it into a new document and
    // remembers the choice; files of other kinds are passed over.
    void OnFileOpen();

    bool on_command(int id) override;
    std::optional<shell::CommandState> command_state(int id) override;

private:
    // Tools > Create pipe: the pipe chooser in a window showing the 3D model.
    void OnCreatePipe();
    void start_subsystems();
    bool import_into_active();
    bool open_recent_file(std::size_t index);

    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<shell::CompositionRoot> composition_;
    int next_document_number_ = 1;
    bool started_ = false;
    bool subsystems_started_ = false;
};
