#pragma once

// A reference dimension: a measurement placed on the model between the snap
// points of its two end points, in its plane. It does not change the model;
// it follows it, re-reading its ends after every regeneration. The measure,
// the texts, the placement and the intersection-line edge are computed here
// and handed to the display layer (reference_dimension_drawing.h).
//
// Record after entity_qvl's: manager, previous, next, space, type, display
// configuration, text, start point, end point, plane, location, text
// parameter, (one dropped integer in files of model version 146 only),
// parametric dimension (from 148), intersection edge, line start and line
// end (from 150).

#include "dimensions/entities/reference_dimension_ids.h"
#include "model/framework/entity_qvl.h"
#include "model/framework/model_links.h"
#include "platform/kernel/math/spa_vector.h"

#include <string>

class EDGE;

namespace dimensions {

class reference_dimension_manager;
class reference_dimension_point;
class reference_dimension_coordinat_system;

class reference_dimension : public entity_qvl {
    KERNEL_ENTITY_DECL(reference_dimension, entity_qvl)
public:
    // With a manager the dimension joins the end of its list at once.
    explicit reference_dimension(reference_dimension_manager* manager = nullptr);

    bool is_deepcopyable() const override { return true; }

    reference_dimension_manager* get_Manager() const { return manager_; }
    reference_dimension* get_Previous() const { return previous_; }
    reference_dimension* get_Next() const { return next_; }
    int get_Space() const { return space_; }
    int get_Type() const { return type_; }
    int get_DisplayConfiguration() const { return display_configuration_; }
    const std::string& get_Text() const { return text_; }
    reference_dimension_point* get_StartPoint() const { return start_point_; }
    reference_dimension_point* get_EndPoint() const { return end_point_; }
    reference_dimension_coordinat_system* get_Plane() const { return plane_; }
    SPAposition get_Location() const { return location_; }
    double get_TextParameter() const { return text_parameter_; }
    ENTITY* get_ParametricDimension() const { return parametric_dimension_; }
    EDGE* get_IntersectionEdge() const { return intersection_edge_; }
    SPAposition get_LineStart() const { return line_start_; }
    SPAposition get_LineEnd() const { return line_end_; }
    SPAunit_vector get_MeasureDirection() const { return measure_direction_; }
    SPAunit_vector get_OffsetDirection() const { return offset_direction_; }
    const std::string& get_DisplayString() const { return display_string_; }
    const std::string& get_OverlayString() const { return overlay_string_; }

    void set_Manager(reference_dimension_manager* m) { set_field(manager_, m); }
    void set_Previous(reference_dimension* d) { set_field(previous_, d); }
    void set_Next(reference_dimension* d) { set_field(next_, d); }
    void set_Space(int space) { set_field(space_, space); }
    void set_Type(int type) { set_field(type_, type); }
    void set_DisplayConfiguration(int bits) { set_field(display_configuration_, bits); }
    void set_Text(const std::string& text) { set_field(text_, text); }
    void set_StartPoint(reference_dimension_point* p) { set_field(start_point_, p); }
    void set_EndPoint(reference_dimension_point* p) { set_field(end_point_, p); }
    void set_Plane(reference_dimension_coordinat_system* p) { set_field(plane_, p); }
    void set_Location(const SPAposition& p) { set_field(location_, p); }
    void set_TextParameter(double t) { set_field(text_parameter_, t); }
    void set_ParametricDimension(ENTITY* e) { set_field(parametric_dimension_, e); }

    // The measured value with its sign (degrees for the angles); fills the
    // display and overlay strings. 0 with the strings untouched for an
    // empty text.
    double compute_Value();
    // The placement offset for a location; the text parameter goes to t.
    double compute_Placement(const SPAposition& location, double& t);
    // The location that gives the placement offset o and text parameter t.
    SPAposition location_from_Placement(double o, double t) const;
    // Linear offset, leader angle or arc radius by type; 0 for type 7.
    double get_PlacementOffset() const { return type_ == intersection_line_dimension ? 0.0 : placement_offset_; }
    // What a drag of the text leaves behind, read when it is released.
    void set_DragPlacement(double offset, double t);
    // The plane's origin shifted along its normal by its offset.
    SPAposition get_PlanePoint() const;

    regen_status regenerate_end() override;
    void update_display() override;
    // What is drawn for it joins or leaves one view of the active document
    // (numbered as the drawing numbers them); nothing for a negative view.
    void show_in_view(int view);
    void hide_from_view(int view);
    bool set_ShowDisplayObjects(bool on) override;
    bool set_Highlighted(bool on) override;
    bool set_Hidden(bool on) override;
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    void lose() override;
    qvl_cursor get_Cursor() override { return qvl_cursor::reference_dimension; }
    bool get_DisplayText(IVMDisplayObject*, std::string&, int) override { return false; }
    bool on_display_object_select(IVMInputPosition*, IVMDisplayObject*) override { return true; }
    // Opens the dimension in the reference dimension tool's dialog (the
    // tool is activated unless it runs); an intersection line has nothing
    // to edit. A double click does the same.
    bool edit(int flag) override;
    bool on_display_object_activate(IVMInputPosition*, IVMDisplayObject*) override { return edit(1); }
    // "Edit dimension" (not for an intersection line), "Delete dimension",
    // "Hide dimension" while shown, and the axis switches of a plane of snap
    // points; nothing while the display objects are off.
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;

    // The text's widget: a press starts a drag, the moves (reported through
    // on_widget_release) leave the following to the display object, the end
    // (on_widget_drag) stores the new location and text parameter as one
    // undo step.
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    // The same, for callers that know the widget id only (tests, tools).
    void press_widget(int widget_id);
    void release_widget(bool over_widget);

    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    bool set_StringParameter(ParameterId id, const std::string& text) override;
    bool set_SnapPointParameter(ParameterId, ATTRIB*, int) override { return false; }
    bool set_PositionParameter(ParameterId id, const SPAposition& position, SPAposition& taken, int flag,
                               int extra) override;
    bool set_PositionParameterTransformed(ParameterId id, const SPAposition& position, SPAposition& taken, int flag,
                                          int extra) override;
    double get_DoubleParameter(ParameterId id) const override;
    int get_IntegerParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId) const override { return false; }
    std::string get_StringParameter(ParameterId id) const override;
    ATTRIB* get_SnapPointParameter(ParameterId) const override { return nullptr; }
    SPAposition get_PositionParameter(ParameterId id) const override;
    SPAvector get_VectorParameter(ParameterId id) const override;

    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    void update_measure_directions();
    // The segment of the face planes' intersection line that is drawn, then
    // the edge that draws it.
    void update_intersection_segment();
    void update_IntersectionLine();
    void delete_intersection_edge();
    void picture_and_show();

    reference_dimension_manager* manager_ = nullptr;
    reference_dimension* previous_ = nullptr;
    reference_dimension* next_ = nullptr;
    int space_ = model_space;
    int type_ = horizontal_dimension;
    int display_configuration_ = 0;
    std::string text_ = "<>";
    reference_dimension_point* start_point_ = nullptr;
    reference_dimension_point* end_point_ = nullptr;
    reference_dimension_coordinat_system* plane_ = nullptr;
    SPAposition location_{0.0, 0.0, 0.0};
    double text_parameter_ = 0.0;
    ENTITY* parametric_dimension_ = nullptr;
    EDGE* intersection_edge_ = nullptr;
    SPAposition line_start_{0.0, 0.0, 0.0};
    SPAposition line_end_{0.0, 0.0, 0.0};

    // Computed; not saved.
    SPAunit_vector measure_direction_;
    SPAunit_vector offset_direction_;
    std::string display_string_;
    std::string overlay_string_;
    double placement_offset_ = 0.0;
    bool dragging_ = false;
    int dragged_widget_ = 0;
    // The placement the text stood at when its drag was pressed: a drag let
    // go at that placement stores nothing.
    double drag_start_offset_ = 0.0;
    double drag_start_text_parameter_ = 0.0;
    double text_parameter_drag_ = 0.0;
    bool has_drag_placement_ = false;
    // Set once the dimension was shown or regenerated: a read dimension is
    // shown at its first regeneration.
    bool display_made_ = false;

    void read_version_146_extra(int version);
    void copy_fields(const reference_dimension& from);

    static auto own_links();
    static auto own_fields();
};

bool is_reference_dimension(const ENTITY* e);

}  // namespace dimensions
