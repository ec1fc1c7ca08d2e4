#pragma once
// The exit codes of the wobblecrash executable, the contract scripts and CI rely on.

namespace app {

// The chosen mode ran to its end (a window closed, a headless run's frames or results reached, content OK).
inline constexpr int kExitOk = 0;
// `validate` found content errors, or could not read the content root.
inline constexpr int kExitContentErrors = 1;
// Refused before or after the run: a bad command line, an unusable profile or store, an unreadable input
// file, a report or state dump that could not be written.
inline constexpr int kExitRefused = 2;

}  // namespace app
