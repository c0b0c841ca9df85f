#pragma once

#include "features/feature_dimension_rows.h"
#include "features/feature_menu_items.h"
#include "model/design/feature.h"
#include "model/framework/model_record.h"
#include "model/objects/topology_references.h"

#include <vector>

class ATTRIB_CHAMFERDATA;

// Cuts straight chamfers into corners of flat plates. The feature holds the
// common size (two distances, an angle) and the mode that says which two of
// the three drive the cut: 0 both distances, 1 distance 1 and the angle, 2
// distance 2 and the angle. Each corner is an ATTRIB_CHAMFERDATA on the
// feature; the flat stage cuts every corner again in the freshly built 2D
// bodies of the earlier flats.
//
// Record after feature's: distance 1, distance 2, angle (degrees), mode.
// Reading clamps the values as the setters do; a mode outside the list
// reads as 0 and a value that is not a number refuses the file. The
// dimension display switch is not saved.
//
// Editing: selecting the feature, "Edit" and a press on one of its widgets
// show it in the Chamfer Variables panel (panel 12, through
// PanelsNeighbour); a feature that leaves the part leaves the panel and
// comes back when attached again. With the dimension switch on, each corner
// shows its distance 1, distance 2 and angle in the flat-pattern views and
// in the model views; the value the mode derives is shown, not dragged.
class chamfer_feature : public feature {
    KERNEL_ENTITY_DECL(chamfer_feature, feature)
public:
    static constexpr int distance1_id = 16;
    static constexpr int distance2_id = 17;
    static constexpr int angle_id = 77;
    static constexpr int mode_id = 76;
    static constexpr int dimension_display_id = 56;
    static constexpr int two_distances = 0;
    static constexpr int distance1_and_angle = 1;
    static constexpr int distance2_and_angle = 2;

    chamfer_feature() = default;
    chamfer_feature(smpart* part, std::string name, double distance1 = 1.0, double distance2 = 1.0);

    double get_ChamferDistance1() const { return distance1_; }
    double get_ChamferDistance2() const { return distance2_; }
    double get_ChamferAngle() const { return angle_; }
    int get_ChamferMode() const { return mode_; }
    // At least 0.0001; the angle 0.0001 to 89.9999. A value that is not a
    // number, or a mode outside the list, changes nothing.
    void set_ChamferDistance1(double value);
    void set_ChamferDistance2(double value);
    void set_ChamferAngle(double value);
    void set_ChamferMode(int mode);
    static constexpr int panel_index = 12;

    bool get_DimensionDisplay() const { return dimension_display_; }
    // Every corner shows or hides its dimensions.
    void set_DimensionDisplay(bool on);
    // The rows of the corners' dimensions (copy i for corner i in attribute
    // order).
    const FeatureDimensionRows& get_DimensionRows() const { return dimension_rows_; }
    void copy_parameters(const chamfer_feature& other);

    bool has_Corner(const VERTEX_REFERENCE& corner) const;
    ATTRIB_CHAMFERDATA* add_Corner(const VERTEX_REFERENCE& corner);
    void remove_Corners();

    regen_status regenerate_flat() override;
    // Every corner's preview (two passes, so that a value one corner derives
    // reaches the corners before it), unless the feature is suppressed.
    void update_display() override;
    bool set_ShowDisplayObjects(bool on) override;
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    bool on_display_object_select(IVMInputPosition* position, IVMDisplayObject* object) override;
    // Shows the Chamfer Variables panel with the feature unless
    // feature::edit refuses (a suppressed feature); true when shown.
    bool edit(int flag) override;
    bool on_display_object_activate(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    // "Flip chamfer" of the corner whose chamfer edge the tool manager last
    // picked; nothing when the pick is no chamfer edge.
    std::vector<FeatureMenuItem> get_MenuItems() const;
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    // "Show All" goes to every corner; another command to the picked
    // corner first, then to the feature.
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    bool set_Invalid(bool on) override;
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    int get_IntegerParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;
    qvl_cursor get_Cursor() override;
    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    // The mode's derived values from the first corner, stored when that
    // corner allows them.
    void derive_Distance(int which);
    void derive_Angle();
    // The corners' dimensions as they placed them at the last display.
    void publish_Dimensions();

    double distance1_ = 1.0;
    double distance2_ = 1.0;
    double angle_ = 45.0;
    int mode_ = two_distances;
    bool dimension_display_ = false;
    FeatureDimensionRows dimension_rows_;

    static auto own_links() { return link_table<chamfer_feature>(); }
    static auto own_fields()
    {
        using C = chamfer_feature;
        return model_record<C>(record_real(&C::distance1_, "Chamfer Distance1").set_by(&C::restore_Distance1),
                               record_real(&C::distance2_, "Chamfer Distance2").set_by(&C::restore_Distance2),
                               record_real(&C::angle_, "Chamfer Angle").set_by(&C::restore_Angle),
                               record_int(&C::mode_, "Chamfer Mode").set_by(&C::restore_Mode));
    }
    void restore_Distance1(double value);
    void restore_Distance2(double value);
    void restore_Angle(double value);
    void restore_Mode(int mode);
    void copy_fields(const chamfer_feature& from)
    {
        dimension_display_ = from.dimension_display_;
        dimension_rows_ = from.dimension_rows_;
    }
};

bool is_chamfer_feature(const ENTITY* e);
