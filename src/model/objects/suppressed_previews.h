#pragma once
// Features that show something while suppressed (a pattern shows where its
// copies would be) register how to refresh it here; the regeneration pass,
// which skips suppressed features, refreshes each one instead at the end of
// every pass. Registration happens once, with the feature classes.

class ENTITY;

// Refreshes the entity's preview when it is of the hook's kind; false when
// it is not.
using SuppressedPreviewHook = bool (*)(ENTITY*);

// A hook registered twice is kept once.
void register_suppressed_preview(SuppressedPreviewHook hook);
// Offers the suppressed entity to every hook until one takes it.
void refresh_suppressed_preview(ENTITY* suppressed);
