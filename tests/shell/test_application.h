#pragma once
// The one QApplication of a shell test program.

#include <QApplication>

inline void ensure_application()
{
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "shell_frame_tests";
        static char* argv[] = {name, nullptr};
        // Never destroyed: tearing Qt down among the other statics at exit crashes.
        new QApplication(argc, argv);
    }
}
