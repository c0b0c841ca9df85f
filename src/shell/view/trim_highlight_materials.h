#pragma once
// The Trim objects dialog's two highlight materials: the pipe to trim and
// the pipe that trims it light up in colours of their own, so that the user
// sees which pick holds which role. Each marks the whole pipe body (the top
// display object of the picked face or body).

#include "platform/vm/com/interface_ptr.h"
#include "platform/vm/props/rgb_color.h"
#include "tools/trim_objects_tool.h"

struct IVMTag;
struct IVMMaterialProps;

namespace shell {

inline constexpr rgb_color trim_source_highlight_colour{1.0, 0.35, 0.2};
inline constexpr rgb_color trim_cutter_highlight_colour{0.2, 0.55, 1.0};

class TrimHighlightMaterials : public TrimHighlights {
public:
    TrimHighlightMaterials();
    ~TrimHighlightMaterials() override;
    void show(ENTITY* entity, TrimRole role, bool on) override;

private:
    struct Role {
        InterfacePtr<IVMTag> tag;
        InterfacePtr<IVMMaterialProps> material;
    };
    Role source_;
    Role cutter_;
};

}  // namespace shell
