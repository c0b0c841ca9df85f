#include <QApplication>

#include <cstdio>
#include <cstring>

#include "shell/frame/application.h"

int main(int argc, char** argv)
{
    // Answered before any window system is touched, so it works anywhere.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs("usage: korvane [-h | --help] [FILE...]\n"
                       "Starts the sheet-metal design program and opens each FILE\n"
                       "(.krv model files, .sat, .stp/.step and .igs/.iges files).\n",
                       stdout);
            return 0;
        }
    QApplication qt(argc, argv);
    QApplication::setOrganizationName("Qvelmark");
    QApplication::setApplicationName("Korvane");
    CPlakenorApp app;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!app.InitInstance(arguments))
        return 1;
    const int code = QApplication::exec();
    app.ExitInstance();
    return code;
}
