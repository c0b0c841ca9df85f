#pragma once
// A program without windows has no active document. While an ActiveModelRoot
// lives, its root stands in for one: the unfold's build and the edits record
// their undo steps in that root's history, as they do in the active
// document's. The application never uses it: its active window decides.

#include <memory>

class smpart_manager;
class ActiveModelRoot;

namespace session {

class ActiveModelRoot {
public:
    // One at a time; the previous active root comes back on destruction.
    explicit ActiveModelRoot(smpart_manager* root);
    ~ActiveModelRoot();
    ActiveModelRoot(const ActiveModelRoot&) = delete;
    ActiveModelRoot& operator=(const ActiveModelRoot&) = delete;

private:
    std::unique_ptr<::ActiveModelRoot> root_;
    ::ActiveModelRoot* previous_ = nullptr;
};

}  // namespace session
