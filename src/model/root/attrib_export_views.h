#pragma once

#include "model/framework/attrib_qvl.h"
#include "model/framework/model_record.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>
#include <string>

// The last settings of the Export Views dialog kept with the model, on the
// model root, so that a document opened later (or exported silently) finds
// its layout of views, scale, spacing, switches and file again.
//
// Record after attrib_qvl's: the nine cells of the 3 x 3 layout (row x 3 +
// column from the top left, 4 the base view; an icon number or 255 for an
// empty cell) as integers, scale from, scale to and spacing as reals, the
// hidden-lines and flat-pattern switches as integers, the base view's up
// direction as a vector, the file name as a string. Every version holds all
// fields.
class attrib_export_views : public attrib_qvl {
    KERNEL_ENTITY_DECL(attrib_export_views, attrib_qvl)
public:
    static constexpr int cell_count = 9;
    static constexpr int empty_cell = 255;

    explicit attrib_export_views(ENTITY* owner = nullptr);

    // 255 for an index outside 0..8; setting one there changes nothing.
    int get_ViewSetting(int cell) const;
    void set_ViewSetting(int cell, int value);

    double get_ScaleFrom() const { return scale_from_; }
    double get_ScaleTo() const { return scale_to_; }
    double get_ViewSpacing() const { return view_spacing_; }
    bool get_HiddenLines() const { return hidden_lines_; }
    bool get_CheckPattern() const { return check_pattern_; }
    SPAunit_vector get_UpDirection() const { return up_direction_; }
    std::string get_FileName() const { return file_name_; }

    void set_ScaleFrom(double value);
    void set_ScaleTo(double value);
    void set_ViewSpacing(double value);
    void set_HiddenLines(bool on);
    void set_CheckPattern(bool on);
    // A direction of no length gives the default, +z.
    void set_UpDirection(const SPAunit_vector& up);
    void set_FileName(const std::string& name);

private:
    std::array<int, cell_count> view_settings_;
    double scale_from_ = 1.0;
    double scale_to_ = 1.0;
    double view_spacing_ = 1.0;
    bool hidden_lines_ = true;
    bool check_pattern_ = true;
    SPAunit_vector up_direction_{0, 0, 1};
    std::string file_name_;

    // The up direction is written as a vector and read as a unit one; a
    // zero vector reads as straight up.
    static auto own_fields()
    {
        using A = attrib_export_views;
        return model_record<A>(
            record_int_array(&A::view_settings_), record_real(&A::scale_from_), record_real(&A::scale_to_),
            record_real(&A::view_spacing_), record_flag(&A::hidden_lines_), record_flag(&A::check_pattern_),
            record_hook(&A::save_UpDirection, &A::restore_UpDirection), record_string(&A::file_name_));
    }
    void save_UpDirection(ENTITY_LIST& list) const;
    void restore_UpDirection(int version);
    void copy_fields(const attrib_export_views& from) { up_direction_ = from.up_direction_; }
    // One line each for the layout, the numbers and the direction with the
    // file.
    void debug_fields(FILE* fp) const;
};

bool is_attrib_export_views(const ENTITY* e);
// The first attrib_export_views of the entity, or nullptr.
attrib_export_views* find_attrib_export_views(const ENTITY* e);
// Makes an attrib_export_views on the entity in one transaction.
outcome api_qvl_create_attrib_export_views(ENTITY* owner, attrib_export_views** out);
