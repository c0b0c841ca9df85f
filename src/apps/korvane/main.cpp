/*
 * Answers a help request straight from the raw arguments; otherwise starts Qt, loads an optional
 * script of interface steps and hands the remaining arguments to the application object. The event
 * loop runs between that object's InitInstance and ExitInstance, and its result becomes the exit
 * code.
 */
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "shell/frame/application.h"
#include "shell/frame/ui_step_script.h"

int main(int argc, char** argv)
{
    // Answered before any window system is touched, so it works anywhere.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs("usage: korvane [-h | --help] [--ui-steps STEPFILE] [FILE...]\n"
                       "Starts the sheet-metal design program and opens each FILE\n"
                       "(.krv model files, .sat, .stp/.step and .igs/.iges files).\n"
                       "--ui-steps runs the user interface steps of STEPFILE (menu, click,\n"
                       "type, screenshot; one a line) in the running program, for tests.\n",
                       stdout);
            return 0;
        }
    QApplication qt(argc, argv);
    QApplication::setOrganizationName("Qvelmark");
    QApplication::setApplicationName("Korvane");
    QStringList arguments = QApplication::arguments();
    // The first entry is the program's own name, which must not reach InitInstance as an argument.
    arguments.removeFirst();
    // Started before the program's first window, so the steps can answer a
    // question asked at start-up as well.
    if (const qsizetype option = arguments.indexOf("--ui-steps"); option >= 0) {
        if (option + 1 >= arguments.size()) {
            std::fputs("korvane: --ui-steps needs a step file\n", stderr);
            return 2;
        }
        if (!shell::start_ui_steps_from_file(arguments[option + 1].toStdString()))
            return 2;
        // Option and file name go together: "a.krv --ui-steps s.txt b.krv" leaves a.krv and b.krv.
        arguments.remove(option, 2);
    }
    CPlakenorApp app;
    // A failed start returns 1 without calling ExitInstance; step file errors return 2.
    if (!app.InitInstance(arguments))
        return 1;
    const int code = QApplication::exec();
    app.ExitInstance();
    return code;
}
