#pragma once
// The single pick's highlight as the windows show it: the picked face or
// edge (or the whole body of a special body) takes the highlight colour of
// the General options on top of its own material.

#include "platform/vm/com/interface_ptr.h"
#include <functional>
#include "tools/single_pick.h"

struct IVMTag;
struct IVMMaterialProps;

class ENTITY_LIST;
class CPlakenorView;

namespace shell {

// The bodies that stand for the entities while they are highlighted: a
// feature's 2D and 3D bodies of its objects, a part's bodies, a body itself.
ENTITY_LIST bodies_shown_for(const ENTITY_LIST& entities);

// The one highlight tag and material of the run, shared by the pick, the
// erase preview, the features' menus and highlight_part, so that a highlight
// put on by one is seen (and taken off) by the others. Made on first use;
// the material is none when it could not be made.
// The transparency the shared highlight material takes at every highlight:
// the General transparency, or 1.0 (as the model itself) while the active
// window shows the plain shaded mode through the transparency pack.
double highlight_transparency(const CPlakenorView* active_view);

IVMTag* shared_highlight_tag();
IVMMaterialProps* shared_highlight_material();

class ViewHighlighter : public vm_qvl_single_pick::Highlighter {
public:
    // Makes the highlight material with the tag; none when it cannot.
    using MaterialMaker = std::function<InterfacePtr<IVMMaterialProps>(IVMTag* tag)>;
    // Without a maker the shared tag and material, brought up to the
    // General options' highlight colour and sides at every highlight; with
    // one, a tag and material of its own.
    explicit ViewHighlighter(const MaterialMaker& make_material = {});
    ~ViewHighlighter() override;
    void highlight_entity(ENTITY* entity, bool on) override;
    // Widgets highlight themselves while the pick holds them.
    void highlight_widget(std::size_t, bool) override {}

private:
    InterfacePtr<IVMTag> tag_;
    InterfacePtr<IVMMaterialProps> material_;
    bool shared_ = false;
    // A material that could not be made is never pushed (an empty entry on
    // a display object's stack would draw it without any material); the
    // user is told once why nothing lights up.
    bool missing_material_reported_ = false;
};

// The status text shown once when the highlight material is missing.
inline constexpr const char* highlight_unavailable_text =
    "The highlight colour could not be made: picked and previewed entities keep their own colours.";

}  // namespace shell
