// The platform the saver is written against: the 16-bit windowing system's
// KERNEL, USER, GDI and IME operations, as far as the saver uses them.
// This is the only header the saver's code includes besides the standard
// library. Widths follow the 16-bit platform: WPARAM, UINT and int-like
// arguments are 16 bits wide, results and DWORDs 32 bits. LPARAM is as wide as
// a host pointer so that it can carry addresses; its low 32 bits carry what
// the 16-bit platform carried.
#pragma once

#include "win16/constants.h"
#include "win16/dialog.h"
#include "win16/drawing.h"
#include "win16/exports.h"
#include "win16/gdi.h"
#include "win16/kernel.h"
#include "win16/text.h"
#include "win16/types.h"
#include "win16/user.h"

// ---------------------------------------------------------------------------
// The program's entry, called once by the start-up code. Defined by the
// program; its result is the process exit code.
// ---------------------------------------------------------------------------

int16_t SaverWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine,
                     int16_t nCmdShow);
