/*
 * Holds the kernel's error texts and the per-thread state of error handling: a stack of error
 * frames, a stack of warning sinks, the last error information and the interrupt flags. Message
 * modules register their texts by base number, and error_info looks them up when it builds a
 * message. A failure goes through sys_error, which notes it in the innermost frame's mark and then
 * throws. Frames and sinks are stacks, so each opening call must be paired with its closing one in
 * reverse order.
 */
#include "platform/kernel/bb/kernel_errors.h"

#include <map>

namespace {

// Holds plain pointers, so the texts must live as long as the registry; string literals do.
struct module_texts {
    const char* name;
    std::vector<const char*> texts;
};

// Base number -> module. Function-local so that modules defined in other
// files may register from their static initialisers.
std::map<err_mess_type, module_texts>& module_registry()
{
    static std::map<err_mess_type, module_texts> registry;
    return registry;
}

struct error_state {
    std::vector<error_save> frames;
    error_save outside_mark;
    error_info_ptr global_info;
    bool logging = false;
    bool interrupt_requested = false;
    bool interrupted = false;
    std::vector<std::vector<std::string>*> warning_sinks;
};

error_state& error_frames_state()
{
    thread_local error_state s;
    return s;
}

}  // namespace

const message_module spaacis_api_errmod("API", API_FAILED, {"API failed"});
// The position in the list picks the text, so the order must follow the KERN_ constants: 202 is
// base 200 plus 2, "bad argument".
const message_module spaacis_kernel_errmod("KERNEL", KERN_NOT_AVAILABLE,
                                           {"not available", "operation interrupted", "bad argument", "internal error",
                                            "no transaction is open"});
const message_module spaacis_sat_errmod("SAT", SAT_BAD_DATA,
                                        {"malformed SAT data", "unsupported save version", "cannot write SAT data",
                                         "file input/output failed"});

message_module::message_module(const char* name, err_mess_type base, std::vector<const char*> texts)
    : name_(name), base_(base)
{
    // A second module with the same base replaces the first one's texts.
    module_registry()[base] = module_texts{name, std::move(texts)};
}

err_mess_type message_module::message_code(int index) const { return base_ + index; }

std::string find_err_mess(err_mess_type code)
{
    const auto& registry = module_registry();
    auto it = registry.upper_bound(code);
    // The owner is the module with the largest base not above the code. With bases 100, 200 and
    // 300, code 302 gives index 2 of the last. Code 150 falls to base 100 with index 50, past its
    // single text, and is reported as unknown, as is a code below the lowest base.
    if (it != registry.begin()) {
        --it;
        const auto index = static_cast<std::size_t>(code - it->first);
        if (index < it->second.texts.size())
            return it->second.texts[index];
    }
    return "unknown error " + std::to_string(code);
}

error_info::error_info(err_mess_type code, std::string detail)
    : code_(code), detail_(std::move(detail)), message_(find_err_mess(code))
{
    if (!detail_.empty())
        message_ += ": " + detail_;
}

// A null info is replaced by one built from the code, so what() can rely on info_ being set.
acis_exception::acis_exception(err_mess_type code, error_info_ptr info)
    : code_(code), info_(info ? std::move(info) : std::make_shared<error_info>(code))
{}

const char* acis_exception::what() const noexcept { return info_->error_message().c_str(); }

void sys_error(err_mess_type code, error_info_ptr info)
{
    if (!info)
        info = std::make_shared<error_info>(code);
    // The mark is written before the throw, while the frame in which the error arose is still the
    // innermost.
    error_save& mark = get_error_mark();
    mark.error_number = code;
    mark.info = info;
    if (code == KERN_INTERRUPTED)
        error_frames_state().interrupted = true;
    throw acis_exception(code, std::move(info));
}

void sys_error(err_mess_type code, const std::string& detail)
{
    sys_error(code, std::make_shared<error_info>(code, detail));
}

void sys_warning(const std::string& text)
{
    // Only the innermost sink gets the text; an enclosing block does not see it directly.
    auto& sinks = error_frames_state().warning_sinks;
    if (!sinks.empty())
        sinks.back()->push_back(text);
}

// The sink is borrowed, not owned, and must outlive its place on the stack. Popping needs a sink
// to be there.
void push_warning_sink(std::vector<std::string>* sink) { error_frames_state().warning_sinks.push_back(sink); }
void pop_warning_sink() { error_frames_state().warning_sinks.pop_back(); }

int error_begin()
{
    error_frames_state().frames.emplace_back();
    return static_cast<int>(error_frames_state().frames.size());
}

void error_end()
{
    if (!error_frames_state().frames.empty())
        error_frames_state().frames.pop_back();
}

error_save& get_error_mark()
{
    auto& s = error_frames_state();
    // The reference may dangle once a frame is opened or closed, so it should be fetched again
    // rather than kept. Outside frames each thread has its own mark.
    return s.frames.empty() ? s.outside_mark : s.frames.back();
}

int error_depth() { return static_cast<int>(error_frames_state().frames.size()); }

void exception_save::begin()
{
    mark_ = get_error_mark();
    saved_ = true;
}

exception_save::~exception_save()
{
    // The copy goes into whichever frame is innermost now, so frames opened since begin() must be
    // closed first for it to reach the mark it came from.
    if (saved_)
        get_error_mark() = mark_;
}

void set_global_error_info(error_info_ptr info) { error_frames_state().global_info = std::move(info); }
error_info_ptr get_global_error_info() { return error_frames_state().global_info; }

bool logging_opt_on() { return error_frames_state().logging; }
void set_logging(bool on) { error_frames_state().logging = on; }

void api_interrupt() { error_frames_state().interrupt_requested = true; }

void check_interrupt()
{
    if (error_frames_state().interrupt_requested) {
        // The request is cleared before the throw so that it is delivered once; sys_error sets the
        // interrupted flag, which stays up until clear_interrupt_state.
        error_frames_state().interrupt_requested = false;
        sys_error(KERN_INTERRUPTED);
    }
}

bool acis_interrupted() { return error_frames_state().interrupted; }

void clear_interrupt_state() { error_frames_state().interrupted = false; }

void ACISExceptionCheck(const char* /*where*/) { check_interrupt(); }
