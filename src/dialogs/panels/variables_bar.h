#pragma once
// The base of the docked parameter panels: a creation step that runs the
// panel's own initialisation once its controls exist, a hook for keys
// released in its edit fields, the one spin step of a real, an integer and a
// snap-stepped field, and the letting go of its entity when the history is
// reset (undo, redo, erase) or its document closes.
//
// A panel belongs to the part it shows: each panel names the entity it
// shows (shown_entity), and the main frame reads the part and the model of
// it here, so that a closing document takes its panels' entities with it,
// an Apply is recorded in the panel's own document whichever window is
// active, and a panel reloads only after its own part changed.

#include <QWidget>

class ENTITY;
class QLineEdit;
class smpart;
class smpart_manager;

namespace dialogs {

class CVariablesBar : public QWidget {
public:
    explicit CVariablesBar(QWidget* parent = nullptr);
    ~CVariablesBar() override;

    // Runs OnInitBar once; a panel whose initialisation fails counts as not
    // created (false).
    bool Create();
    bool created() const { return created_; }

    // A key was released in one of the panel's edit fields; Windows key
    // codes (13 Return). The base does nothing.
    virtual void OnEditKeyUp(int key);
    // Called once by Create; the base loads the controls from the members.
    virtual bool OnInitBar();
    // Members to controls (save false) or controls to members (save true);
    // false when a control holds a value the panel refuses. The base has no
    // members.
    virtual bool UpdateData(bool save);
    // The model is about to change under the panel (the history's reset) or
    // the document holding its entity closes: the panel lets go of the
    // entity it shows. The base holds none.
    virtual void release_entity() {}
    // The model entity the panel shows and changes at Apply (a feature, a
    // sketch, a part, a measured edge); none while it shows none. The base
    // shows none.
    virtual ENTITY* shown_entity() const { return nullptr; }
    // The entity whose handles and dimensions the panel put on show, which
    // go with the panel when it goes; the shown entity unless the panel
    // says otherwise (the Part Manager: its selected item's).
    virtual ENTITY* drawn_entity() const { return shown_entity(); }
    // The part the shown entity belongs to (the part itself, a feature's
    // part); none while the panel shows nothing or an entity of no part.
    smpart* shown_part() const;
    // The model root holding that part; none without one.
    smpart_manager* shown_model() const;
    // The model changed under the panel (a regeneration: an edit, an undo
    // or redo, an open, a change taken back): the panel shows its entity as
    // it stands now, and values typed but not applied go. The base shows no
    // entity.
    virtual void reload_from_model() {}

    // One spin step on a field: the value is the field's text minus step,
    // kept when inside [minimum, maximum] (a bound met within the kernel's
    // tolerance counts as inside), written back formatted; an angle of 360
    // becomes 0. With store the member takes it and the controls are
    // exchanged both ways. An empty field changes nothing.
    void SpinDoubleEdit(double& member, QLineEdit& edit, double step, bool store, bool angle, double minimum,
                        double maximum);
    void SpinIntEdit(int& member, QLineEdit& edit, int step, bool store, int minimum, int maximum);
    // The step is the delta itself for an angle, else the Designer's sketch
    // snap carrying the delta's sign.
    void SpinSnapEdit(double& member, QLineEdit& edit, int delta, bool store, bool angle, double minimum,
                      double maximum);

private:
    bool created_ = false;
};

// The value a spin step gives, or none when the step leaves the field as it
// is (an empty or out-of-range result).
struct SpinStep {
    bool taken = false;
    double value = 0.0;
};
SpinStep spin_double(const std::string& text, double step, bool angle, double minimum, double maximum);
SpinStep spin_int(const std::string& text, int step, int minimum, int maximum);
// The snap field's step for a spin delta.
double snap_step(int delta, bool angle, double sketch_snap);

}  // namespace dialogs
