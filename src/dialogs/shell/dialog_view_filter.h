#pragma once
// Chooses which parts of its document a view shows, and whether it shows the
// imported 3D model and the pipe 3D model. Each view owns one, made once as a
// hidden modeless window and shown on demand; every change of a check
// applies at once. Items are tied to their parts, so parts of the same name
// keep their own checks.

#include <QDialog>

class ENTITY_LIST;
class QListWidget;
class QListWidgetItem;
class smpart;
class smpart_manager;

namespace dialogs {

// What the dialog needs of the view it filters.
class ViewFilterView {
public:
    virtual ~ViewFilterView() = default;
    // The parts the view shows; the dialog edits it.
    virtual ENTITY_LIST& ViewedParts() = 0;
    // The model root of the view's document (null without one).
    virtual smpart_manager* ModelRoot() = 0;
    virtual bool GetShowImportedModel() const = 0;
    virtual void SetShowImportedModel(bool show) = 0;
    virtual bool GetShowPipeModel() const = 0;
    virtual void SetShowPipeModel(bool show) = 0;
    virtual bool HasPipeBodies() const = 0;
    // Redraws the view with what it now shows.
    virtual void UpdateDisplayedObjects() = 0;
};

class CDialogViewFilter : public QDialog {
public:
    explicit CDialogViewFilter(QWidget* parent = nullptr);

    void SetView(ViewFilterView* view) { view_ = view; }
    // Offers the pipe item when the document has pipe bodies; loads the list.
    void Refresh();

    // Select All: highlights every item; the checks stay.
    void OnSelectAll();
    // Close: keeps the position and hides the dialog.
    void accept() override;

    QListWidget& List() { return *list_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadControls();
    void StoreControls();
    void OnItemChanged();

    ViewFilterView* view_ = nullptr;
    QListWidget* list_ = nullptr;
    bool pipe_offered_ = false;
    bool loading_ = false;
    bool position_restored_ = false;
};

}  // namespace dialogs
