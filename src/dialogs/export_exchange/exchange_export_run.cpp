/*
 * Exports a list of bodies, directly as SAT or through the translator program, and reports a
 * failure that nothing else has reported. run_exchange_export picks the route from the request,
 * while a CountingMessages object sits in the message service slot for the whole call. Its count
 * decides afterwards whether an error box is still due, so it has to be in place before the export
 * starts.
 */
#include "dialogs/export_exchange/exchange_export_run.h"

#include "dialogs/controls/translator_progress.h"
#include "dialogs/export_exchange/export_file_rules.h"
#include "exchange/export/sat_export.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"

#include <QCoreApplication>

namespace dialogs {
namespace {

// Forwards every call to the service in force and counts the message boxes,
// so that a failure the operation has already shown is not shown twice.
class CountingMessages : public services::MessageService {
public:
    // Keeps what install returns: the service to forward to, which the destructor puts back into
    // the slot.
    CountingMessages() : next_(NeighbourSlot<services::MessageService>::install(this)) {}
    ~CountingMessages() override { NeighbourSlot<services::MessageService>::install(next_); }
    CountingMessages(const CountingMessages&) = delete;
    CountingMessages& operator=(const CountingMessages&) = delete;

    services::MessageResult message_box(std::string_view text, std::string_view caption,
                                        services::MessageButtons buttons, services::MessageIcon icon) override
    {
        ++boxes_;
        return target().message_box(text, caption, buttons, icon);
    }
    void beep() override { target().beep(); }
    void set_status_text(std::string_view text) override { target().set_status_text(text); }
    void begin_wait_cursor() override { target().begin_wait_cursor(); }
    void end_wait_cursor() override { target().end_wait_cursor(); }

    int boxes() const { return boxes_; }

private:
    services::MessageService& target()
    {
        // next_ is null when no service was installed before; the default recorder then takes the
        // calls.
        return next_ != nullptr ? *next_ : static_cast<services::MessageService&>(services::default_message_recorder());
    }

    services::MessageService* next_;
    int boxes_ = 0;
};

}  // namespace

std::filesystem::path default_translator_program()
{
    // applicationDirPath needs a QCoreApplication; without one the translator is looked for in the
    // current directory.
    const QString folder = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath() : ".";
    return std::filesystem::path(folder.toStdString()) / "kvx_trans";
}

std::filesystem::path kept_export_log() { return services::user_data_folder() / "export.log"; }

outcome run_exchange_export(const ENTITY_LIST& list, const ExchangeExportRequest& request)
{
    CountingMessages counted;
    outcome result;
    exchange::ExportHeader header;
    header.inches = request.inches;
    // The comparison is case-sensitive: "part.sat" is written here, while "part.SAT" goes to the
    // translator.
    if (!request.through_translator && file_extension(request.path.string()) == "sat") {
        result = exchange::api_qvl_export_sat(list, request.path, request.sat_version, header);
    } else {
        exchange::TranslatorExport how;
        how.program = request.translator;
        how.step_schema = request.step_schema;
        how.header = header;
        if (request.write_log)
            how.log_path = kept_export_log();
        // Scoped to this block, so it is gone before the error box below can open.
        TranslatorProgress progress(request.progress_parent, "Exporting " + request.path.filename().string() + " ...");
        how.while_waiting = [&progress] { return progress.keep_going(); };
        result = exchange::api_qvl_export_with_translator(list, request.path, how);
    }
    // The user chose to stop: nothing went wrong, nothing to report.
    if (result.error_number() == KERN_INTERRUPTED)
        return result;
    // A cancelled export is not ok either, so the test above must come first, or stopping would
    // bring up this box.
    if (!result.ok() && counted.boxes() == 0) {
        const std::string reason = result.message().empty() ? "The export failed." : result.message();
        services::message_box("The file " + request.path.string() + " was not exported:\n" + reason, "Korvane",
                              services::MessageButtons::ok, services::MessageIcon::error);
    }
    return result;
}

}  // namespace dialogs
