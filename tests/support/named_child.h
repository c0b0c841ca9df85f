#pragma once
// The named child widgets a widget test looks up. The application those
// widgets need is the shared one of qt_test_application.h.

#include <QWidget>

#include <stdexcept>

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
