#pragma once

#include "model/framework/model_links.h"
#include "model/framework/entity_qvl.h"

#include <string>
#include <vector>

class smpart_manager;

// The viewing state of one window as the shell hands it over at save time.
struct view_state {
    int display_type = 3;  // 2 flat pattern, 3 model, 5 bend simulator
    bool show_imported_model = false;
    std::vector<ENTITY*> viewed_parts;
    bool show_pipe_model = true;
    bool view_flag = true;
    std::vector<ENTITY*> dimensions;
    bool has_frame_title = false;
    std::string frame_title;
    std::vector<ENTITY*> extra_entities;
};

// A live window whose state a view_config writes (implemented by the view).
class view_state_source {
public:
    virtual view_state current_view_state() const = 0;

protected:
    ~view_state_source() = default;
};

// One window's viewing state carried through a save and the next open. The
// record is written from the live view when one is set, otherwise from the
// members; reading stores into the members.
//
// Record after entity_qvl's: owner, older, newer (pointers), DisplayType,
// ShowImportedModel, ViewedParts (count and pointers); from 153
// ShowPipeModel, ViewFlag, Dimensions; from 156 HasFrameTitle, FrameTitle;
// from 158 ExtraEntities.
class view_config : public entity_qvl {
    KERNEL_ENTITY_DECL(view_config, entity_qvl)
public:
    view_config() = default;

    void set_View(const view_state_source* view) { view_ = view; }
    smpart_manager* get_Owner() const { return owner_; }
    view_config* get_Older() const { return older_; }
    view_config* get_Newer() const { return newer_; }
    void set_Owner(smpart_manager* owner);
    void set_Older(view_config* older);
    void set_Newer(view_config* newer);

    // What a restore read.
    const view_state& get_State() const { return state_; }
    ENTITY_LIST get_ViewedParts() const;
    ENTITY_LIST get_Dimensions() const;
    ENTITY_LIST get_ExtraEntities() const;

    // Both empty the three lists; a view_config only leaves the model root
    // through erase_ViewConfigs.
    void erase() override;
    void detach() override;
    void attach(ENTITY*, int) override {}

private:
    void clear_lists();
    view_state written_state() const;

    smpart_manager* owner_ = nullptr;
    view_config* older_ = nullptr;
    view_config* newer_ = nullptr;
    const view_state_source* view_ = nullptr;  // not saved
    view_state state_;

    static auto own_links()
    {
        return link_table<view_config>(model_link(&view_config::owner_, nullptr),
                                       model_link(&view_config::older_, nullptr),
                                       model_link(&view_config::newer_, nullptr));
    }
    void fix_fields(ENTITY* array[]);
};

bool is_view_config(const ENTITY* e);
