#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

// Kernel errors. A kernel failure is an acis_exception thrown by sys_error;
// the API block (api_block.h) turns it into a failed outcome and rolls the
// transaction back. Error numbers come from message modules so that every
// number has a text.

using err_mess_type = int;

// The details that travel with an error: its number and a message. The
// message defaults to the text registered for the number.
class error_info {
public:
    explicit error_info(err_mess_type code = 0, std::string detail = {});

    err_mess_type error_number() const { return code_; }
    // The registered text of the number, followed by the detail when given.
    const std::string& error_message() const { return message_; }
    const std::string& detail() const { return detail_; }

private:
    err_mess_type code_;
    std::string detail_;
    std::string message_;
};
using error_info_ptr = std::shared_ptr<const error_info>;

// The exception every kernel failure travels as.
class acis_exception : public std::exception {
public:
    acis_exception(err_mess_type code, error_info_ptr info);
    err_mess_type error_number() const { return code_; }
    const error_info_ptr& info() const { return info_; }
    const char* what() const noexcept override;

private:
    err_mess_type code_;
    error_info_ptr info_;
};

// A numbered block of message texts. message_code(i) is base + i.
class message_module {
public:
    message_module(const char* name, err_mess_type base, std::vector<const char*> texts);
    err_mess_type message_code(int index) const;
    const char* name() const { return name_; }

private:
    const char* name_;
    err_mess_type base_;
};

// The text of an error number ("unknown error" for numbers no module owns).
std::string find_err_mess(err_mess_type code);

// The kernel's own messages.
extern const message_module spaacis_api_errmod;     // base 100
extern const message_module spaacis_kernel_errmod;  // base 200, the KERN_ codes
extern const message_module spaacis_sat_errmod;     // base 300, the SAT_ codes

// Fixed numbers, so that they can be used in constant expressions and by
// static initialisers of other files.
inline constexpr err_mess_type API_FAILED = 100;
inline constexpr err_mess_type KERN_NOT_AVAILABLE = 200;  // a subsystem that is not built yet
inline constexpr err_mess_type KERN_INTERRUPTED = 201;
inline constexpr err_mess_type KERN_BAD_ARGUMENT = 202;
inline constexpr err_mess_type KERN_INTERNAL_ERROR = 203;  // a non-kernel exception in an API block
inline constexpr err_mess_type KERN_NO_TRANSACTION = 204;
inline constexpr err_mess_type SAT_BAD_DATA = 300;  // malformed file text, names the line
inline constexpr err_mess_type SAT_UNSUPPORTED_VERSION = 301;
inline constexpr err_mess_type SAT_CANNOT_WRITE = 302;  // data that cannot be written faithfully
inline constexpr err_mess_type SAT_IO_ERROR = 303;

// Throws the kernel exception for code. Never returns.
[[noreturn]] void sys_error(err_mess_type code, error_info_ptr info = nullptr);
[[noreturn]] void sys_error(err_mess_type code, const std::string& detail);

// Adds a warning to the innermost open API block; it ends up in the block's
// outcome. Outside any block the warning is dropped.
void sys_warning(const std::string& text);

// Error frames. error_begin opens a frame and error_end closes it; the
// error mark of the innermost frame records the last error seen there.
struct error_save {
    bool buffer_init = false;
    err_mess_type error_number = 0;
    error_info_ptr info;
};
int error_begin();
void error_end();
// The mark of the innermost frame (a process-wide mark outside frames).
error_save& get_error_mark();
int error_depth();

// Keeps a copy of the current error mark and puts it back when destroyed.
class exception_save {
public:
    exception_save() = default;
    exception_save(const exception_save&) = delete;
    exception_save& operator=(const exception_save&) = delete;
    ~exception_save();
    void begin();

private:
    bool saved_ = false;
    error_save mark_;
};

// The error information of the last failure, for callers that ask after
// the fact; API blocks clear it on entry.
void set_global_error_info(error_info_ptr info);
error_info_ptr get_global_error_info();

// Journal logging switch. The kernel keeps no journal; the switch is kept so
// that operations can save and restore it as they always have.
bool logging_opt_on();
void set_logging(bool on);

// Interrupts. api_interrupt asks the running operation to stop; long loops
// call check_interrupt, which raises KERN_INTERRUPTED once. acis_interrupted
// answers true from then until the outermost transaction has ended.
void api_interrupt();
void check_interrupt();
bool acis_interrupted();
void clear_interrupt_state();  // used by the outermost transaction end

// Entry check of a protected block: delivers a pending interrupt.
void ACISExceptionCheck(const char* where);
