#pragma once

#include "features/feature_dimension_rows.h"
#include "model/design/feature.h"
#include "model/framework/model_record.h"
#include "model/objects/topology_references.h"

#include <cmath>

class ATTRIB_FILLETDATA;
class VERTEX;

// Rounds corners of flat plates with one radius. The feature owns no
// geometry: each corner is an ATTRIB_FILLETDATA on it, and its flat stage
// rounds every corner again in the freshly built 2D bodies of the earlier
// flats, so the fillets follow every change of those flats.
//
// Record after feature's: the radius (never below 0.0001; a file with a
// radius that is not a number is refused). The dimension display switch is
// not saved.
//
// Editing: selecting the feature (a pick of one of its arcs), "Edit" and a
// press on one of its widgets show it in the Fillet Variables panel (panel
// 2, through PanelsNeighbour); a feature that leaves the part (erase,
// detach, an undo of its creation) leaves the panel, and comes back to it
// when attached again. With the dimension switch on, each corner shows two
// radius dimensions in the model views, from the arc's centre to each of
// its tangent points.
class fillet_feature : public feature {
    KERNEL_ENTITY_DECL(fillet_feature, feature)
public:
    static constexpr int radius_id = 35;
    static constexpr int dimension_display_id = 56;
    static constexpr double smallest_radius = 0.0001;

    fillet_feature() = default;
    fillet_feature(smpart* part, std::string name, double radius = 1.0);

    double get_FilletRadius() const { return radius_; }
    // Below 0.0001 stores 0.0001; a value that is not a number changes
    // nothing.
    void set_FilletRadius(double radius);
    static constexpr int panel_index = 2;

    bool get_DimensionDisplay() const { return dimension_display_; }
    // Every corner shows or hides its radius dimensions.
    void set_DimensionDisplay(bool on);
    // The rows of the corners' radius dimensions (copies 2i and 2i + 1 of
    // corner i in attribute order).
    const FeatureDimensionRows& get_DimensionRows() const { return dimension_rows_; }

    // Whether a corner of the feature names the same vertex, generation and
    // side.
    bool has_Corner(const VERTEX_REFERENCE& corner) const;
    // A new corner; its data computed at once. Null when the corner cannot
    // be found (the attribute then stays on the feature).
    ATTRIB_FILLETDATA* add_Corner(const VERTEX_REFERENCE& corner);
    void remove_Corners();
    // Rounds the corner vertex of one corner and maps the new vertices and
    // arc to the corner's outline vertex and first edge. The feature's
    // radius is not changed: a corner whose edges cannot hold it is rounded
    // with the largest they allow, kept on the corner alone.
    bool apply_Corner(ATTRIB_FILLETDATA* corner, VERTEX* vertex, EDGE_REFERENCE& arc);

    regen_status regenerate_flat() override;
    // Every corner's preview, unless the feature is suppressed.
    void update_display() override;
    bool set_ShowDisplayObjects(bool on) override;
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    bool on_display_object_select(IVMInputPosition* position, IVMDisplayObject* object) override;
    // Shows the Fillet Variables panel with the feature unless feature::edit
    // refuses (a suppressed feature); true when shown.
    bool edit(int flag) override;
    bool on_display_object_activate(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;
    qvl_cursor get_Cursor() override;
    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    // The radius dimensions as the corners placed them at the last display.
    void publish_Dimensions();

    double radius_ = 1.0;
    bool dimension_display_ = false;
    FeatureDimensionRows dimension_rows_;

    static auto own_links() { return link_table<fillet_feature>(); }
    static auto own_fields()
    {
        return model_record<fillet_feature>(
            record_real(&fillet_feature::radius_, "Fillet Radius").set_by(&fillet_feature::restore_Radius));
    }
    void restore_Radius(double radius);
    void copy_fields(const fillet_feature& from)
    {
        dimension_display_ = from.dimension_display_;
        dimension_rows_ = from.dimension_rows_;
    }
};

bool is_fillet_feature(const ENTITY* e);
