#pragma once
// The dialog of the pipe through reference points: a grid of up to 50
// points, each an offset from an earlier point, the wall's thickness, the
// measure, the diameter and the number of points with its apply button.
// Its OK builds the pipe through the builder it was given.

#include "dialogs/pipes/reference_points_pipe_values.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace pipe_dialogs {

class ReferencePointsPipeBuilder {
public:
    virtual ~ReferencePointsPipeBuilder() = default;
    // True when the pipe was made in the active model.
    virtual bool build(const pipes::ReferencePointRows& points, double diameter, double thickness, int measure) = 0;
};

// The builder of the pipes library.
class KernelReferencePointsPipeBuilder final : public ReferencePointsPipeBuilder {
public:
    bool build(const pipes::ReferencePointRows& points, double diameter, double thickness, int measure) override;
};

// The dialog's stored position is shared with the first pipe kind's.
inline constexpr std::string_view reference_points_pipe_position_name = "PipeObject01";

// The grid's colours, 0xRRGGBB.
inline constexpr unsigned grid_cell_colour = 0xFFFFE0;
inline constexpr unsigned grid_outside_colour = 0xD6D3CE;
inline constexpr unsigned grid_header_colour = 0xFFB7C1;
inline constexpr unsigned grid_index_colour = 0xADD8E6;

class ReferencePointsPipeDialog : public QDialog {
public:
    // Loads the values for units from the profile; the builder carries out
    // OK's build and must outlive the dialog.
    ReferencePointsPipeDialog(PipeUnits units, ReferencePointsPipeBuilder& builder, QWidget* parent = nullptr);

    const ReferencePointsPipeValues& values() const { return values_; }
    QTableWidget* grid() const { return grid_; }
    QLineEdit* count_field() const { return count_; }
    QLineEdit* thickness_field() const { return thickness_; }
    QLineEdit* diameter_field() const { return diameter_; }
    QPushButton* apply_count_button() const { return apply_; }
    QRadioButton* measure_button(int measure) const { return measures_[static_cast<std::size_t>(measure)]; }

    // The button beside the number of points: a new number rebuilds the
    // grid from the values held (grid edits not yet taken over are
    // replaced); fewer than 2 points are too few, more than 50 too many.
    void apply_point_count();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill_grid();
    void show_fields();
    // The fields' numbers into `taken`; the first field without one is
    // reported and focused.
    bool transfer_fields(ReferencePointsPipeValues& taken);
    // The grid's texts into `taken`, for the rows the grid has; text that
    // is no number reads as 0.
    void take_grid(ReferencePointsPipeValues& taken) const;

    ReferencePointsPipeValues values_;
    ReferencePointsPipeBuilder& builder_;
    int opened_count_ = 0;
    QTableWidget* grid_ = nullptr;
    QLineEdit* thickness_ = nullptr;
    QLineEdit* diameter_ = nullptr;
    QLineEdit* count_ = nullptr;
    QPushButton* apply_ = nullptr;
    std::array<QRadioButton*, 3> measures_{};
    bool position_restored_ = false;
};

// Opens the dialog modally over parent for the Options' unit system, with
// the pipes library's builder. True when OK built a pipe.
bool open_reference_points_pipe_dialog(QWidget* parent);

}  // namespace pipe_dialogs
