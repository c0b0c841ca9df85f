#pragma once
// Face colours of the Edit Bend dialog: the selected, candidate and stored
// bend faces take the Unfolder options' materials on top of their own,
// tagged so that one call takes every colour this dialog gave off again.
// Faces without a display object are skipped (they are not on screen).

#include <memory>
#include <vector>

class ENTITY;

namespace options {
class MaterialProps;
}

namespace dialogs {

class FaceColouring {
public:
    // Takes the colour off every face coloured since the last call.
    void RemoveAll();
    // Pushes the material onto each face; faces coloured join the list.
    void Colour(const std::vector<ENTITY*>& faces, const std::shared_ptr<options::MaterialProps>& material);
    const std::vector<ENTITY*>& coloured_faces() const { return coloured_; }

private:
    std::vector<ENTITY*> coloured_;
};

}  // namespace dialogs
