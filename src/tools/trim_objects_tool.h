#pragma once
// The trim tool (tool 26) and what its Trim objects dialog holds: a click in
// the view picks the pipe to trim (the source), then the pipe that trims it
// (the cutter); Trim cuts the source along the cutter and keeps the piece
// the source was picked on; Undo reads the pipes back from the undo ring.
// The dialog's window only mirrors TrimObjectsChoice, so the picking and
// trimming are the same with or without one.

#include <functional>

#include "tools/tool.h"

class ENTITY;

namespace pipes {
class PipeUndoRing;
}

// Where the pick was made: the view's pick ray through the clicked pixel.
struct TrimPickRay {
    double origin[3] = {0, 0, 0};
    double direction[3] = {0, 0, -1};
};

enum class TrimRole { source, cutter };

// How the dialog's two highlight materials reach the display; without one
// (the default) nothing is highlighted.
class TrimHighlights {
public:
    virtual ~TrimHighlights() = default;
    virtual void show(ENTITY* /*entity*/, TrimRole /*role*/, bool /*on*/) {}
};

// Told when the pick ray of the source meets none of the pieces the cutter
// divides it into (a pick beside the pipe, on its outline): which piece to
// keep is then unknown, and the pipes stay as they were.
inline constexpr const char* trim_missed_text =
    "The pick on the source meets none of its pieces: pick the source on the piece to keep.\nNothing was trimmed.";

// The state of the Trim objects dialog.
struct TrimObjectsChoice {
    bool source_checked = true;   // "Select object to trim (Source)"
    bool cutter_checked = false;  // "Select trimming object (Cutter)"
    bool trim_enabled = false;    // "Trim"
    ENTITY* source = nullptr;
    ENTITY* cutter = nullptr;
    TrimPickRay source_ray;
};

class vm_qvl_trim_tool : public vm_qvl_tool {
public:
    vm_qvl_trim_tool();

    void Activate() override;
    void Deactivate() override;
    bool OnClick(ToolPoint point) override;
    bool AddContextMenuItems(ToolPoint, std::vector<ContextMenuItem>&) override { return true; }

    // A pick handed over by a click: none changes nothing; otherwise it
    // fills the checked role, moves that role's highlight and checks the
    // next step.
    void take_pick(ENTITY* entity, const TrimPickRay& ray);
    // Trim: the two pipes of the picks, the pipes saved to the undo ring,
    // the source cut along the cutter and every piece but the picked one
    // erased with the source. False when nothing was trimmed (no pipes, the
    // undo state not saved, a cutter that does not divide the source, or a
    // pick ray that meets none of the pieces, which is told); a trim refused
    // after the undo save takes that save back.
    bool trim();
    // Undo: the pipes of the newest undo slot back in place.
    bool undo();
    // Close: the dialog reset and the tool switched off.
    void close();

    const TrimObjectsChoice& choice() const { return choice_; }
    void set_highlights(TrimHighlights* highlights) { highlights_ = highlights; }
    // The ring trims save to; the process's ring unless set.
    void set_undo_ring(pipes::PipeUndoRing* ring) { ring_ = ring; }
    // Told whenever the choice changed (the dialog's window refreshes).
    std::function<void()> on_changed;
    // Asked to show or hide the dialog's window.
    std::function<void(bool)> show_dialog;
    // Asked to rebuild the views' drawings after the pipes changed.
    std::function<void()> redraw;
    // Asked to draw the views again after a highlight moved; a rebuild
    // would strip the highlight materials it just put on.
    std::function<void()> repaint;

private:
    TrimObjectsChoice choice_;
    TrimHighlights* highlights_ = nullptr;
    pipes::PipeUndoRing* ring_ = nullptr;

    void reset();
    void changed();
    pipes::PipeUndoRing& ring();
};
