/*
 * Keeps one process-wide list of plain function pointers and calls them in the order they were
 * added whenever an outline is replaced.
 */
#include "model/objects/outline_replaced_observers.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<outline_replaced_observer>& outline_observers()
{
    // Built at the first call, so registering during static initialization works too.
    static std::vector<outline_replaced_observer> observers;
    return observers;
}

}  // namespace

void add_outline_replaced_observer(outline_replaced_observer observer)
{
    auto& observers = outline_observers();
    if (observer != nullptr && std::find(observers.begin(), observers.end(), observer) == observers.end())
        observers.push_back(observer);
}

void remove_outline_replaced_observer(outline_replaced_observer observer) { std::erase(outline_observers(), observer); }

void notify_outline_replaced(flat_object& flat, BODY* old_outline, BODY* new_outline)
{
    // A copy: an observer may register another while it is told.
    const std::vector<outline_replaced_observer> observers = outline_observers();
    // An observer removed during this round is still called; one added waits for the next.
    for (outline_replaced_observer observer : observers)
        observer(flat, old_outline, new_outline);
}
