#pragma once

// Process-wide values of the model.
//
// The file model version decides which fields the system's records hold:
// each restore reads a field only when the version is at least the one that
// added it. It starts at 0 and keeps its last value between files. Opening a
// model (api_open_model, model/root/model_file.h) sets it from the file;
// code that reads records any other way sets it first.

// The version every save writes.
int get_current_model_version();

int get_file_model_version();
void set_file_model_version(int version);

// True at program start; see the bend-line edge update.
bool get_BendLineDisplayFlag();
void set_BendLineDisplayFlag(bool on);

// Set while a whole model is read or written (document open, pipe undo):
// classes with links to other model entities then let copies follow links
// through the copy list instead of keeping the source's links
// (model_links.h).
bool get_whole_model_io();
void set_whole_model_io(bool on);
