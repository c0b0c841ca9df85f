#pragma once
// The Reference Dimension dialog behind the reference dimension tool's
// dialog seam: each tool gets a modeless dialog of its own, a child of the
// main frame, that calls the tool back through its link.

#include <functional>
#include <memory>

#include "tools/reference_dimension_tool_seams.h"

class QWidget;

namespace dialogs {

class CDialogReferenceDimension;

class ReferenceDimensionDialogOfWindows : public ReferenceDimensionDialogs {
public:
    explicit ReferenceDimensionDialogOfWindows(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}
    std::unique_ptr<ReferenceDimensionDialogPort> make(ReferenceDimensionToolLink& tool) override;

private:
    std::function<QWidget*()> parent_;
};

// The port over one dialog, which it owns.
class ReferenceDimensionDialogPortOfDialog : public ReferenceDimensionDialogPort {
public:
    explicit ReferenceDimensionDialogPortOfDialog(std::unique_ptr<CDialogReferenceDimension> dialog);
    ~ReferenceDimensionDialogPortOfDialog() override;

    CDialogReferenceDimension& widget() { return *dialog_; }

    void show(bool visible) override;
    bool is_visible() const override;
    void set_dimension(dimensions::reference_dimension* dimension) override;
    dimensions::reference_dimension* dimension() const override;
    bool is_new() const override;
    void set_new(bool on, bool run_handler) override;
    bool is_pick_offset() const override;
    void set_pick_offset(bool on) override;
    bool is_pick_plane() const override;
    void set_pick_plane(bool on) override;
    bool is_drive_parameter() const override;
    void set_drive_parameter(bool on) override;
    int type() const override;
    void set_type(int type) override;
    int location_kind() const override;
    double location_offset() const override;
    void set_offset_text(double offset) override;
    int display_config() const override;
    void set_display_config(int value) override;
    void set_selection_prompt(int code) override;
    double wanted_value() const override;
    bool press_new() override;

private:
    std::unique_ptr<CDialogReferenceDimension> dialog_;
};

}  // namespace dialogs
