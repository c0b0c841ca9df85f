/*
 * Walks the linked lists of a freshly read model and reports the first fault as a failed outcome.
 * The checkers raise errors through a shared refusal object, and check_model_structure catches
 * them and builds the outcome. Order matters: a list is first proven to be a finite chain, and
 * only then do later loops follow its links without a guard. Where an entity may belong to just
 * one of several lists, they share a set of visited entities, so a crossing shows up as a repeat.
 * Further checks can be registered and run over the same read report.
 */
#include "model/root/model_check.h"

#include "model/design/feature.h"
#include "model/groups/group_manager.h"
#include "model/history/event_qvl.h"
#include "model/history/history_manager.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/sat/sat_file.h"

#include <string>
#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// Refuses the model at an entity: the message starts with the line of the
// entity's record when the read's report is at hand.
class refusal {
public:
    explicit refusal(const sat_restore_report* read) : read_(read) {}

    // Depends on sys_error raising an error, since the function must not return.
    [[noreturn]] void at(const ENTITY* e, const std::string& what) const
    {
        // The entity's index in the report's list is also the index of its line number. An index
        // of -1 stands for no report or an entity not found; the message then goes out without a
        // line.
        const int index = read_ != nullptr ? read_->all.lookup(e) : -1;
        if (index >= 0 && index < static_cast<int>(read_->lines.size()))
            sys_error(SAT_BAD_DATA,
                      "line " + std::to_string(read_->lines[static_cast<std::size_t>(index)]) + ": " + what);
        sys_error(SAT_BAD_DATA, what);
    }

private:
    const sat_restore_report* read_;
};

// Walks one doubly linked chain from first, checking each step.
// A last of none is not compared: older files do not store every end.
template <class Node, class Next, class Previous>
void check_chain(const refusal& refuse, const char* what, const Node* first, const Node* last, Next next,
                 Previous previous, std::unordered_set<const ENTITY*>& seen)
{
    const Node* before = nullptr;
    for (const Node* n = first; n != nullptr; before = n, n = next(n)) {
        // This test is what ends a looping walk: for A, B and back to A, the third step finds A in
        // the set. As the caller supplies the set, a node already met in another list is refused
        // too.
        if (!seen.insert(n).second)
            refuse.at(n, std::string(what) + ": " + n->type_name() + " met twice");
        // For the first node before is null, so the head of a chain must have no back link.
        if (previous(n) != before)
            refuse.at(n, std::string(what) + ": " + n->type_name() + " has a wrong back link");
    }
    // Here before is the last node reached, or null for an empty chain. With nodes A, B, C and a
    // stored last of B the model is refused, and so is an empty list that still has a stored last.
    if (last != nullptr && before != last)
        refuse.at(last, std::string(what) + ": the stored last entry is not the end of the list");
}

void check_features(const refusal& refuse, const char* what, const feature* first, const feature* last,
                    std::unordered_set<const ENTITY*>& seen)
{
    // Has to run before the loop below, which would not end on a circular list.
    check_chain(
        refuse, what, first, last, [](const feature* f) { return f->get_NextFeature(); },
        [](const feature* f) { return f->get_PreviousFeature(); }, seen);
    // The chain is sound: each feature's own lists are walked next.
    for (const feature* f = first; f != nullptr; f = f->get_NextFeature()) {
        const ENTITY* at = f;
        // An empty string means that the feature's own lists passed.
        const std::string fault = f->find_ListFault(at);
        if (!fault.empty())
            refuse.at(at, fault + " (" + f->type_name() + " \"" + f->get_FeatureName() + "\")");
    }
}

void check_history(const refusal& refuse, const history_manager* h)
{
    // One set serves both walks, so an event linked into the undo and the redo list is refused
    // during the redo walk.
    std::unordered_set<const ENTITY*> seen;
    auto newer = [](const event_qvl* e) { return e->get_NewerEvent(); };
    auto older = [](const event_qvl* e) { return e->get_OlderEvent(); };
    check_chain(refuse, "undo list", h->get_FirstUndoEvent(), h->get_LastAddedUndoEvent(), newer, older, seen);
    check_chain(refuse, "redo list", h->get_FirstRedoEvent(), h->get_LastAddedRedoEvent(), newer, older, seen);
    // Sound links are not enough: an event must also carry the undo flag that fits its list and
    // point back to this manager. The loop can run unguarded because check_chain has passed.
    for (const event_qvl* e = h->get_FirstUndoEvent(); e != nullptr; e = e->get_NewerEvent())
        if (!e->is_in_undo_list() || e->get_HistoryManager() != h)
            refuse.at(e, std::string("undo list: ") + e->type_name() + " is marked for another list");
    for (const event_qvl* e = h->get_FirstRedoEvent(); e != nullptr; e = e->get_NewerEvent())
        if (e->is_in_undo_list() || e->get_HistoryManager() != h)
            refuse.at(e, std::string("redo list: ") + e->type_name() + " is marked for another list");
}

void check_group(const refusal& refuse, const group* g, std::unordered_set<const ENTITY*>& seen)
{
    // Two sets are needed. This one covers a single row of siblings and proves it finite; seen
    // spans the whole tree. With one set for both, each group would already be present at the
    // second insert and be refused.
    std::unordered_set<const ENTITY*> siblings;
    check_chain(
        refuse, "group tree", g->get_SubGroup(), g->get_StoredLastSubGroup(),
        [](const group* s) { return s->get_NextGroup(); }, [](const group* s) { return s->get_PreviousGroup(); },
        siblings);
    for (const group* s = g->get_SubGroup(); s != nullptr; s = s->get_NextGroup()) {
        // Inserting before descending bounds the recursion: if group G holds S and S holds G
        // again, the second G is refused instead of being entered for ever.
        if (!seen.insert(s).second)
            refuse.at(s, "group tree: group \"" + s->get_GroupName() + "\" met twice");
        check_group(refuse, s, seen);
    }
}

// The part's coordinate-system link may name an entity of any kind, so the
// read's type check lets a link to the part itself, another part, the root or
// a feature through; such a part would open as if it had no system.
void check_coordinate_system(const refusal& refuse, const smpart_manager* root, const smpart* part)
{
    const ENTITY* system = part->get_PartCoordinateSystem3D();
    if (system == nullptr)
        return;
    // Tested first to give its own message; the smpart cast below would match this case as well.
    if (system == part)
        refuse.at(part, "part list: smpart names itself as its coordinate system");
    if (system == root || dynamic_cast<const smpart*>(system) != nullptr ||
        dynamic_cast<const feature*>(system) != nullptr)
        refuse.at(part, std::string("part list: smpart names a ") + system->type_name() + " as its coordinate system");
}

}  // namespace

outcome check_model_structure(const smpart_manager* root, const sat_restore_report* read)
{
    const refusal refuse(read);
    // Only acis_exception becomes an outcome; any other exception passes on to the caller.
    try {
        // A null root counts as a pass, so the caller has to find out for itself whether a root
        // was read.
        if (root == nullptr)
            return outcome();
        // Files before 112 store only the last part: find the head first.
        const smpart* head = root->get_FirstSMPart();
        if (head == nullptr && root->get_SMPart() != nullptr) {
            std::unordered_set<const ENTITY*> walked;
            // The back links are unproven at this point, so this walk needs a guard of its own. It
            // stops at the part with no previous one, and the forward walk below then checks the
            // chain from there.
            for (head = root->get_SMPart(); head->get_PreviousSMPart() != nullptr; head = head->get_PreviousSMPart())
                if (!walked.insert(head).second)
                    refuse.at(head, "part list: smpart met twice");
        }
        std::unordered_set<const ENTITY*> parts;
        check_chain(
            refuse, "part list", head, root->get_SMPart(), [](const smpart* p) { return p->get_NextSMPart(); },
            [](const smpart* p) { return p->get_PreviousSMPart(); }, parts);
        for (const smpart* p = head; p != nullptr; p = p->get_NextSMPart())
            check_coordinate_system(refuse, root, p);
        // Shared by the root's list and the lists of all parts, so a feature that hangs on two
        // parts is refused at the second.
        std::unordered_set<const ENTITY*> features;
        check_features(refuse, "model features", root->get_FirstFeature(), root->get_Feature(), features);
        for (const smpart* p = head; p != nullptr; p = p->get_NextSMPart())
            check_features(refuse, "part features", p->get_FirstFeature(), p->get_Feature(), features);
        if (const history_manager* h = root->get_HistoryManager())
            check_history(refuse, h);
        if (const group_manager* tree = root->get_GroupManager()) {
            // Starts with the tree's own root, so a subgroup link leading back to it counts as a
            // repeat.
            std::unordered_set<const ENTITY*> groups{tree};
            check_group(refuse, tree, groups);
        }
    } catch (const acis_exception& e) {
        return outcome(e.error_number(), e.info());
    }
    return outcome();
}

namespace {

std::vector<restored_model_check>& restored_model_checks()
{
    // Created on first use, so a check can be registered during static initialisation in whatever
    // order the files are initialised.
    static std::vector<restored_model_check> checks;
    return checks;
}

}  // namespace

void add_restored_model_check(restored_model_check check)
{
    auto& checks = restored_model_checks();
    // Null is ignored and a function added twice is kept once, so registering again does no harm.
    if (check != nullptr && std::find(checks.begin(), checks.end(), check) == checks.end())
        checks.push_back(check);
}

outcome run_restored_model_checks(const sat_restore_report& read)
{
    // Runs in the order of registration, and checks after a failed one are not called.
    for (restored_model_check check : restored_model_checks()) {
        const outcome result = check(read);
        if (!result.ok())
            return result;
    }
    return outcome();
}
