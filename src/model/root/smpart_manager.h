#pragma once

#include "model/framework/model_links.h"
#include "model/framework/entity_qvl.h"

#include <string>

class feature;
class smpart;
class history_manager;
class group_manager;
class view_config;

// The model root of a document: its parts, its own features (those of no
// part), the comment, the undo history, the group tree, the reference
// dimension manager, the snap-type mask and the view configurations kept
// through a save.
//
// Record after entity_qvl's: model version (always; becomes the file model
// version), last part, last own feature, first own feature, newest view
// configuration (101), comment wrapped as "$$&<<%s>>&$$" (102; unwrapped from
// 142), history manager (111), first part (112), group manager (114),
// SnapTypes (132, else 0xffff), reference-dimension manager (136).
class smpart_manager : public entity_qvl {
    KERNEL_ENTITY_DECL(smpart_manager, entity_qvl)
public:
    smpart_manager();

    // Parts.
    smpart* ensure_FirstSMPart();
    void add_SMPart(smpart* part);
    void insert_SMPart(smpart* part, smpart* follow);
    void remove_SMPart(smpart* part);
    void detach_SMPart(smpart* part);
    smpart* get_FirstSMPart() const { return first_part_; }
    smpart* get_SMPart() const { return last_part_; }
    bool is_NewPartName(const std::string& name) const;

    // Own features.
    void add_Feature(feature* f);
    void insert_Feature(feature* f, feature* follow);
    void remove_Feature(feature* f);
    feature* get_FirstFeature() const { return first_feature_; }
    feature* get_Feature() const { return last_feature_; }

    // View configurations, newest first through the older links.
    void add_ViewConfig(view_config* config);
    void remove_ViewConfig(view_config* config);
    void erase_ViewConfigs();
    view_config* get_ViewConfig() const { return newest_view_; }

    void set_Comment(const std::string& comment);
    std::string get_Comment() const { return comment_; }
    void set_SnapTypes(int mask);
    int get_SnapTypes() const { return snap_types_; }

    history_manager* get_HistoryManager() const { return history_; }
    void set_HistoryManager(history_manager* history);
    group_manager* get_GroupManager() const { return groups_; }
    void set_GroupManager(group_manager* groups);
    ENTITY* get_ReferenceDimensionManager() const { return reference_dimensions_; }
    void set_ReferenceDimensionManager(ENTITY* manager);

    // The 3D bodies of every part, first part to last (the objects' own);
    // the imported entities and pipe bodies of the active view's document
    // go to the two lists (empty without an active view).
    ENTITY_LIST get_AllBodies3D(ENTITY_LIST& imported, ENTITY_LIST& pipes) const;

    // Regenerates one part, or every part without one, then the reference
    // dimensions.
    void regenerate(smpart* part);
    void update_FeatureDisplays();

    // The entity and everything that references it, gathered until a pass
    // adds nothing; the second form keeps only features.
    ENTITY_LIST get_Dependents(ENTITY* entity, int flag);
    ENTITY_LIST get_DependentFeatures(ENTITY* entity, int flag);

    void erase() override;
    void collect_following_dependents(ENTITY_LIST& list) override;
    void collect_preceding_dependents(ENTITY_LIST& list) override;
    void remove_member(ENTITY* e) override;
    void insert_member(ENTITY* e, ENTITY* follow) override;
    void append_member(ENTITY* e) override;

private:
    feature* last_feature_ = nullptr;
    feature* first_feature_ = nullptr;
    std::string comment_;
    history_manager* history_ = nullptr;
    int snap_types_ = 0xffff;
    ENTITY* reference_dimensions_ = nullptr;
    smpart* first_part_ = nullptr;
    smpart* last_part_ = nullptr;
    view_config* newest_view_ = nullptr;
    group_manager* groups_ = nullptr;

    static auto own_links()
    {
        return link_table<smpart_manager>(model_link(&smpart_manager::last_feature_, "get_Feature"),
                                          model_link(&smpart_manager::first_feature_, "get_FirstFeature"),
                                          model_link(&smpart_manager::history_, "get_HistoryManager"),
                                          model_link(&smpart_manager::reference_dimensions_, nullptr),
                                          model_link(&smpart_manager::first_part_, "get_FirstSMPart"),
                                          model_link(&smpart_manager::last_part_, "get_SMPart"),
                                          model_link(&smpart_manager::newest_view_, nullptr),
                                          model_link(&smpart_manager::groups_, "get_GroupManager"));
    }
    // The record opens with the model version, which gates every later
    // record of the file; the comment is stored wrapped in markers.
    static auto own_fields()
    {
        using M = smpart_manager;
        return model_record<M>(
            record_hook(&M::save_model_version, &M::restore_model_version), record_link(&M::last_part_),
            record_link(&M::last_feature_), record_link(&M::first_feature_), record_link(&M::newest_view_).since(101),
            record_hook(&M::save_comment, &M::restore_comment), record_link(&M::history_).since(111),
            record_link(&M::first_part_).since(112), record_link(&M::groups_).since(114),
            record_int(&M::snap_types_).since(132, 0xffff), record_link(&M::reference_dimensions_).since(136));
    }
    void save_model_version(ENTITY_LIST& list) const;
    void restore_model_version(int version);
    void save_comment(ENTITY_LIST& list) const;
    void restore_comment(int version);
    void copy_fields(const smpart_manager& from);
    void fix_fields(ENTITY* array[]);
};

bool is_smpart_manager(const ENTITY* e);

// The name the model root gives the group manager it makes.
inline constexpr const char* default_group_manager_name = "Korvane Group Manager";
