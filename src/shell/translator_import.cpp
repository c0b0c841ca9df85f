/*
 * Runs an external translator program on one input file and reports success or a readable reason.
 * run_translator blocks until the program ends and takes the reason from the log it asked for,
 * then from the error output, then from the exit code, using the first that is not empty.
 */
#include "shell/translator_import.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <fstream>
#include <iterator>

namespace shell {
namespace {

// The last "ERROR: ..." line of the log, or the process's own error output.
std::string reason_from(const std::filesystem::path& log, const QByteArray& error_output)
{
    std::ifstream in(log);
    std::string line;
    std::string reason;
    // Each match overwrites the one before, so the last one wins; a log that cannot be opened
    // yields no lines and leads to the error output below.
    while (std::getline(in, line))
        if (line.find("ERROR") != std::string::npos)
            reason = line;
    if (reason.empty())
        reason = QString::fromLocal8Bit(error_output).trimmed().toStdString();
    return reason;
}

}  // namespace

std::filesystem::path translator_program()
{
    const QString folder = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath() : ".";
    return std::filesystem::path(folder.toStdString()) / "kvx_trans";
}

TranslatorRun run_translator(const std::filesystem::path& program, const std::filesystem::path& input,
                             const std::filesystem::path& output)
{
    TranslatorRun run;
    const std::filesystem::path log = output.string() + ".log";
    QProcess process;
    process.setProgram(QString::fromStdString(program.string()));
    process.setArguments({"-log", QString::fromStdString(log.string()), "-i", QString::fromStdString(input.string()),
                          "-o", QString::fromStdString(output.string())});
    process.start();
    if (!process.waitForStarted()) {
        run.error = "The translator " + program.string() + " could not be started.";
        return run;
    }
    // -1 waits without a time limit; the default would give up after 30 seconds with the program
    // still running.
    process.waitForFinished(-1);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        run.ok = true;
    } else {
        run.error = reason_from(log, process.readAllStandardError());
        if (run.error.empty())
            run.error = "The translator failed (exit code " + std::to_string(process.exitCode()) + ").";
    }
    // The log goes only after reason_from has read it; the error_code form keeps a failed removal
    // from throwing.
    std::error_code ignored;
    std::filesystem::remove(log, ignored);
    return run;
}

}  // namespace shell
