#pragma once
// The formed body of one punch tool at one sheet thickness, built once and
// copied by every punch feature that uses it. Plain kinds have one cache at
// thickness 0 without a body: it only links a feature to its tool.
//
// The cache owns its body and deletes it with itself. A build that gave no
// body is not final: the tool builds again at the next request, so a
// transient failure does not leave the punch without its form for the
// tool's whole life.

class BODY;

namespace punch {

class punch_tool;

class punch_cache {
public:
    punch_cache(punch_tool* tool, BODY* body, double thickness);
    ~punch_cache();
    punch_cache(const punch_cache&) = delete;
    punch_cache& operator=(const punch_cache&) = delete;

    punch_tool* get_Tool() const { return tool_; }
    double get_Thickness() const { return thickness_; }
    bool has_Body() const { return body_ != nullptr; }
    // True when the thickness equals this cache's within the kernel's
    // absolute tolerance.
    bool is_Thickness(double thickness) const;
    // A copy of the body that the caller owns; null without a body or when
    // the copy failed. The cache's own body is never handed out or moved.
    BODY* copy_Body() const;

    bool get_PopDown() const { return pop_down_; }
    void set_PopDown(bool pop_down) { pop_down_ = pop_down; }

    // Takes a newly built body in place of a missing one (the rebuild).
    void adopt_Body(BODY* body);

private:
    punch_tool* tool_;
    BODY* body_;
    double thickness_;
    bool pop_down_ = true;
};

}  // namespace punch
