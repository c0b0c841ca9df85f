#pragma once
// The model side of placing a punch: the previews the punch tool moves
// about (one per kind, in no part and never recorded, so neither the part
// lists nor undo ever see them) and the one recorded step that turns a
// placed preview into a punch of the part ("Punch" group, one undo step).

#include <string>

class punch_feature_ver2;
class smpart;

namespace punch_placement {

inline constexpr int kind_count = 11;

// A punch of the kind (0 circular ... 10 countersink) with the Designer's
// last values of its kind, in no part and outside the history; null for an
// unknown kind or a failed create.
punch_feature_ver2* make_preview(int kind);
// Erases a preview made above: its snap points and display go with it.
void erase_preview(punch_feature_ver2* preview);

// Copies the kind's values (sizes, rotation ...) of one punch onto another
// of the same kind; false when the kinds differ.
bool copy_parameters(const punch_feature_ver2& from, punch_feature_ver2& to);

// The placed preview (plane, measure origin and distances set) as a new
// punch of part: delta state, create, measure origin, outline, the "Punch"
// group, all one undo step. Null, with nothing recorded, when the create
// fails or the preview has no plane.
punch_feature_ver2* create_punch_from_preview(const punch_feature_ver2& preview, smpart* part);

// Whether the punch's regenerated outline reaches a plate of its part: its
// box meets the box of at least one plate's face. False for a punch placed
// wholly off the sheet, which then cuts nothing. (Boxes only: a punch in the
// notch of an L-shaped plate counts as reaching it.)
bool outline_reaches_a_plate(const punch_feature_ver2& punch);

// What the user is told when a placed punch reaches no plate: it names the
// punch, which stays in the part so that it can be moved onto the sheet.
std::string outside_plate_notice(const punch_feature_ver2& punch);

// Whether the punch's outline holds the whole face of a plate before it.
// Such a cut would leave nothing of the plate: it is refused and the plate
// kept, and the user is told (covered_plate_notice).
bool outline_covers_a_whole_plate(const punch_feature_ver2& punch);
std::string covered_plate_notice(const punch_feature_ver2& punch);

// The notice above that fits a placed punch that cuts nothing (wholly off
// the plates, or over the whole of one), empty for a punch that cuts. The
// punch tool and the Punch panel's Apply tell it alike.
std::string cuts_nothing_notice(const punch_feature_ver2& punch);

}  // namespace punch_placement
