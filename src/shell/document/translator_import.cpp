/*
 * Locates the translator program beside the application and runs it on one file, with a log that
 * lasts only for the run.
 */
#include "shell/document/translator_import.h"

#include <QCoreApplication>

namespace shell {

std::filesystem::path translator_program()
{
    // applicationDirPath needs an application object, so without one the current folder is used.
    const QString folder = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath() : ".";
    return std::filesystem::path(folder.toStdString()) / "kvx_trans";
}

services::Result run_translator(const std::filesystem::path& program, const std::filesystem::path& input,
                                const std::filesystem::path& output, const exchange::TranslatorWaiting& while_waiting)
{
    const std::filesystem::path log = output.string() + ".log";
    services::Result run = exchange::run_translator_process(
        program, {"-log", log.string(), "-i", input.string(), "-o", output.string()}, log, output, while_waiting);
    // The log goes after success and failure alike. The error_code form does not throw when the
    // removal fails, so the translator's result is still returned.
    std::error_code ignored;
    std::filesystem::remove(log, ignored);
    return run;
}

}  // namespace shell
