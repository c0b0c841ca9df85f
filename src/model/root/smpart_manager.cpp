/*
 * Implements the root entity of a model, which holds a chain of parts, a chain of its own
 * features, a list of view configurations, and links to the history, the groups and the reference
 * dimensions. Methods that edit a chain or the list call backup() before they touch a link, so the
 * earlier state can be brought back. The member overrides sort an entity by type and pass it to
 * the feature or part methods. On restore the model version is read first, because the later
 * fields depend on it.
 */
#include "model/root/smpart_manager.h"

#include "model/neighbours/shell_neighbour.h"

#include "model/design/feature.h"
#include "model/framework/linked_chain.h"
#include "model/framework/model_links.h"
#include "model/framework/model_options.h"
#include "model/groups/group_manager.h"
#include "model/history/history_manager.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/part/smpart.h"
#include "model/root/view_config.h"
#include "platform/kernel/bb/kernel_errors.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* comment_open = "$$&<<";
constexpr const char* comment_close = ">>&$$";

// Returns the text between the markers: "$$&<<abc>>&$$" gives "abc". Text without the opening
// marker comes back unchanged, and without a closing marker everything after the opening one is
// kept.
std::string unwrap_comment(const std::string& stored)
{
    const auto open = stored.find(comment_open);
    if (open == std::string::npos)
        return stored;
    // 5 is the length of comment_open and must change with it.
    std::string rest = stored.substr(open + 5);
    const auto close = rest.find(comment_close);
    if (close != std::string::npos)
        rest.erase(close);
    return rest;
}

bool equal_ignoring_case(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts are needed because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

KERNEL_ENTITY_DEF_RECORD(smpart_manager, "smpart_manager")

smpart_manager::smpart_manager() : snap_types_(current_snap_points_type()) {}

// ---- record ------------------------------------------------------------------------------

void smpart_manager::save_model_version(ENTITY_LIST& /*list*/) const { write_int(get_current_model_version()); }

void smpart_manager::restore_model_version(int /*version*/)
{
    // The range is tested before the version is set, since the fields that follow are read
    // according to it.
    const int version = read_int();
    if (version < 1 || version > get_current_model_version())
        sys_error(SAT_BAD_DATA, "smpart_manager: model version " + std::to_string(version) + " cannot be read");
    set_file_model_version(version);
}

void smpart_manager::save_comment(ENTITY_LIST& /*list*/) const
{
    write_string(comment_open + comment_ + comment_close);
}

void smpart_manager::restore_comment(int version)
{
    // Below 102 the record has no comment, and reading one would take the next field instead.
    // Versions 102 to 141 keep the string exactly as stored.
    if (version >= 102) {
        const std::string stored = read_string();
        comment_ = version >= 142 ? unwrap_comment(stored) : stored;
    }
}

void smpart_manager::copy_fields(const smpart_manager& from) { comment_ = from.comment_; }

void smpart_manager::fix_fields(ENTITY* array[])
{
    // Files before the group tree get their root here.
    if (groups_ == nullptr && get_file_model_version() < 114)
        new group_manager(default_group_manager_name, this);
}

// ---- parts -----------------------------------------------------------------------------------

smpart* smpart_manager::ensure_FirstSMPart()
{
    // Files below 112 store only the last part, so the first is found by walking back: with parts
    // A, B, C the walk goes from C to A. Once first_part_ is set, later calls skip the walk.
    if (first_part_ == nullptr && last_part_ != nullptr) {
        smpart* head = last_part_;
        // Bounded walk: a damaged chain must not loop for ever.
        for (int guard = 0; head->get_PreviousSMPart() != nullptr && guard < 1000000; ++guard)
            head = head->get_PreviousSMPart();
        // Taken just before the write, so a call that finds first_part_ already set makes no
        // backup.
        backup();
        first_part_ = head;
    }
    return first_part_;
}

void smpart_manager::add_SMPart(smpart* part)
{
    if (part == nullptr)
        return;
    // The backup must come before the chain changes, and the refresh last, so that the tree shows
    // the finished chain.
    backup();
    linked_chain::append(first_part_, last_part_, part);
    part->set_SMPartManager(this);
    refresh_part_manager_bar();
}

void smpart_manager::insert_SMPart(smpart* part, smpart* follow)
{
    if (part == nullptr)
        return;
    backup();
    linked_chain::insert_after(first_part_, last_part_, part, follow);
    part->set_SMPartManager(this);
    refresh_part_manager_bar();
}

void smpart_manager::remove_SMPart(smpart* part)
{
    if (part == nullptr)
        return;
    backup();
    linked_chain::remove(first_part_, last_part_, part);
    refresh_part_manager_bar();
}

void smpart_manager::detach_SMPart(smpart* part)
{
    if (part == nullptr)
        return;
    remove_SMPart(part);
    part->detach();
}

bool smpart_manager::is_NewPartName(const std::string& name) const
{
    if (name.empty())
        return false;
    // Walks back from last_part_, which every file version stores, so the answer does not need
    // first_part_ to be set. With a part "LID" present, "Lid" is not new.
    for (smpart* p = last_part_; p != nullptr; p = p->get_PreviousSMPart()) {
        if (equal_ignoring_case(p->get_SMPartName(), name))
            return false;
    }
    return true;
}

// ---- own features ------------------------------------------------------------------------------

void smpart_manager::add_Feature(feature* f)
{
    if (f == nullptr)
        return;
    // Unlike insert_Feature and remove_Feature, appending does not refresh the Part Manager tree.
    backup();
    linked_chain::append(first_feature_, last_feature_, f);
}

void smpart_manager::insert_Feature(feature* f, feature* follow)
{
    if (f == nullptr)
        return;
    backup();
    linked_chain::insert_after(first_feature_, last_feature_, f, follow);
    refresh_part_manager_bar();
}

void smpart_manager::remove_Feature(feature* f)
{
    if (f == nullptr)
        return;
    backup();
    linked_chain::remove(first_feature_, last_feature_, f);
    refresh_part_manager_bar();
}

// ---- view configurations -----------------------------------------------------------------------

void smpart_manager::add_ViewConfig(view_config* config)
{
    if (config == nullptr)
        return;
    // With A newest, adding B sets B's older link to A, A's newer link to B, and newest_view_ to
    // B. The configuration must not be in a list already, because both its links are overwritten.
    backup();
    config->set_Owner(this);
    config->set_Newer(nullptr);
    config->set_Older(newest_view_);
    if (newest_view_ != nullptr)
        newest_view_->set_Newer(config);
    newest_view_ = config;
}

void smpart_manager::remove_ViewConfig(view_config* config)
{
    if (config == nullptr)
        return;
    backup();
    // Both neighbours are read before any link changes. In the order C, B, A from the newest,
    // removing B joins C and A, and removing C makes B the newest.
    view_config* older = config->get_Older();
    view_config* newer = config->get_Newer();
    if (older != nullptr)
        older->set_Newer(newer);
    if (newer != nullptr)
        newer->set_Older(older);
    if (newest_view_ == config)
        newest_view_ = older;
    // Cleared links keep the removed configuration from pointing into a list it has left.
    config->set_Older(nullptr);
    config->set_Newer(nullptr);
}

void smpart_manager::erase_ViewConfigs()
{
    // A configuration's erase only empties its lists; once out of the list
    // nothing holds it, so it is lost here rather than leaked.
    while (view_config* config = newest_view_) {
        // This moves newest_view_ to the next older configuration, which is what ends the loop. It
        // also has to come before lose(), or the list would still point at a lost entity.
        remove_ViewConfig(config);
        config->erase();
        config->lose();
    }
}

// ---- values ------------------------------------------------------------------------------------

void smpart_manager::set_Comment(const std::string& comment) { set_field(comment_, comment); }

void smpart_manager::set_SnapTypes(int mask) { set_field(snap_types_, mask); }

void smpart_manager::set_HistoryManager(history_manager* history) { set_field(history_, history); }

void smpart_manager::set_GroupManager(group_manager* groups) { set_field(groups_, groups); }

void smpart_manager::set_ReferenceDimensionManager(ENTITY* manager) { set_field(reference_dimensions_, manager); }

// ---- regeneration and dependencies ----------------------------------------------------------------

void smpart_manager::regenerate(smpart* part)
{
    RegenerationNeighbour& regeneration = regeneration_neighbour();
    // The outcome for one part is not looked at, so the loop goes on to the last part. The
    // reference dimensions are rebuilt once, after all parts.
    if (part != nullptr) {
        regeneration.regenerate_part(part);
    } else {
        for (smpart* p = first_part_; p != nullptr; p = p->get_NextSMPart())
            regeneration.regenerate_part(p);
    }
    if (reference_dimensions_ != nullptr)
        dimensions_neighbour().rebuild_reference_dimensions(reference_dimensions_);
    // Undo and redo end here: a name or a state they gave back shows in the tree.
    refresh_part_manager_bar();
}

void smpart_manager::update_FeatureDisplays()
{
    for (feature* f = first_feature_; f != nullptr; f = f->get_NextFeature())
        f->update_display();
}

ENTITY_LIST smpart_manager::get_Dependents(ENTITY* entity, int flag)
{
    ENTITY_LIST list;
    if (entity != nullptr)
        list.add(entity);
    if (first_part_ == nullptr)
        return list;
    // No count equals -1, so at least one pass runs. Each pass can add entities that reference
    // those found before, so passes repeat until the count stands still: counts of 1, 2, 3, 3 mean
    // three passes, the last adding nothing.
    int previous = -1;
    while (list.iteration_count() != previous) {
        previous = list.iteration_count();
        first_part_->collect_if_references(list, flag);
        if (first_feature_ != nullptr)
            first_feature_->collect_if_references(list, flag);
    }
    return list;
}

ENTITY_LIST smpart_manager::get_DependentFeatures(ENTITY* entity, int flag)
{
    ENTITY_LIST features;
    // The start entity is among its own dependents, so a feature passed in is also in the result.
    for (ENTITY* e : get_Dependents(entity, flag)) {
        if (is_feature(e))
            features.add(e);
    }
    return features;
}

// ---- entity_qvl overrides ------------------------------------------------------------------------

void smpart_manager::erase()
{
    // Each member is unlinked before its own erase, and the unlinking moves the last pointer back
    // until the loop ends. The root's base erase comes last, after everything it holds.
    while (feature* f = last_feature_) {
        remove_Feature(f);
        f->erase();
    }
    while (smpart* p = last_part_) {
        remove_SMPart(p);
        p->erase();
    }
    if (history_ != nullptr)
        history_->erase();
    if (groups_ != nullptr)
        groups_->erase();
    // The manager is held as a plain ENTITY, so the cast finds out whether it has this erase();
    // null or another type is skipped.
    if (auto* dims = dynamic_cast<entity_qvl*>(reference_dimensions_))
        dims->erase();
    entity_qvl::erase();
}

void smpart_manager::collect_following_dependents(ENTITY_LIST& list)
{
    // The list is both the question and the answer: a root added here can make the features and
    // parts asked afterwards depend on it too.
    if (depends_on(list))
        list.add(this);
    if (first_feature_ != nullptr)
        first_feature_->collect_following_dependents(list);
    if (last_part_ != nullptr)
        last_part_->collect_following_dependents(list);
}

void smpart_manager::collect_preceding_dependents(ENTITY_LIST& list)
{
    // Here the root goes through collect_if_depends instead of adding itself directly; features
    // and parts follow in the same order as above.
    if (depends_on(list))
        collect_if_depends(list);
    if (first_feature_ != nullptr)
        first_feature_->collect_preceding_dependents(list);
    if (last_part_ != nullptr)
        last_part_->collect_preceding_dependents(list);
}

void smpart_manager::remove_member(ENTITY* e)
{
    // An entity that is neither a feature nor a part is ignored, here and in the two methods
    // below.
    if (is_feature(e))
        remove_Feature(static_cast<feature*>(e));
    else if (is_smpart(e))
        remove_SMPart(static_cast<smpart*>(e));
}

void smpart_manager::insert_member(ENTITY* e, ENTITY* follow)
{
    // Features and parts are separate chains, so a follow of the other kind cannot give a position
    // and is passed on as nullptr.
    if (is_feature(e))
        insert_Feature(static_cast<feature*>(e), is_feature(follow) ? static_cast<feature*>(follow) : nullptr);
    else if (is_smpart(e))
        insert_SMPart(static_cast<smpart*>(e), is_smpart(follow) ? static_cast<smpart*>(follow) : nullptr);
}

void smpart_manager::append_member(ENTITY* e)
{
    if (is_feature(e))
        add_Feature(static_cast<feature*>(e));
    else if (is_smpart(e))
        add_SMPart(static_cast<smpart*>(e));
}

bool is_smpart_manager(const ENTITY* e) { return is_type<smpart_manager>(e); }

ENTITY_LIST smpart_manager::get_AllBodies3D(ENTITY_LIST& imported, ENTITY_LIST& pipes) const
{
    // The parts' bodies are gathered without regard to any view. The shell call fills only the two
    // lists passed in, and its result does not affect what is returned.
    ENTITY_LIST bodies;
    for (const smpart* part = first_part_; part != nullptr; part = part->get_NextSMPart())
        for (ENTITY* body : part->get_Bodies3D())
            bodies.add(body);
    (void)shell_neighbour().active_document_bodies(imported, pipes);
    return bodies;
}
