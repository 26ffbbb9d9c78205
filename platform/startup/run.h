// One run of the program, once the command line has been read: the Windows
// directory, the trace, the backend and then the screen it shows, the entry
// function, and the last acts of the run however it ends.
#pragma once

#include <string>

#include "core/config.h"
#include "platform.h"

namespace platform::startup {

using EntryFunction = int16_t (*)(HINSTANCE, HINSTANCE, LPSTR, int16_t);

// The exit status of a run that the backend stopped (its script used up, its
// time limit reached, or nothing left that could wake the program).
constexpr int kStoppedStatus = 3;
// The exit status of a command line, script or environment that does not
// let the run start; one line on standard error says why.
constexpr int kCannotStartStatus = 2;
// The exit status of a run, however it ended, that could not write a
// snapshot or its trace; standard error says which, as it happens.
constexpr int kOutputFailedStatus = 4;

// The clock as the configuration says: virtual from --tick for the headless
// backend, real for sdl. Set before the program's global objects are built,
// since they read the tick count.
void startClock(const Config& config);

// The Windows directory the configuration names, else $TALMIR_WINDIR, else
// $XDG_CONFIG_HOME/talmir, else ~/.config/talmir.
std::string chooseWindowsDirectory(const Config& config);

// Runs `entry` with the argument text (UTF-8) and returns the process's exit
// status: the entry's result, kStoppedStatus, kCannotStartStatus,
// kOutputFailedStatus or kDisplayLostStatus (core/display_lost.h: the
// display went away; one line on standard error says which).
int runProgram(const Config& config, const std::string& argumentText, EntryFunction entry);

}  // namespace platform::startup
