#pragma once

#include <unordered_map>
#include <vector>

#include "dimensions/entities/feature_dimension_drawing.h"
#include "display/entity_display_interface.h"
#include "platform/vm/com/interface_ptr.h"

namespace display {

// Makes and keeps the dimension display objects of the features' own
// dimensions (a punch's distances, a pattern's steps, a bend's placement):
// one per owner, view type, parameter and copy, made when first drawn,
// set up from the row the feature placed and shown or taken away as the
// feature asks. A linear one drags its parameter along its measured
// direction; a derived one only shows its value. They are let go when the
// owner ends for good. The composition root installs one; tests install
// their own.
class FeatureDimensionObjectMaker : public dimensions::FeatureDimensionDrawing {
public:
    FeatureDimensionObjectMaker();
    ~FeatureDimensionObjectMaker() override;
    FeatureDimensionObjectMaker(const FeatureDimensionObjectMaker&) = delete;
    FeatureDimensionObjectMaker& operator=(const FeatureDimensionObjectMaker&) = delete;

    bool show(ENTITY* owner, const FeatureDimension& dimension, bool visible) override;
    bool parameter_of(ENTITY* owner, IVMDisplayObject* object, int& parameter) override;

    // The owner's object of the row; null when none was drawn yet.
    EntityDisplayObject* object_of(const ENTITY* owner, int view_type, int parameter, int copy = 0) const;
    std::size_t owner_count() const { return owned_.size(); }

private:
    struct Drawn {
        int view_type = 0;
        int parameter = 0;
        int copy = 0;
        InterfacePtr<EntityDisplayObject> object;
    };
    static void forget_lost_owner(ENTITY* owner);

    std::unordered_map<const ENTITY*, std::vector<Drawn>> owned_;
};

}  // namespace display
