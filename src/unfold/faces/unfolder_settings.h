#pragma once
// The Unfolder options the face code reads at each use: the holder's page
// while the options exist, the built-in defaults otherwise (headless tools
// and tests that make no holder).

class COptionsUnfolder;

const COptionsUnfolder& unfolder_settings();
