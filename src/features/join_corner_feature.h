#pragma once

#include "features/join_corner_geometry.h"
#include "features/join_corner_neighbours.h"
#include "model/design/feature.h"
#include "model/framework/model_record.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>

class ATTRIB;
class flange_bend_feature;
class flat_object;

// Makes two flanges of a part meet cleanly at a corner. With two flange
// bends it sets the far-side relief of each at the ends that face each
// other, so that each bend zone ends the gap short of the other flange.
// With two sketched flats it computes the join line where their planes
// meet and holds two end vertices of each sketch on it through four join
// snap points, set back by the gap.
//
// Record after feature's: first flat, second flat (pointers); corner method;
// gap; angle method, angle, adjust-bend-to-sketch flag, second-case flag
// (123, else Middle, 0, clear, clear); four join snap points (pointers);
// join point; join direction; join-valid flag. A method outside its list
// reads as 0, a gap or angle that is not a number refuses the file.
class join_corner_feature : public feature {
    KERNEL_ENTITY_DECL(join_corner_feature, feature)
public:
    static constexpr int corner_method_id = 79;
    static constexpr int gap_id = 80;
    static constexpr int angle_method_id = 81;
    static constexpr int angle_id = 82;
    static constexpr int adjust_bend_to_sketch_id = 83;
    // The version whose files first hold the angle fields.
    static constexpr int angle_fields_version = 123;

    join_corner_feature() = default;
    join_corner_feature(smpart* part, std::string name, flat_object* first, flat_object* second, int corner_method,
                        double gap, int angle_method, double angle, bool adjust_bend_to_sketch);

    flat_object* get_FirstFlat() const { return first_; }
    flat_object* get_SecondFlat() const { return second_; }
    int get_CornerMethod() const { return corner_method_; }
    double get_Gap() const { return gap_; }
    int get_AngleMethod() const { return angle_method_; }
    double get_Angle() const { return angle_; }
    bool get_AdjustBendToSketch() const { return adjust_bend_to_sketch_; }
    bool is_SecondCase() const { return second_case_; }
    bool is_JoinValid() const { return join_valid_; }
    SPAposition get_JoinPoint() const { return join_point_; }
    SPAvector get_JoinDirection() const { return join_direction_; }
    ATTRIB* get_JoinSnapPoint(int index) const;

    // Both flats are bend zones of flange bends.
    bool both_FlangeBends() const;
    // The join line of two sketched flats; false (both flags cleared) when
    // there is none.
    bool compute_Join();
    // The place of join snap point `index` for a vertex at `position`
    // (the flat's reference coordinates); the position unchanged and false
    // while the join is not valid.
    bool get_JoinPosition(int index, SPAposition& position) const;
    // Holds the sketches' ends with four join snap points, recording each
    // for undo; false when an end cannot be found or is held already. For
    // flange bends it sets their reliefs instead, each change recorded so
    // that undoing the creation gives the bends back as they were, and
    // answers true.
    bool place_JoinSnapPoints();

    // The join changes the bends and sketches before it: whatever reaches
    // it rebuilds the whole part.
    bool needs_FullRegeneration() override { return true; }
    regen_status regenerate_begin() override;
    regen_status regenerate_end() override;
    bool set_ShowDisplayObjects(bool on) override;
    // The Join Corner dialog. An existing feature (flag set) records each
    // changed value as one undo step; a new one makes its values the
    // Designer defaults on OK and is taken back on Cancel. False while the
    // dialog is not available or the feature is suppressed.
    bool edit(int flag) override;
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    void collect_if_depends(ENTITY_LIST& list) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    void collect_if_references(ENTITY_LIST& list, int flag) override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    // The flange bend whose zone the flat is, or none.
    static flange_bend_feature* flange_bend_of(const flat_object* flat);
    // Sets the two bends' reliefs at their facing ends; with record each
    // change is recorded for undo. Done when setting changes nothing (the
    // bends' own rules may repair a relief to another value), repeat when
    // it changed something, missing input when the ends cannot be joined.
    regen_status join_FlangeBends(bool record);
    regen_status follow_SnapPoints();
    // The end of the flat nearest to the join line: its vertex and its
    // sketch element.
    bool find_NearestEnd(int flat_index, std::array<ENTITY*, 2>& ends, std::array<SPAposition, 2>& positions) const;
    JoinCornerValues values() const;
    void set_Values(const JoinCornerValues& v);

    void set_GapValue(double gap);
    void set_AngleValue(double angle);
    void restore_Checked(int version);
    void restore_Direction(int version);

    flat_object* first_ = nullptr;
    flat_object* second_ = nullptr;
    int corner_method_ = 0;
    double gap_ = 0.0;
    int angle_method_ = join_corner::middle;
    double angle_ = 0.0;
    bool adjust_bend_to_sketch_ = false;
    bool second_case_ = false;
    ATTRIB* snap0_ = nullptr;
    ATTRIB* snap1_ = nullptr;
    ATTRIB* snap2_ = nullptr;
    ATTRIB* snap3_ = nullptr;
    SPAposition join_point_{0.0, 0.0, 0.0};
    SPAvector join_direction_{0.0, 0.0, 1.0};
    bool join_valid_ = false;
    // Not saved: from the join line towards each flat.
    SPAunit_vector first_side_;
    SPAunit_vector second_side_;

    static auto own_links()
    {
        using J = join_corner_feature;
        return link_table<J>(model_link(&J::first_, "First Flat"), model_link(&J::second_, "Second Flat"),
                             model_link(&J::snap0_, nullptr), model_link(&J::snap1_, nullptr),
                             model_link(&J::snap2_, nullptr), model_link(&J::snap3_, nullptr));
    }
    static auto own_fields()
    {
        using J = join_corner_feature;
        return model_record<J>(
            record_link(&J::first_), record_link(&J::second_), record_int(&J::corner_method_, "Corner Method"),
            record_real(&J::gap_, "Gap"),
            record_int(&J::angle_method_, "Angle Method").since(angle_fields_version, int{join_corner::middle}),
            record_real(&J::angle_, "Angle").since(angle_fields_version, 0.0),
            record_flag(&J::adjust_bend_to_sketch_, "Adjust Bend To Sketch").since(angle_fields_version, false),
            record_flag(&J::second_case_, "Second Case").since(angle_fields_version, false),
            record_hook(nullptr, &J::restore_Checked), record_link(&J::snap0_), record_link(&J::snap1_),
            record_link(&J::snap2_), record_link(&J::snap3_), record_position(&J::join_point_),
            record_vector(&J::join_direction_), record_hook(nullptr, &J::restore_Direction),
            record_flag(&J::join_valid_, "Join Valid"));
    }
    void copy_fields(const join_corner_feature& from)
    {
        first_side_ = from.first_side_;
        second_side_ = from.second_side_;
    }
};

bool is_join_corner_feature(const ENTITY* e);
