/*
 * Holds the model's process-wide values behind plain accessors. A setter stores what it is given,
 * without checks or locking, and the value lasts until the next set call.
 */
#include "model/framework/model_version.h"

namespace {
int file_model_version = 0;
bool bend_line_display = true;
bool whole_model_io = false;
}  // namespace

int get_current_model_version() { return 159; }

int get_file_model_version() { return file_model_version; }
void set_file_model_version(int version) { file_model_version = version; }

bool get_BendLineDisplayFlag() { return bend_line_display; }
void set_BendLineDisplayFlag(bool on) { bend_line_display = on; }

bool get_whole_model_io() { return whole_model_io; }
void set_whole_model_io(bool on) { whole_model_io = on; }
