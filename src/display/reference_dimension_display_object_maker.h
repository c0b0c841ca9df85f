#pragma once

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dimensions/entities/reference_dimension_drawing.h"
#include "display/entity_display_interface.h"
#include "platform/vm/com/interface_ptr.h"

namespace display {

// Draws the reference dimensions: one reference dimension display object a
// dimension, made when it is first shown, and a position widget for every
// snap point of its end points and plane; the intersection line's edge is
// drawn by its own entity display object. Objects go when their entity ends
// for good. The composition root installs one; tests install their own.
class ReferenceDimensionDisplayObjectMaker : public dimensions::ReferenceDimensionDrawing {
public:
    ReferenceDimensionDisplayObjectMaker();
    ~ReferenceDimensionDisplayObjectMaker() override;
    ReferenceDimensionDisplayObjectMaker(const ReferenceDimensionDisplayObjectMaker&) = delete;
    ReferenceDimensionDisplayObjectMaker& operator=(const ReferenceDimensionDisplayObjectMaker&) = delete;

    void show(ENTITY* dimension, const dimensions::ReferenceDimensionPicture& picture) override;
    void hide(ENTITY* dimension) override;
    void show_widget(ENTITY* owner, const dimensions::ReferenceDimensionWidget& widget) override;
    void forget(ENTITY* entity) override;
    void redraw_active_view() override;
    int widget_id(IVMDisplayObject* object) override;
    bool drag_placement(ENTITY* dimension, double& offset, double& t) override;
    // The edge's own display object, its segment from start to end, is drawn in the model views only, in the reference
    // dimensions' line colour or the highlight colour.
    void show_intersection_edge(EDGE* edge, bool highlighted) override;

    // The dimension's object, or a widget of an end point or plane; null
    // when none was made.
    EntityDisplayObject* object_of(const ENTITY* dimension) const;
    EntityDisplayObject* widget_of(const ENTITY* owner, int widget_id) const;
    // Every object drawn for the entity: a dimension's own object, or the
    // widgets of an end point or plane. What a view takes in or lets go
    // when it starts or stops showing the entity.
    std::vector<EntityDisplayObject*> objects_drawn_for(const ENTITY* owner) const;

private:
    static void forget_lost_owner(ENTITY* owner);

    std::unordered_map<const ENTITY*, InterfacePtr<EntityDisplayObject>> objects_;
    std::map<std::pair<const ENTITY*, int>, InterfacePtr<EntityDisplayObject>> widgets_;
};

}  // namespace display
