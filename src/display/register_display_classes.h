#pragma once

// Registers every display object class of the system with the
// visualization manager's class factory, under its class id. The shell calls
// it once at start-up; calling it again changes nothing.
void register_display_object_classes();
