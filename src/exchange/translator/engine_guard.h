#pragma once

#include <functional>
#include <optional>
#include <string>

// OpenCASCADE's readers and algorithms can fault on a bad access when a
// damaged file leads them astray. A program that hands them input it did
// not make sets up the engine's signal handling once, at start, and runs
// every call into the engine through the guard: a fault then becomes the
// engine's exception and a refusal, never a death by signal.
void guard_engine_signals();

// Runs work; answers the text of the engine failure (a thrown
// Standard_Failure or a signal turned into one) that stopped it, or nothing
// when it ran through. Whatever the work held when it was stopped by a
// signal is not released: the caller ends its job after a failure.
std::optional<std::string> run_with_engine_guard(const std::function<void()>& work);
