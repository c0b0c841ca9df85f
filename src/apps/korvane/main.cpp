#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Qvelmark");
    QApplication::setApplicationName("Korvane");
    QMainWindow window;
    window.setWindowTitle("Korvane");
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
