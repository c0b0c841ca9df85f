#pragma once
// The shell's list of a document's imported bodies, faked for tests of the
// edits that take a body out of it and put it (or its copy) back, with
// their undo: keyed by the model root, so a call for another document is
// refused as the shell refuses it.

#include <algorithm>
#include <vector>

#include "model/neighbours/shell_neighbour.h"
#include "platform/kernel/topology/body.h"

namespace model_test {

struct FakeDocumentBodies : ShellNeighbour {
    smpart_manager* root = nullptr;
    std::vector<BODY*> bodies;
    int remove_top_level_body(smpart_manager* r, BODY* body) override
    {
        const auto found = std::find(bodies.begin(), bodies.end(), body);
        if (r != root || found == bodies.end())
            return -1;
        const int place = static_cast<int>(found - bodies.begin());
        bodies.erase(found);
        return place;
    }
    bool insert_top_level_body(smpart_manager* r, BODY* body, int place) override
    {
        if (r != root)
            return false;
        bodies.insert(bodies.begin() + std::min<int>(place, static_cast<int>(bodies.size())), body);
        return true;
    }
};

}  // namespace model_test
