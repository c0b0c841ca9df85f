#pragma once

// The model's list of reference dimensions, kept by the model root, with the
// document-wide switches that show or hide them all, and the refresh of every
// dimension after the model changed.
//
// Record after entity_qvl's: part manager, first dimension, last dimension,
// type filter (from model version 139, else 1), show dimensions (149), show
// intersection lines and show dimension points (150); the three switches are
// integers, any non-zero reading as true, and true in older files.

#include "model/framework/entity_qvl.h"
#include "model/framework/model_links.h"

class smpart_manager;

namespace dimensions {

class reference_dimension;

class reference_dimension_manager : public entity_qvl {
    KERNEL_ENTITY_DECL(reference_dimension_manager, entity_qvl)
public:
    explicit reference_dimension_manager(smpart_manager* owner = nullptr);

    bool is_deepcopyable() const override { return true; }

    smpart_manager* get_SmPartManager() const { return part_manager_; }
    reference_dimension* get_FirstReferenceDimension() const { return first_; }
    reference_dimension* get_LastReferenceDimension() const { return last_; }
    int get_TypeFilter() const { return type_filter_; }
    void set_TypeFilter(int filter) { set_field(type_filter_, filter); }
    bool get_ShowDimensions() const { return show_dimensions_; }
    bool get_ShowIntersectionLines() const { return show_intersection_lines_; }
    bool get_ShowDimensionPoints() const { return show_dimension_points_; }
    // The number of dimensions in the list.
    int count() const;

    // List operations; a null dimension does nothing.
    void append_item(reference_dimension* dimension);
    // After `after`, or in front without one. Also refreshes the part
    // manager panel.
    void insert_item(reference_dimension* dimension, reference_dimension* after);
    // Unlinks; the dimension keeps naming this manager.
    void remove_item(reference_dimension* dimension);
    void delete_item(reference_dimension* dimension);
    // Unlinks and detaches, so an undo can bring it back.
    void detach_item(reference_dimension* dimension);

    // Deletes every dimension from the last on, then the manager.
    void erase() override;
    void remove_member(ENTITY* member) override;
    void insert_member(ENTITY* member, ENTITY* follow) override;
    void append_member(ENTITY* member) override;

    // Every dimension re-reads its snap points and is drawn again; the
    // edges of intersection lines stay out of the flat-pattern views.
    void rebuild_dimensions();
    // Every view of the active document shows the dimensions it lists and
    // none of the others.
    void update_views();
    // Type filter bit 0: every type but intersection lines; bit k + 1: type k.
    void set_ShowDimensions(bool show);
    void set_ShowIntersectionLines(bool show);
    void set_ShowDimensionPoints(bool show);

private:
    smpart_manager* part_manager_ = nullptr;
    reference_dimension* first_ = nullptr;
    reference_dimension* last_ = nullptr;
    int type_filter_ = 1;
    bool show_dimensions_ = true;
    bool show_intersection_lines_ = true;
    bool show_dimension_points_ = true;

    static auto own_links();
    static auto own_fields();
};

bool is_reference_dimension_manager(const ENTITY* e);

}  // namespace dimensions
