#pragma once
// The single pick's highlight as the windows show it: the picked face or
// edge (or the whole body of a special body) takes the highlight colour of
// the General options on top of its own material.

#include "platform/vm/com/interface_ptr.h"
#include "tools/single_pick.h"

struct IVMTag;
struct IVMMaterialProps;

class ENTITY_LIST;

namespace shell {

// The bodies that stand for the entities while they are highlighted: a
// feature's 2D and 3D bodies of its objects, a part's bodies, a body itself.
ENTITY_LIST bodies_shown_for(const ENTITY_LIST& entities);

class ViewHighlighter : public vm_qvl_single_pick::Highlighter {
public:
    ViewHighlighter();
    ~ViewHighlighter() override;
    void highlight_entity(ENTITY* entity, bool on) override;
    // Widgets highlight themselves while the pick holds them.
    void highlight_widget(std::size_t, bool) override {}

private:
    InterfacePtr<IVMTag> tag_;
    InterfacePtr<IVMMaterialProps> material_;
};

}  // namespace shell
