#pragma once
// One offscreen application for the dialog tests of this program.

#include <QApplication>

inline void ensure_test_application()
{
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "dialog_tests";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
}

// A base that makes the application before any member widget of a fixture.
struct TestApplication {
    TestApplication() { ensure_test_application(); }
};
