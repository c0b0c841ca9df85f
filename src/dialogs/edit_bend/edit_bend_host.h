#pragma once
// What the Edit Bend dialog needs of the application around it: the bodies
// of the active part that it scans for bends, and redrawing the document's
// windows after it changed face colours. Without a host the dialog scans
// nothing and redraws nothing, so it runs headless in tests.

#include <vector>

class BODY;

namespace dialogs {

class EditBendHost {
public:
    virtual ~EditBendHost() = default;
    virtual std::vector<BODY*> PartBodies() = 0;
    virtual void RedrawViews() = 0;
};

}  // namespace dialogs
