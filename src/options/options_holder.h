#pragma once
// The one options holder of the run: it owns the options sheet with its four
// groups (General, Compensation, Unfolder, Designer), loads and saves them,
// and is the road by which every subsystem reaches an option. It also offers
// the number texts every dialog uses for lengths and angles.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "options/options_compensation.h"
#include "options/options_designer.h"
#include "options/options_general.h"
#include "options/options_unfolder.h"
#include "platform/services/neighbour_slot.h"

// Shows the sheet; the user interface installs one through NeighbourSlot.
// Without it the sheet cannot be shown and ShowOptions says so.
class OptionsSheetPresenter {
public:
    virtual ~OptionsSheetPresenter() = default;
    // Runs the sheet modally on its active page.
    virtual void RunModal(COptionsSheet& /*sheet*/) {}
};

class COptionsSheet {
public:
    explicit COptionsSheet(std::string caption);
    virtual ~COptionsSheet();
    COptionsSheet(const COptionsSheet&) = delete;
    COptionsSheet& operator=(const COptionsSheet&) = delete;

    // Pages in index order 0..3; destroyed in reverse order.
    COptionsGeneral m_General;
    COptionsCompensation m_Compensation;
    COptionsUnfolder m_Unfolder;
    COptionsDesigner m_Designer;
    // While false the sheet neither restores nor stores its position.
    bool m_blnPositionManaged = false;

    const std::string& Caption() const { return caption_; }
    int GetActiveIndex() const { return active_page_; }
    void SetActivePage(int page) { active_page_ = page; }

    // The window's present top-left corner, kept up to date by the window.
    void SetWindowOrigin(int left, int top);
    // Where the sheet should move when shown (window width and height given),
    // or nothing when no usable position is stored.
    std::optional<std::pair<int, int>> RestoreWindowPosition(int width, int height) const;
    void SaveWindowPosition(bool reset);

private:
    std::string caption_;
    int active_page_ = 0;
    int window_left_ = 0;
    int window_top_ = 0;
};

struct RoundedPosition {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class COptionsHolder {
public:
    // Makes the sheet (replacing any earlier one) with the unit system stored
    // in the profile, so that a defaults-only load gives the user's units.
    static void Create();
    // Drops the sheet (the end of the run, and tests).
    static void Destroy();
    static bool HasGeneral() { return sheet_ != nullptr; }

    // False when no sheet exists or no user interface can show it.
    static bool ShowOptions();
    static int SetActivePage(int page);
    static void LoadAll(bool defaults_only);
    // Saves every group and writes the profile file at once.
    static void SaveAll();

    static COptionsSheet* GetSheet() { return sheet_.get(); }
    static COptionsGeneral& GetGeneral() { return sheet_->m_General; }
    static COptionsCompensation& GetCompensation() { return sheet_->m_Compensation; }
    static COptionsUnfolder& GetUnfolder() { return sheet_->m_Unfolder; }
    static COptionsDesigner& GetDesigner() { return sheet_->m_Designer; }

    static std::string FormatValue(double value, bool angle, bool trim);
    static bool ParseDouble(const std::string& text, double& value);
    static bool IsNumberText(std::string& text);
    static bool IsIntegerText(const std::string& text);
    static RoundedPosition RoundPosition(double x, double y, double z);

private:
    static inline std::unique_ptr<COptionsSheet> sheet_;
};

namespace options {

// The application's start-up and exit order for the options.
struct StartUpSteps {
    // The "Units type" question of a first run: 0 inches, 1 millimetres.
    std::function<int()> ask_units_type;
    // Whether a Shift key is held now.
    bool shift_down = false;
    // Creates and loads the materials table (it reads the unit system).
    std::function<void()> load_materials_table;
};
// Start-up loads every group; materials are made through the visual-object
// factory installed before it (the application's display start-up installs
// the visualization manager's, display_options/vm_visual_objects.h).
// Shut-down saves every group.
void start_up_options(const StartUpSteps& steps);
void shut_down_options();

}  // namespace options
