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
// far from the cursor it lies, and the display object itself (its clicks,
// drags and tips go there).
struct WidgetHit {
    bool hit = false;
    double distance = 0.0;
    InterfacePtr<EntityDisplayObject> object{};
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
// in its hit test and lies closer than the aperture.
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

// The pick result in force and its highlight.
class vm_qvl_single_pick {
public:
    // How highlights reach the display; without one nothing is drawn.
    struct Highlighter {
        virtual ~Highlighter() = default;
        virtual void highlight_entity(ENTITY* entity, bool on) = 0;
        virtual void highlight_widget(std::size_t widget, bool on) = 0;
    };
    void set_Highlighter(Highlighter* highlighter) { highlighter_ = highlighter; }

    bool Pick(const PickInput& input, unsigned filter, int aperture);
    ENTITY* get_PickedEntity() const { return current_entity_; }
    std::optional<std::size_t> get_PickedWidget() const { return current_widget_; }
    // The display object of the picked widget; null without one or when the
    // view gave the widget without its object.
    EntityDisplayObject* get_PickedDisplayObject() const { return current_object_.get(); }
    ENTITY* get_NearestEdge() const { return choice_.nearest_edge; }
    ENTITY* get_NearestFace() const { return choice_.nearest_face; }
    ENTITY* get_HighlightedEntity() const { return highlighted_entity_; }

    void set_HighlightOn(bool on) { highlight_on_ = on; }
    // "Locking Selection": a flag the tools may read; the pick keeps it only.
    bool get_Locking() const { return locking_; }
    void set_Locking(bool on) { locking_ = on; }
    PickLists& lists() { return lists_; }
    // Clears the result and takes every highlight off.
    void Reset();

private:
    void update_highlight();

    Highlighter* highlighter_ = nullptr;
    PickLists lists_;
    PickChoice choice_;
    ENTITY* current_entity_ = nullptr;
    std::optional<std::size_t> current_widget_;
    InterfacePtr<EntityDisplayObject> current_object_;
    ENTITY* highlighted_entity_ = nullptr;
    std::optional<std::size_t> highlighted_widget_;
    InterfacePtr<EntityDisplayObject> highlighted_object_;
    bool highlight_on_ = true;
    bool locking_ = false;
};
