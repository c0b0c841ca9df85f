#include "exchange/run/translator_process.h"

#include <QProcess>
#include <QStringList>

#include <fstream>

namespace exchange {

std::string last_error_line(const std::filesystem::path& log)
{
    std::ifstream in(log);
    std::string line;
    std::string reason;
    while (std::getline(in, line))
        if (line.find("ERROR:") != std::string::npos)
            reason = line;
    return reason;
}

namespace {

constexpr int waiting_step_ms = 50;

// Waits for process in short steps, asking while_waiting between them.
// Returns false when the caller stopped it: then it is killed and reaped.
bool wait_or_stop(QProcess& process, const TranslatorWaiting& while_waiting)
{
    // The caller may process events, which can deliver the process's end
    // itself; waitForFinished then answers false, so the state is checked.
    while (process.state() != QProcess::NotRunning) {
        if (process.waitForFinished(waiting_step_ms) || process.state() == QProcess::NotRunning)
            return true;
        if (!while_waiting()) {
            process.kill();
            process.waitForFinished(-1);
            return false;
        }
    }
    return true;
}

}  // namespace

services::Result run_translator_process(const std::filesystem::path& program, const std::vector<std::string>& args,
                                        const std::filesystem::path& log, const std::filesystem::path& output,
                                        const TranslatorWaiting& while_waiting)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error))
        return services::Result::failure("ERROR: No " + program.string() + " found.");
    QStringList arguments;
    for (const std::string& arg : args)
        arguments << QString::fromStdString(arg);
    QProcess process;
    process.setProgram(QString::fromStdString(program.string()));
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted())
        return services::Result::failure("The translator " + program.string() + " could not be started.");
    if (!while_waiting) {
        process.waitForFinished(-1);
    } else if (!wait_or_stop(process, while_waiting)) {
        // Half-written files must not be mistaken for a result later.
        std::filesystem::remove(output, error);
        std::filesystem::remove(log, error);
        return services::Result::cancelled();
    }
    const bool exited_well = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const bool wrote_output =
        std::filesystem::is_regular_file(output, error) && std::filesystem::file_size(output, error) > 0 && !error;
    if (exited_well && wrote_output)
        return services::Result::success();
    std::string reason = last_error_line(log);
    if (reason.empty())
        reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed().toStdString();
    if (reason.empty())
        reason = exited_well ? "The translator wrote no " + output.filename().string() + "."
                             : "The translator failed (exit code " + std::to_string(process.exitCode()) + ").";
    return services::Result::failure(reason);
}

}  // namespace exchange
