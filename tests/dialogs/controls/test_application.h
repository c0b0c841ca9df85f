#pragma once

#include <QApplication>

inline void ensure_application()
{
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "dialogs_controls_tests";
        static char* argv[] = {name, nullptr};
        // Never destroyed: tearing Qt down among the other statics at exit crashes.
        new QApplication(argc, argv);
    }
}
