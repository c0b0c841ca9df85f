#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

// A context menu being filled by a display object and its owner; the shell
// turns the items into its own menu and hands the chosen id back. It lives
// with the model's framework so that model entities can add their own items.
// An item may open a popup of further items instead of carrying a command.
class context_menu {
public:
    struct item {
        int command = 0;
        std::string text;
        bool checked = false;
        // Set for a popup: the items it opens (its command stays 0).
        std::shared_ptr<context_menu> popup;
    };
    void append(int command, std::string text, bool checked = false)
    {
        items_.push_back({command, std::move(text), checked, nullptr});
    }
    // The popup of that text, appended empty when the menu has none yet, so
    // that two owners adding to one popup fill the same one.
    context_menu& append_popup(const std::string& text)
    {
        for (item& i : items_)
            if (i.popup && i.text == text)
                return *i.popup;
        items_.push_back({0, text, false, std::make_shared<context_menu>()});
        return *items_.back().popup;
    }
    const std::vector<item>& items() const { return items_; }
    // Whether the command stands in the menu or in one of its popups.
    bool contains(int command) const
    {
        for (const item& i : items_)
            if (i.popup ? i.popup->contains(command) : i.command == command)
                return true;
        return false;
    }

private:
    std::vector<item> items_;
};

// Where a context menu was opened, as the commands that place something
// there need it. The ray is the pick ray of the menu's mouse event in the
// coordinates of the event's view (sketch coordinates in the flat-pattern
// view, the model's in the others); to_view maps a model position into the
// two-dimensional coordinates of that view (z = 0). A menu opened without an
// event has neither.
struct context_pick {
    bool has_ray = false;
    SPAposition ray_origin;
    SPAvector ray_direction;
    std::function<bool(const SPAposition& model, SPAposition& in_view)> to_view;
    // The event's own place in that view's coordinates (z = 0); meaningful
    // only with a mapping.
    SPAposition in_view;

    // Where the ray meets the plane through origin with the given normal;
    // false without a ray, for a zero normal or a ray parallel to the plane.
    bool point_on_plane(const SPAposition& origin, const SPAvector& normal, SPAposition& out) const
    {
        if (!has_ray)
            return false;
        const double along = ray_direction % normal;
        if (!std::isfinite(along) || std::fabs(along) < 1e-12)
            return false;
        const double t = ((origin - ray_origin) % normal) / along;
        out = ray_origin + t * ray_direction;
        return std::isfinite(out.x()) && std::isfinite(out.y()) && std::isfinite(out.z());
    }
};
