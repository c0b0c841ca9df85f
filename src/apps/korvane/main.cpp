#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before any window system is touched, so it works anywhere.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs("usage: korvane [-h | --help]\n"
                       "Starts the sheet-metal design program.\n",
                       stdout);
            return 0;
        }
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Qvelmark");
    QApplication::setApplicationName("Korvane");
    QMainWindow window;
    window.setWindowTitle("Korvane");
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
