#pragma once

#include "platform/kernel/bb/bulletin_board.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/bb/outcome.h"

#include <string>
#include <type_traits>
#include <vector>

// The API block: runs kernel code in its own transaction and error frame,
// turns a kernel error (or any other exception: a standard one, one of the
// geometry engine's) into a failed outcome and rolls the transaction back,
// commits on success.
//
//     outcome api_do_something(ENTITY* e)
//     {
//         API_BEGIN
//             e->set_value(3);           // may call sys_error
//         API_END
//         return result;
//     }
//
// Warnings raised inside (sys_warning) are added to the outcome. An
// interrupt leaves an inner block as a kernel error again, so that it
// reaches the outermost caller.
class api_block {
public:
    api_block();
    ~api_block();
    api_block(const api_block&) = delete;
    api_block& operator=(const api_block&) = delete;

    outcome caught(const acis_exception& e);
    outcome caught(const std::exception& e);
    // For an exception of any other type, called from a catch (...): names
    // it as well as it can (the engine's failures by their message).
    outcome caught_current();
    // Closes the transaction with the result; raises an interrupt again
    // when an outer transaction is still open.
    void end(outcome& result);

private:
    bool ended_ = false;
    std::vector<std::string> warnings_;
    exception_save saved_mark_;
    bool logging_was_on_;
};

#define API_BEGIN                                                                                                      \
    outcome result;                                                                                                    \
    do {                                                                                                               \
        api_block api_block_state_;                                                                                    \
        try {                                                                                                          \
            ACISExceptionCheck("API");

#define API_END                                                                                                        \
    }                                                                                                                  \
    catch (const acis_exception& api_error_) { result = api_block_state_.caught(api_error_); }                         \
    catch (const std::exception& api_error_) { result = api_block_state_.caught(api_error_); }                         \
    catch (...) { result = api_block_state_.caught_current(); }                                                        \
    api_block_state_.end(result);                                                                                      \
    }                                                                                                                  \
    while (false)                                                                                                      \
        ;

// The same as a function: body may return void or an outcome.
template <class Body>
outcome api_run(Body&& body)
{
    API_BEGIN
    if constexpr (std::is_same_v<std::invoke_result_t<Body>, void>)
        body();
    else
        result = body();
    API_END
    return result;
}
