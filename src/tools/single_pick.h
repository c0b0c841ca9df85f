#pragma once
// The pick under the cursor: which program display object (widget) and which
// edge, face or special body of the model a view position picks, filtered by
// type codes and by a tool's inclusion and exclusion lists, and the
// highlight of the result.

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "display/entity_display_interface.h"
#include "model/neighbours/tool_manager_interface.h"
#include "tools/tool.h"

class ENTITY;

// Type-code bits with a fixed meaning in the pick.
inline constexpr unsigned pick_edge_preferred = 0x0001;
inline constexpr unsigned pick_bend_edge_preferred = 0x0800;
inline constexpr unsigned pick_widgets = 0x2000;
inline constexpr int code_plain_edge = 1;
inline constexpr int code_plain_face = 4096;

// One entity under the pick square, as the view's hit list gives it.
struct PickHit {
    ENTITY* entity = nullptr;
    bool is_edge = false;  // else a face
    double depth = 0.0;
    int code = 0;  // the entity's type code; 0 none
    ENTITY* body = nullptr;
    int body_code = 0;
};

// A widget's answer to the hit test: whether it accepts the position, how
// far from the cursor it lies, whether the cursor lies over the text it drew
// (EntityDisplayObject::HitTestText), and the display object itself (its
// clicks, drags and tips go there).
struct WidgetHit {
    bool hit = false;
    double distance = 0.0;
    InterfacePtr<EntityDisplayObject> object{};
    bool over_text = false;
};

struct PickLists {
    std::set<const ENTITY*> exclusion;  // bodies whose hits are ignored
    std::set<const ENTITY*> inclusion;  // when not empty, only these entities count
};

struct PickChoice {
    ENTITY* entity = nullptr;  // the edge, face or special body chosen
    ENTITY* nearest_edge = nullptr;
    ENTITY* nearest_face = nullptr;
};

bool is_special_body_code(int code);

// Chooses among the hits (steps: nearest edge and face, special bodies,
// edge or face preference by filter bits, then the type-code filter).
PickChoice choose_pick(std::span<const PickHit> hits, unsigned filter, const PickLists& lists);

// The widget picked: the last one in scene order that accepts the position
// in its hit test and lies closer than the aperture; where there is none,
// the last one whose drawn text lies under the cursor.
std::optional<std::size_t> choose_widget(std::span<const WidgetHit> widgets, int aperture);

// The pixel square a pick looks at: aperture wide, centred on the cursor.
struct PickSquare {
    int left = 0;
    int top = 0;
    int size = 0;
};
PickSquare pick_square(int x, int y, int aperture);

// What a view gives one pick.
struct PickInput {
    std::vector<PickHit> hits;
    std::vector<WidgetHit> widgets;  // in scene order
};

// The window a pick looks into: what lies under a position, and which kind
// of window it is (2 flat pattern, 3 model, 5 bend simulator). The window
// with the focus hands itself to the pick.
class PickView {
public:
    virtual ~PickView() = default;
    virtual int display_type() { return 3; }
    virtual PickInput pick_input(ToolPoint) { return {}; }
};

// The pick result in force and its highlight. A pick first finds a
// candidate; Pick and the own mouse events then make it the current result.
// In selection mode a press holds what it found as the selection, so that
// moving the cursor afterwards does not lose it.
class vm_qvl_single_pick {
public:
    // How highlights reach the display; without one nothing is drawn.
    struct Highlighter {
        virtual ~Highlighter() = default;
        virtual void highlight_entity(ENTITY* entity, bool on) = 0;
        virtual void highlight_widget(std::size_t widget, bool on) = 0;
    };
    void set_Highlighter(Highlighter* highlighter) { highlighter_ = highlighter; }

    // Picks in what the view gave, makes the result current and highlights it.
    bool Pick(const PickInput& input, unsigned filter, int aperture);
    // The same at a position of the pick view; false without a pick view.
    bool Pick(ToolPoint position, unsigned filter, int aperture);
    // Picks at a position of the pick view with the last filter and aperture
    // without changing the current result or the highlight; each answers
    // what it found (null none).
    ENTITY* PickEntityAt(ToolPoint position);
    EntityDisplayObject* PickWidgetAt(ToolPoint position);
    ENTITY* PickEdgeAt(ToolPoint position);
    ENTITY* PickFaceAt(ToolPoint position);

    // The selection in selection mode, else the last pick's candidate.
    ENTITY* get_PickedEntity() const { return selection_mode_ ? current_.entity : candidate_.entity; }
    std::optional<std::size_t> get_PickedWidget() const
    {
        return selection_mode_ ? current_.widget : candidate_.widget;
    }
    // The display object of the picked widget; null without one or when the
    // view gave the widget without its object.
    EntityDisplayObject* get_PickedDisplayObject() const
    {
        return selection_mode_ ? current_.object.get() : candidate_.object.get();
    }
    ENTITY* get_NearestEdge() const { return choice_.nearest_edge; }
    ENTITY* get_NearestFace() const { return choice_.nearest_face; }
    ENTITY* get_HighlightedEntity() const { return highlighted_entity_; }
    // The kind of window of the last pick at a position (2, 3 or 5).
    int get_DisplayType() const { return display_type_; }

    // The window the position picks look into; null none.
    void set_PickView(PickView* view) { pick_view_ = view; }
    PickView* get_PickView() const { return pick_view_; }
    // The manager whose picked entity a reset clears, and whose punch tool
    // forgets its face then; null none.
    void set_ToolManager(IQVLToolManager* manager) { manager_ = manager; }
    IQVLToolManager* get_ToolManager() const { return manager_; }

    void set_HighlightOn(bool on) { highlight_on_ = on; }
    bool get_HighlightOn() const { return highlight_on_; }
    // Switching the mode drops the held selection and resets the pick.
    void set_SelectionMode(bool on);
    bool get_SelectionMode() const { return selection_mode_; }
    bool selection_held() const { return selection_held_; }
    // The own mouse events also pick while the left button is held.
    void set_PickWhileButtonDown(bool on) { pick_while_button_down_ = on; }
    // "Locking Selection": a flag the tools may read; the pick keeps it only.
    bool get_Locking() const { return locking_; }
    void set_Locking(bool on) { locking_ = on; }
    PickLists& lists() { return lists_; }
    // Clears the result and takes every highlight off; the manager's picked
    // entity and its punch tool's face go too.
    void Reset();
    // Forgets the widgets without taking their highlight off (their display
    // objects are gone or redrawn anyway).
    void ForgetWidgets();

    // Mouse events a view hands the pick directly: kind 0 move, 1 press,
    // 2 release, 3 double click; left tells whether the left button is held.
    void ProcessMouseEvent(int kind, ToolPoint position, bool left);

private:
    struct Result {
        ENTITY* entity = nullptr;
        std::optional<std::size_t> widget;
        InterfacePtr<EntityDisplayObject> object;
    };
    // Finds the candidate; true when something was found.
    bool find(const PickInput& input);
    bool find_at(ToolPoint position);
    void take_candidate() { current_ = candidate_; }
    void update_highlight();

    Highlighter* highlighter_ = nullptr;
    PickView* pick_view_ = nullptr;
    IQVLToolManager* manager_ = nullptr;
    PickLists lists_;
    PickChoice choice_;
    unsigned filter_ = 0;
    int aperture_ = 0;
    int display_type_ = 3;
    Result candidate_;
    Result current_;
    ENTITY* highlighted_entity_ = nullptr;
    std::optional<std::size_t> highlighted_widget_;
    InterfacePtr<EntityDisplayObject> highlighted_object_;
    bool highlight_on_ = true;
    bool locking_ = false;
    bool selection_mode_ = false;
    bool selection_held_ = false;
    bool pick_while_button_down_ = false;
    // The last own mouse event: 1 moved, 2 pressed, 3 released, 4 double click.
    int mouse_state_ = 0;
};
