#include "exchange/translator/engine_guard.h"

#include "exchange/translator/occt_text.h"

#include <OSD.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

#include <csignal>
#include <cstdlib>
#include <vector>

namespace {

// A file whose entities refer to themselves can send the engine's readers
// into endless recursion; the fault then comes with the stack used up, and
// the handler must run on a stack of its own to turn it into a failure.
void run_fault_handlers_on_their_own_stack()
{
    static std::vector<char> handler_stack(static_cast<std::size_t>(SIGSTKSZ) * 8);
    stack_t own{};
    own.ss_sp = handler_stack.data();
    own.ss_size = handler_stack.size();
    if (sigaltstack(&own, nullptr) != 0)
        return;
    for (const int signal_number : {SIGSEGV, SIGBUS}) {
        struct sigaction action {};
        if (sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler != SIG_DFL &&
            action.sa_handler != SIG_IGN) {
            action.sa_flags |= SA_ONSTACK;
            sigaction(signal_number, &action, nullptr);
        }
    }
}

}  // namespace

void guard_engine_signals()
{
    static const bool installed = [] {
        // Floating-point traps stay off: the algorithms count on quiet NaNs.
        OSD::SetSignal(OSD_SignalMode_Set, Standard_False);
        run_fault_handlers_on_their_own_stack();
        return true;
    }();
    (void)installed;
}

std::optional<std::string> run_with_engine_guard(const std::function<void()>& work)
{
    try {
        OCC_CATCH_SIGNALS
        work();
    } catch (const Standard_Failure& failure) {
        return failure_text(failure);
    }
    return std::nullopt;
}
