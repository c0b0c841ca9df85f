#pragma once
// The one QApplication of a widget test program, kept to the very end, and
// the named child widgets a fixture's tests look up.

#include <QApplication>
#include <QWidget>

#include <stdexcept>
#include <string>

inline void ensure_lasting_application(const char* program)
{
    if (QApplication::instance() == nullptr) {
        static std::string name = program;
        static int argc = 1;
        static char* argv[] = {name.data(), nullptr};
        // Never destroyed: tearing Qt down among the other statics at exit crashes.
        new QApplication(argc, argv);
    }
}

// The child of parent with that object name; throws (failing the test that
// asked) when there is none of that type.
template <class Widget>
Widget& child(QWidget& parent, const char* name)
{
    auto* found = parent.findChild<Widget*>(name);
    if (found == nullptr)
        throw std::runtime_error(name);
    return *found;
}
