#include "model/objects/walls_over_bends_edit.h"

#include "model/history/history_manager.h"
#include "model/objects/bent_back_clearance.h"
#include "model/objects/flange_wall_clash.h"
#include "model/neighbours/walls_over_bends_neighbour.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/messages.h"

#include <algorithm>

// What an edit is judged against: the part's walls, the overlaps its
// folded-back flanges held and the flanges that ran into each other, as
// they stood before the edit's pass.
class NotedEdit {
public:
    NotedEdit(smpart* part, std::unique_ptr<NotedWalls> noted_walls)
        : walls(std::move(noted_walls)), overlaps(BentBackOverlaps::of(part)), clashes(FlangeClashes::of(part))
    {
    }
    std::unique_ptr<NotedWalls> walls;
    BentBackOverlaps overlaps;
    FlangeClashes clashes;
};

namespace {

// How deep the running regenerations are nested: only the outermost one
// notes and fits the walls.
int regeneration_depth = 0;

class NestedRegeneration {
public:
    NestedRegeneration() { ++regeneration_depth; }
    ~NestedRegeneration() { --regeneration_depth; }
    NestedRegeneration(const NestedRegeneration&) = delete;
    NestedRegeneration& operator=(const NestedRegeneration&) = delete;
    bool outermost() const { return regeneration_depth == 1; }
};

const WallsOverBendsScope* open_scope = nullptr;

history_manager* history_of(const smpart* part)
{
    const smpart_manager* root = part != nullptr ? part->get_SMPartManager() : nullptr;
    return root != nullptr ? root->get_HistoryManager() : nullptr;
}

// Whether the part's own history recorded anything since its model was
// last rebuilt: what another document recorded is no edit of this part.
bool recorded_since_last_regeneration(const smpart* part)
{
    const history_manager* history = history_of(part);
    return history != nullptr && history->recorded_since_rebuilt();
}

// A regeneration has answered what was recorded so far: nothing waits for
// the next one.
void note_regenerated(const smpart* part)
{
    if (history_manager* history = history_of(part))
        history->note_rebuilt();
}

// Only a step that opened with its marker can be taken back by itself.
bool edit_step_open(const smpart* part)
{
    const history_manager* history = history_of(part);
    return history != nullptr && history->get_LastDeltaState() != nullptr;
}

// The edit's step goes as an undo takes it, and leaves nothing to redo.
void take_back_edit_step(const smpart* part)
{
    history_manager* history = history_of(part);
    if (history != nullptr)
        (void)history->take_back_last_group();
}

RegenerationResult refused_result(smpart* part)
{
    RegenerationResult refused;
    refused.status.set(regen_status::GEOMETRY_FAILED, part);
    refused.refused = true;
    return refused;
}

// Why a flange runs back through its bend or a plate, or into another
// flange, where it did not before the edit (or deeper); empty when none
// does.
std::string standing_refusal(smpart* part, const NotedEdit& noted)
{
    if (std::string why = bent_back_clearance_refusal(part, noted.overlaps); !why.empty())
        return why;
    return flange_wall_clash_refusal(part, noted.clashes);
}

// The walls fitted to their bends, then no flange may have been folded
// back into its bend or an earlier plate where it was not before the edit:
// why not, empty when all stand. What the walls' rebuilds met is added to
// the messages, each text once.
std::string fit_walls(smpart* part, NotedEdit& noted, std::vector<std::string>& messages)
{
    if (noted.walls != nullptr) {
        WallsFitted fitted = noted.walls->fit();
        for (std::string& message : fitted.messages)
            if (std::find(messages.begin(), messages.end(), message) == messages.end())
                messages.push_back(std::move(message));
        if (!fitted.refusal.empty())
            return fitted.refusal;
    }
    return standing_refusal(part, noted);
}

RegenerationResult regenerate_fitting_walls(smpart* part, NotedEdit& noted,
                                            const std::function<RegenerationResult()>& pass)
{
    // Inside an operation's own transaction, or without a step of its own
    // to take back, the refusal is the regeneration's failure.
    if (bb_depth() > 0 || !edit_step_open(part)) {
        RegenerationResult result = pass();
        if (std::string refusal = fit_walls(part, noted, result.messages); !refusal.empty()) {
            result.status.set(regen_status::GEOMETRY_FAILED, part);
            result.messages.push_back(std::move(refusal));
        }
        return result;
    }
    RegenerationResult result;
    std::string refusal;
    // The pass and the fit in one transaction: a refusal rolls both back,
    // so that the geometry the step's undo starts from is exactly what
    // stood before the edit's pass.
    (void)api_run([&] {
        result = pass();
        refusal = fit_walls(part, noted, result.messages);
        if (!refusal.empty())
            sys_error(API_FAILED, refusal);
    });
    if (refusal.empty())
        return result;
    take_back_edit_step(part);
    services::message_box(refusal, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
    return refused_result(part);
}

}  // namespace

RegenerationResult regenerate_keeping_walls(smpart* part, const std::function<RegenerationResult()>& pass)
{
    const NestedRegeneration nesting;
    if (!nesting.outermost())
        return pass();
    const bool after_edit = recorded_since_last_regeneration(part) && !history_manager::is_restoring();
    std::unique_ptr<NotedEdit> noted;
    // Without walls to fit (no sketches to answer) nothing is judged.
    if (part != nullptr && after_edit && !WallsOverBendsScope::covers(part))
        if (std::unique_ptr<NotedWalls> walls = walls_over_bends_neighbour().note_walls(part))
            noted = std::make_unique<NotedEdit>(part, std::move(walls));
    RegenerationResult result = noted != nullptr ? regenerate_fitting_walls(part, *noted, pass) : pass();
    result.followed_edit = after_edit;
    note_regenerated(part);
    return result;
}

const event_qvl* newest_undo_event(const smpart* part)
{
    const history_manager* history = part != nullptr ? history_of(part) : nullptr;
    return history != nullptr ? history->get_LastAddedUndoEvent() : nullptr;
}

void answer_edit_regeneration(smpart* part, const RegenerationResult& result, const event_qvl* before)
{
    if (result.refused)
        return;
    if (result.status.is_error() && part != nullptr && newest_undo_event(part) != before)
        take_back_edit_step(part);
    show_regeneration_messages(result.messages);
}

bool answer_regeneration(smpart* part, const RegenerationResult& result)
{
    if (result.refused)
        return false;
    const bool taken_back =
        result.status.is_error() && part != nullptr && result.followed_edit && edit_step_open(part);
    if (taken_back)
        take_back_edit_step(part);
    show_regeneration_messages(result.messages);
    return !taken_back;
}

void refuse_edit(smpart* part, const std::string& why)
{
    if (part != nullptr && recorded_since_last_regeneration(part) && edit_step_open(part))
        take_back_edit_step(part);
    // What was recorded is gone: nothing waits for the next regeneration.
    note_regenerated(part);
    services::message_box(why, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
}

WallsOverBendsScope::WallsOverBendsScope(smpart* part)
    : part_(part),
      noted_(part != nullptr ? std::make_unique<NotedEdit>(part, walls_over_bends_neighbour().note_walls(part))
                             : nullptr),
      previous_(open_scope)
{
    open_scope = this;
}

WallsOverBendsScope::~WallsOverBendsScope() { open_scope = previous_; }

// The build's own regeneration comes after the fit and tells what it
// meets: the fit's messages are not the build's to keep.
std::string WallsOverBendsScope::fit()
{
    std::vector<std::string> met;
    return noted_ != nullptr ? fit_walls(part_, *noted_, met) : std::string();
}

std::string WallsOverBendsScope::clearance_refusal() const
{
    return noted_ != nullptr ? standing_refusal(part_, *noted_) : std::string();
}

bool WallsOverBendsScope::covers(const smpart* part)
{
    for (const WallsOverBendsScope* scope = open_scope; scope != nullptr; scope = scope->previous_)
        if (scope->part_ == part)
            return true;
    return false;
}
