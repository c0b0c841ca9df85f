#pragma once

#include "platform/kernel/bb/outcome.h"

#include <string>

// Options of the modelling operations.

// The behaviour a caller asks for: a kernel release (major, minor, point).
// Operations whose result differs between releases read it; the engine here
// has one behaviour, so the version is recorded and reported, not emulated.
class AcisVersion {
public:
    AcisVersion() = default;
    AcisVersion(int major, int minor, int point) : major_(major), minor_(minor), point_(point) {}
    int major_version() const { return major_; }
    int minor_version() const { return minor_; }
    int point_version() const { return point_; }

private:
    int major_ = 14;
    int minor_ = 0;
    int point_ = 0;
};

// Options passed to an operation (null: the current behaviour).
class AcisOptions {
public:
    AcisOptions() = default;
    explicit AcisOptions(const AcisVersion& v) : version_(v) {}
    const AcisVersion& get_version() const { return version_; }
    void set_version(const AcisVersion& v) { version_ = v; }

private:
    AcisVersion version_;
};

// Named integer options of the kernel. Every name is accepted and
// remembered; "distributed_history", "fast_distribute" and
// "delete_forward_states" are the ones callers set. Unknown names read 0.
outcome api_set_int_option(const char* name, int value);
int get_int_option(const std::string& name);
// The option's value, or fallback when it was never set.
int get_int_option_or(const std::string& name, int fallback);

// Component start and stop. Each component counts its starts, so nested
// start/stop pairs balance; terminating a component that is not running
// fails.
outcome api_initialize_booleans();
outcome api_terminate_booleans();
outcome api_initialize_local_ops();
outcome api_terminate_local_ops();
outcome api_initialize_sweeping();
outcome api_terminate_sweeping();
outcome api_initialize_warp();
outcome api_terminate_warp();
outcome api_initialize_offsetting();
outcome api_terminate_offsetting();
outcome api_initialize_blending();
outcome api_terminate_blending();
outcome api_initialize_faceter();
outcome api_terminate_faceter();
outcome api_initialize_interactive_hidden_line();
outcome api_terminate_interactive_hidden_line();
bool is_hidden_line_initialized();
