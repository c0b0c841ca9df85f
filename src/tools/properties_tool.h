#pragma once
// The properties tool (tool 12): a click on an edge or bend face of a
// designed part opens the Part Properties dialog for that part and, after
// OK, regenerates the part; on an imported body it says there are no
// properties. The dialog lives in the dialogs and is reached through
// PartPropertiesDialog; until the application installs it the tool says it
// is not available and changes nothing.

#include "platform/services/neighbour_slot.h"
#include "tools/tool.h"

class BODY;
class smpart;

enum class PartPropertiesAnswer { not_available, ok, cancelled };

class PartPropertiesDialog {
public:
    virtual ~PartPropertiesDialog() = default;
    // Shows the part's properties; after OK the dialog's values are in the
    // part.
    virtual PartPropertiesAnswer run(smpart& /*part*/) { return PartPropertiesAnswer::not_available; }
};

class vm_qvl_properties_tool : public vm_qvl_tool {
public:
    static constexpr int edit_properties_command = 32952;

    void Activate() override;
    void Deactivate() override;
    bool OnClick(ToolPoint point) override;
    bool OnMouseMove(ToolPoint point) override;
    bool GetPrompt(ToolPoint, std::string& text) override;
    bool AddContextMenuItems(ToolPoint point, std::vector<ContextMenuItem>& menu) override;
    // "Edit Properties" acts as a click on what is picked now.
    bool OnCommand(int id) override;

    // The part behind the manager's picked edge or bend face, else the
    // imported body it lies on; false without either.
    bool Pick();
    // True after OK on the part's dialog.
    bool ShowPartProperties();

    smpart* picked_part() const { return part_; }
    BODY* picked_body() const { return body_; }

private:
    void highlight(bool on);

    BODY* body_ = nullptr;
    smpart* part_ = nullptr;
};
