#pragma once
// Whether a part built from an unfold result stands folded: every plate
// after the first two features (which stand in the part's own frame, laid
// out as the flat pattern has them) must have been laid against the plate it
// touches by the regeneration's alignment stage. A plate that was not stays
// where its outline lies in the flat pattern, and the 3D body is then not
// the part that was unfolded: the user must be told, the flat pattern
// itself is still right.

#include <string>
#include <vector>

class smpart;

namespace unfold_workflow {

struct FoldCheck {
    int plates = 0;  // plates that must be laid against a neighbour
    int folded = 0;  // of those, the ones the last regeneration laid
    bool complete() const { return folded == plates; }
};

FoldCheck check_folded_plates(const smpart& part);

// The text the user reads when the part is not folded completely, with what
// the regeneration reported; empty when it is folded and nothing was
// reported.
std::string fold_notice(const std::string& part_name, const FoldCheck& check,
                        const std::vector<std::string>& regeneration_messages);

}  // namespace unfold_workflow
