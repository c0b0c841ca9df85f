#include "model/objects/flat_roster.h"

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"

namespace {

flat_roster* innermost_roster = nullptr;

}  // namespace

flat_roster::flat_roster(smpart* part) : part_(part), outer_(innermost_roster) { innermost_roster = this; }

flat_roster::~flat_roster() { innermost_roster = outer_; }

flat_roster* flat_roster::open_for(const feature* f)
{
    if (f == nullptr)
        return nullptr;
    for (flat_roster* r = innermost_roster; r != nullptr; r = r->outer_)
        if (r->part_ != nullptr && r->part_ == f->get_SMPart() && r->lists(f))
            return r;
    return nullptr;
}

bool flat_roster::lists(const feature* f) const
{
    list();
    return group_index_.find(f) != group_index_.end();
}

void flat_roster::list() const
{
    if (listed_)
        return;
    listed_ = true;
    ENTITY_LIST objects;
    for (feature* f = part_->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        objects.clear();
        f->get_Objects(objects);
        const std::size_t begin = flats_.size();
        for (ENTITY* e : objects)
            if (is_flat_object(e))
                flats_.push_back(static_cast<flat_object*>(e));
        group_index_.emplace(f, groups_.size());
        groups_.push_back({begin, flats_.size()});
    }
}
