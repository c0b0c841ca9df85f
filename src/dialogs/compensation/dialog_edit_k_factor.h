#pragma once
// Edit K-Factor: a K-factor table file shown as a grid, one column per bend
// angle and one row per inner radius over thickness, each cell the K-factor
// in percent. OK writes the edited values back into the same file, and only
// when the file's table was read: a table that could not be read is never
// written over, so the file the user could not open stays as it was.

#include <QDialog>

#include <map>
#include <string>
#include <utility>

#include "compensation/compensation_table.h"

class QLabel;
class QTableWidget;

namespace dialogs {

class CDialogEditKFactor : public QDialog {
public:
    explicit CDialogEditKFactor(QWidget* parent = nullptr);

    void SetFileName(const std::string& name);
    const std::string& FileName() const { return file_name_; }

    // Reads the table and fills the grid; runs once, at the first show.
    void OnInitDialog();
    // Whether the file's table was read and the grid shows it.
    bool TableRead() const { return table_read_; }
    bool Modified() const { return modified_; }
    QTableWidget& Grid() { return *grid_; }

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillGrid();
    void OnCellChanged(int row, int column);
    // The grid's K-factors back into the table; false when a cell holds no
    // number (the dialog stays open).
    bool ReadCells();

    std::string file_name_;
    compensation::CompensationTable table_;
    bool table_read_ = false;
    bool initialised_ = false;
    bool modified_ = false;
    bool filling_ = false;  // set while the program writes cells, so they are not taken as edits
    std::map<std::pair<int, int>, QString> accepted_texts_;
    QLabel* file_label_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

}  // namespace dialogs
