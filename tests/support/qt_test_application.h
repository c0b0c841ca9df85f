#pragma once
// The one QApplication of a Qt test program, widget and OpenGL tests alike.
// Every test, fixture and helper asks for it here rather than making its
// own, so a program whose sources each need Qt still holds exactly one.

#include <QApplication>

inline void ensure_test_application()
{
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "korvane_test";
        static char* argv[] = {name, nullptr};
        // Never destroyed: tearing Qt down among the other statics at exit
        // crashes (the input devices that synthetic mouse events create, the
        // OpenGL contexts of the drawn views).
        new QApplication(argc, argv);
    }
}

// A base that makes the application before any member widget of a fixture.
struct TestApplication {
    TestApplication() { ensure_test_application(); }
};
