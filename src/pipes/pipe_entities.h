#pragma once

// The entities a pipe builder wraps its bodies in. A pipe holds either one
// thickened body of its own or a chain of segments, each holding one body;
// it remembers the thickness and the thicken side its bodies were made
// with, which the unfold reads instead of searching for an opposite face.
// Pipes are top-level entities of a document, beside the model root; a body
// finds its pipe (or segment) through its entitymap.
//
// Records after entity_qvl's:
//   pipe:         body, thicken side, thickness, flag (0 or 1; any non-zero
//                 value reads as true). The segment chain is not written.
//   pipe_segment: owner, next segment, previous segment, body.
//   pipe_manager: first pipe, last pipe.
// The pipe's chain ends are rebuilt from the segments' own links after a
// read or a deep copy (each head and tail tells its owner), so a reopened
// or copied pipe walks, erases and lists all its segments.

#include "model/framework/entity_qvl.h"
#include "model/framework/model_links.h"

class BODY;

namespace pipes {

class pipe_segment;

// Thicken side codes a pipe stores: along the sheet normal, against it,
// half to each side.
namespace thicken_sides {
constexpr int along_normal = 1;
constexpr int against_normal = 2;
constexpr int both_sides = 3;
}  // namespace thicken_sides

// The chain ends of a pipe: a deep copy scans the segments with the pipe,
// but the copy's ends start empty and neither a copy nor a read fixes them;
// the segments' own fix-up sets them.
struct pipe_chain_end_rule {
    static void scan(ENTITY_LIST& list, const ENTITY* target) { list.add(const_cast<ENTITY*>(target)); }
    template <class T>
    static T* copy(const ENTITY_LIST& /*list*/, T* /*source*/)
    {
        return nullptr;
    }
    template <class T>
    static T* fix(ENTITY* const /*array*/[], T* current)
    {
        return current;
    }
};

class pipe : public entity_qvl {
    KERNEL_ENTITY_DECL(pipe, entity_qvl)
public:
    pipe() = default;

    bool is_deepcopyable() const override { return true; }

    BODY* get_Body() const { return body_; }
    int get_ThickenSide() const { return thicken_side_; }
    double get_Thickness() const { return thickness_; }
    bool get_Flag() const { return flag_; }
    pipe_segment* get_FirstSegment() const { return first_; }
    pipe_segment* get_LastSegment() const { return last_; }

    // Plain stores: no check, no display refresh.
    void set_Body(BODY* body) { set_field(body_, body); }
    void set_ThickenSide(int side) { set_field(thicken_side_, side); }
    void set_Thickness(double thickness) { set_field(thickness_, thickness); }
    void set_Flag(bool on) { set_field(flag_, on); }

    // The segment goes to the tail of the chain and names this pipe as its
    // owner; a null segment is ignored.
    void append_segment(pipe_segment* segment);
    // Unlinks the segment from the chain; its owner stays.
    void remove_segment(pipe_segment* segment);
    // remove_segment, then the segment's erase.
    void erase_segment(pipe_segment* segment);

    // The pipe's own body, or else the body of each segment in chain order
    // that carries an entitymap.
    ENTITY_LIST get_Bodies() const;
    // The model material on the bodies (through the document seam).
    void refresh_display();

    // With add, the own body (or every segment's) goes to the active
    // document; always true.
    bool on_created(int add) override;
    // Deletes the own body, or erases the segments from the tail to the
    // head, then loses the pipe.
    void erase() override;

    // A read or copied segment at the head or tail of this pipe's chain.
    // Raises SAT_BAD_DATA when the chain already has another head or tail.
    void take_restored_chain_end(pipe_segment* segment);

private:
    BODY* body_ = nullptr;
    int thicken_side_ = thicken_sides::along_normal;
    double thickness_ = 0.0;
    bool flag_ = false;
    pipe_segment* first_ = nullptr;
    pipe_segment* last_ = nullptr;

    static auto own_links()
    {
        return link_table<pipe>(kernel_link(&pipe::body_, nullptr),
                                make_link<pipe_chain_end_rule>(&pipe::first_, nullptr),
                                make_link<pipe_chain_end_rule>(&pipe::last_, nullptr));
    }
    static auto own_fields()
    {
        return model_record<pipe>(record_link(&pipe::body_), record_int(&pipe::thicken_side_),
                                  record_real(&pipe::thickness_), record_flag(&pipe::flag_));
    }
    friend class pipe_segment;
};

class pipe_segment : public entity_qvl {
    KERNEL_ENTITY_DECL(pipe_segment, entity_qvl)
public:
    // With an owner the segment joins the tail of its chain at once.
    explicit pipe_segment(pipe* owner = nullptr, BODY* body = nullptr);

    bool is_deepcopyable() const override { return true; }

    pipe* get_Owner() const { return owner_; }
    pipe_segment* get_NextSegment() const { return next_; }
    pipe_segment* get_PreviousSegment() const { return previous_; }
    BODY* get_Body() const { return body_; }

    void refresh_display();
    bool on_created(int add) override;
    // Deletes the body, leaves the owner's chain, then loses the segment.
    void erase() override;

private:
    pipe* owner_ = nullptr;
    pipe_segment* next_ = nullptr;
    pipe_segment* previous_ = nullptr;
    BODY* body_ = nullptr;

    // After the links are fixed: a head or tail tells its owner.
    void fix_fields(ENTITY** array);

    static auto own_links()
    {
        using S = pipe_segment;
        return link_table<S>(kernel_link(&S::owner_, nullptr), kernel_link(&S::next_, nullptr),
                             kernel_link(&S::previous_, nullptr), kernel_link(&S::body_, nullptr));
    }
    static auto own_fields()
    {
        using S = pipe_segment;
        return model_record<S>(record_link(&S::owner_), record_link(&S::next_), record_link(&S::previous_),
                               record_link(&S::body_));
    }
    friend class pipe;
};

// A list of pipes that files may hold; nothing in the system fills one.
class pipe_manager : public entity_qvl {
    KERNEL_ENTITY_DECL(pipe_manager, entity_qvl)
public:
    pipe_manager() = default;

    bool is_deepcopyable() const override { return true; }

    pipe* get_FirstPipe() const { return first_; }
    pipe* get_LastPipe() const { return last_; }

    // The list operations keep the list as it is, as the format fixes it.
    virtual void append_item(ENTITY* /*item*/) {}
    virtual void remove_item(ENTITY* /*item*/) {}
    virtual void insert_item(ENTITY* /*item*/, ENTITY* /*follow*/) {}
    // remove_item, then the pipe's erase (or detach).
    virtual void delete_item(ENTITY* item);
    virtual void detach_item(ENTITY* item);

    // Each passes pipes on to the list operation and ignores anything else.
    void remove_member(ENTITY* member) override;
    void insert_member(ENTITY* member, ENTITY* follow) override;
    void append_member(ENTITY* member) override;

private:
    pipe* first_ = nullptr;
    pipe* last_ = nullptr;

    static auto own_links()
    {
        return link_table<pipe_manager>(kernel_link(&pipe_manager::first_, "get_FirstPipe"),
                                        kernel_link(&pipe_manager::last_, "get_LastPipe"));
    }
    static auto own_fields()
    {
        return model_record<pipe_manager>(record_link(&pipe_manager::first_), record_link(&pipe_manager::last_));
    }
};

bool is_pipe(const ENTITY* e);
bool is_pipe_segment(const ENTITY* e);
bool is_pipe_manager(const ENTITY* e);

// The pipe a body belongs to through its entitymap (a segment's owner for a
// segment's body); none for other bodies.
pipe* pipe_of_body(const ENTITY* body);

// Makes sure the pipe classes are registered for restore and their read
// check runs with every model read.
void register_pipe_classes();

}  // namespace pipes
