/*
 * Holds the sources, result bodies and bend-line chain of a repeating feature and does the stage,
 * state and record work on them. The flat stage empties the 2D bodies and the chain, the solid
 * stage the 3D bodies; new copies come in through the add methods. State changes and dependency
 * questions go to the sources first, then to the feature base. Saving and restoring run through
 * the three lists in the same fixed order.
 */
#include "features/reference_feature.h"

#include "model/objects/bend_line.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"

#include <string>

KERNEL_ENTITY_DEF_RECORD(reference_feature, "reference_feature")

bool is_reference_feature(const ENTITY* e) { return is_type<reference_feature>(e); }

reference_feature::reference_feature(smpart* part, std::string name, const ENTITY_LIST& sources)
    : feature(part, std::move(name))
{
    // Null entries are left out and the rest keep their order, which get_SourceObjects follows.
    for (ENTITY* e : sources)
        if (e != nullptr)
            sources_.push_back(e);
}

ENTITY_LIST reference_feature::get_SourceFeatures() const
{
    ENTITY_LIST list;
    for (ENTITY* e : sources_)
        list.add(e);
    return list;
}

ENTITY_LIST reference_feature::get_SourceObjects() const
{
    ENTITY_LIST objects;
    for (ENTITY* e : sources_)
        if (is_feature(e))
            static_cast<feature*>(e)->get_Objects(objects);
    return objects;
}

void reference_feature::get_BendLines(ENTITY_LIST& list) const { add_bend_lines(first_bend_line_, list); }

void reference_feature::add_BendLine(bend_line* line)
{
    if (line == nullptr)
        return;
    // The head is passed along with the line because adding a line replaces it.
    push_bend_line(*this, first_bend_line_, line);
    line->set_FlatObject(nullptr);
}

void reference_feature::remove_BendLine(bend_line* line)
{
    if (line != nullptr)
        unlink_bend_line(*this, first_bend_line_, line);
}

void reference_feature::delete_BendLine(bend_line* line)
{
    if (line == nullptr)
        return;
    // The line leaves the chain before it is erased, so the chain never leads to an erased line;
    // the loop in regenerate_flat also needs the head to move on.
    remove_BendLine(line);
    line->erase();
}

void reference_feature::add_Body2D(BODY* body)
{
    if (body == nullptr)
        return;
    // The state is backed up before the list changes, so that a rollback finds the list without
    // the new body.
    backup();
    bodies2d_.push_back(body);
}

void reference_feature::add_Body3D(BODY* body)
{
    if (body == nullptr)
        return;
    backup();
    bodies3d_.push_back(body);
}

void reference_feature::delete_Results(std::vector<ENTITY*>& bodies)
{
    // With nothing to delete, no backup is taken and the feature does not count as changed.
    if (bodies.empty())
        return;
    backup();
    std::vector<ENTITY*> old;
    // The swap empties the member first, so it names no body while the bodies are being deleted.
    old.swap(bodies);
    for (ENTITY* e : old)
        if (e != nullptr && !e->is_lost())
            (void)api_del_entity(e);
}

regen_status reference_feature::regenerate_flat()
{
    delete_Results(bodies2d_);
    // Each pass removes the head, so a chain of three lines ends after three passes.
    while (first_bend_line_ != nullptr)
        delete_BendLine(first_bend_line_);
    return {regen_status::DONE, this};
}

regen_status reference_feature::regenerate_solid()
{
    delete_Results(bodies3d_);
    return {regen_status::DONE, this};
}

bool reference_feature::set_Invalid(bool on)
{
    // The sources' own answers are dropped; the result is the base's alone.
    for (ENTITY* e : sources_)
        if (is_feature(e))
            static_cast<feature*>(e)->set_Invalid(on);
    return feature::set_Invalid(on);
}

// The sources' objects are regenerated on their own, so they are held back
// too: a suppressed pattern whose source still cut its hole would leave the
// part with the source and none of the copies.
bool reference_feature::set_Suppressed(bool on)
{
    // A suppressed pattern shows no dimensions (whichever way it goes).
    (void)set_ShowDisplayObjects(false);
    ENTITY_LIST objects;
    for (ENTITY* e : sources_) {
        if (!is_feature(e))
            continue;
        auto* source = static_cast<feature*>(e);
        source->set_Suppressed(on);
        // Emptied for each source, because get_Objects adds to what the list already holds.
        objects.clear();
        source->get_Objects(objects);
        for (ENTITY* o : objects)
            if (is_entity_qvl(o))
                static_cast<entity_qvl*>(o)->set_SuppressedBit(on);
    }
    return feature::set_Suppressed(on);
}

// The bend lines stay (undo of the erase brings the feature back without a
// regeneration of its own) but no longer point to a feature that is gone,
// and their sources no longer point to them: a source still naming its copy
// would carry the copy into the next save of a model that has no copies.
void reference_feature::unlink_BendLines()
{
    for (bend_line* b = first_bend_line_; b != nullptr; b = b->get_NextBendLine()) {
        b->set_ReferenceFeature(nullptr);
        // The link is cleared only if it still names this line; a source that already points to
        // another copy keeps that link.
        if (bend_line* source = b->get_OrginalBendLine(); source != nullptr && source->get_CopyBendLine() == b)
            source->set_CopyBendLine(nullptr);
    }
}

void reference_feature::erase()
{
    // The bodies and links are dealt with while the feature is still in place; the base's erase
    // comes last.
    delete_Results(bodies2d_);
    delete_Results(bodies3d_);
    unlink_BendLines();
    feature::erase();
}

void reference_feature::detach()
{
    delete_Results(bodies2d_);
    delete_Results(bodies3d_);
    unlink_BendLines();
    feature::detach();
}

bool reference_feature::depends_on(const ENTITY_LIST& list) const
{
    // One dependent source is enough, and a source that is itself a pattern asks its own sources
    // in turn.
    for (ENTITY* e : sources_)
        if (is_feature(e) && static_cast<const feature*>(e)->depends_on(list))
            return true;
    return feature::depends_on(list);
}

bool reference_feature::references(const ENTITY_LIST& list, int flag) const
{
    for (ENTITY* e : sources_)
        if (is_feature(e) && static_cast<const feature*>(e)->references(list, flag))
            return true;
    return feature::references(list, flag);
}

namespace {

// Adds a fresh copy of each live body, so the feature's own bodies stay in its lists. A body that
// cannot be copied is left out without an error, so the list may gain fewer entries than there are
// bodies.
void append_copies(const std::vector<ENTITY*>& bodies, ENTITY_LIST& list)
{
    for (ENTITY* e : bodies) {
        if (e == nullptr || e->is_lost())
            continue;
        BODY* copy = nullptr;
        if (api_copy_body(static_cast<BODY*>(e), copy).ok() && copy != nullptr)
            list.add(copy);
    }
}

}  // namespace

// The rounded ends and percentage arguments have no effect: the bodies are copied as they stand.
void reference_feature::collect_Bodies2D(ENTITY_LIST& list, bool /*rounded_ends*/, double /*percentage*/)
{
    append_copies(bodies2d_, list);
}

void reference_feature::collect_Bodies3D(ENTITY_LIST& list) { append_copies(bodies3d_, list); }

// ---- record ---------------------------------------------------------------------------------------

int reference_feature::checked_count(int count, int largest, const char* record, const char* what)
{
    // sys_error does not return, so a caller only gets a count within range. With a largest count
    // of 1000000, both -1 and 1000001 are refused, while 0 and 1000000 pass.
    if (count < 0 || count > largest)
        sys_error(SAT_BAD_DATA, std::string(record) + ": " + what + " count " + std::to_string(count) +
                                    " is outside 0 to " + std::to_string(largest));
    return count;
}

namespace {

void save_list(const std::vector<ENTITY*>& entries, ENTITY_LIST& list)
{
    // Counted with the same test as the writing loop below. Of five entries with one null and one
    // lost, 3 is written and then three pointers; a differing count would put the reading of
    // everything after it out of step.
    int live = 0;
    for (ENTITY* e : entries)
        if (e != nullptr && !e->is_lost())
            ++live;
    write_int(live);
    for (ENTITY* e : entries)
        if (e != nullptr && !e->is_lost())
            write_ptr(e, list);
}

}  // namespace

void reference_feature::save_lists(ENTITY_LIST& list) const
{
    // restore_lists reads in this order, so the two must change together.
    save_list(sources_, list);
    save_list(bodies2d_, list);
    save_list(bodies3d_, list);
}

void reference_feature::restore_lists(int /*version*/)
{
    const auto read_list = [this](std::vector<ENTITY*>& entries, const char* what) {
        const int count = checked_count(read_int(), largest_list_count, type_name(), what);
        entries.clear();
        for (int i = 0; i < count; ++i) {
            // What is read is an encoded reference, so the entry must not be followed while the
            // record is being read.
            ENTITY* encoded = nullptr;
            read_ptr(encoded);
            entries.push_back(encoded);
        }
    };
    read_list(sources_, "source feature");
    read_list(bodies2d_, "2D body");
    read_list(bodies3d_, "3D body");
}
