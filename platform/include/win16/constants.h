// The platform's numeric constants: messages, styles, virtual keys, system
// metrics, memory flags, resource types, stock objects and GDI codes.
#pragma once

#include "win16/types.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
// Makes GetMessage return zero, which ends a message loop. It belongs to the queue and is not
// dispatched to a window procedure.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
// Comes before WM_CREATE despite its higher number; likewise WM_NCDESTROY follows WM_DESTROY, so
// state that is freed there is still usable during WM_DESTROY.
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
// The non-client mouse messages lie 0x0160 below their client counterparts: 0x00A1 + 0x0160 =
// 0x0201, WM_LBUTTONDOWN. Their wParam holds a hit-test code, not the MK_ bits.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
// wParam is a character code here, but a virtual key in WM_KEYDOWN and WM_KEYUP.
constexpr UINT WM_CHAR = 0x0102;
// The three system-key messages are the plain ones plus 4, for example 0x0102 + 4 = 0x0106 for
// WM_SYSCHAR.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
// Takes the place of the second WM_LBUTTONDOWN, and is sent to windows whose class has CS_DBLCLKS.
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Start of the numbers each window class defines for itself, so a message from here on has a
// meaning only together with its receiver: DM_GETDEFID, BM_GETCHECK, EM_GETSEL and STM_SETICON are
// all 0x0400.
constexpr UINT WM_USER = 0x0400;

// Activation states of WM_ACTIVATE.
constexpr WPARAM WA_INACTIVE = 0;
// Both activating states are nonzero, so a test against WA_INACTIVE covers a click as well.
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// System commands.
constexpr WPARAM SC_SIZE = 0xF000;
// The low four bits of WM_SYSCOMMAND's wParam are used by the system, so mask them off before
// comparing: 0xF012 & 0xFFF0 = 0xF010, SC_MOVE.
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_TASKLIST = 0xF130;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_HOTKEY = 0xF150;

// Mouse-key state bits in wParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
// Single bits that are combined and must be tested with &: the left button held with Shift gives
// 0x0001 | 0x0004 = 0x0005.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Virtual keys.
constexpr WPARAM VK_CANCEL = 0x03;
// Backspace, Tab, Return, Escape and Space share their values with the ASCII characters, but other
// keys do not: VK_DELETE, 0x2E, is the code of a full stop in WM_CHAR. The two kinds of code must
// not be mixed.
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_CLEAR = 0x0C;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_CAPITAL = 0x14;
// The keys of the Japanese keyboard: カタカナ/ひらがな, 半角/全角, 変換, 無変換.
constexpr WPARAM VK_KANA = 0x15;
constexpr WPARAM VK_KANJI = 0x19;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_CONVERT = 0x1C;
constexpr WPARAM VK_NONCONVERT = 0x1D;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_SELECT = 0x29;
constexpr WPARAM VK_EXECUTE = 0x2B;
constexpr WPARAM VK_SNAPSHOT = 0x2C;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_HELP = 0x2F;
constexpr WPARAM VK_LWIN = 0x5B;
constexpr WPARAM VK_RWIN = 0x5C;
constexpr WPARAM VK_APPS = 0x5D;
constexpr WPARAM VK_SLEEP = 0x5F;
constexpr WPARAM VK_NUMPAD0 = 0x60;  // ... VK_NUMPAD9 = 0x69
constexpr WPARAM VK_MULTIPLY = 0x6A;
constexpr WPARAM VK_ADD = 0x6B;
constexpr WPARAM VK_SEPARATOR = 0x6C;
constexpr WPARAM VK_SUBTRACT = 0x6D;
constexpr WPARAM VK_DECIMAL = 0x6E;
constexpr WPARAM VK_DIVIDE = 0x6F;
// Function keys are consecutive, so Fn is VK_F1 + n - 1: F10 is 0x70 + 9 = 0x79 and F24 is 0x70 +
// 23 = 0x87.
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F4 = 0x73;
// Arrives as WM_SYSKEYDOWN even without Alt, so a handler of WM_KEYDOWN alone misses it.
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_F12 = 0x7B;
constexpr WPARAM VK_F13 = 0x7C;
constexpr WPARAM VK_F24 = 0x87;
constexpr WPARAM VK_NUMLOCK = 0x90;
constexpr WPARAM VK_SCROLL = 0x91;
// The browser, volume, media and launch keys fill 0xA6 to 0xB7 without a gap, so one range test
// finds them.
constexpr WPARAM VK_BROWSER_BACK = 0xA6;
constexpr WPARAM VK_BROWSER_FORWARD = 0xA7;
constexpr WPARAM VK_BROWSER_REFRESH = 0xA8;
constexpr WPARAM VK_BROWSER_STOP = 0xA9;
constexpr WPARAM VK_BROWSER_SEARCH = 0xAA;
constexpr WPARAM VK_BROWSER_FAVORITES = 0xAB;
constexpr WPARAM VK_BROWSER_HOME = 0xAC;
constexpr WPARAM VK_VOLUME_MUTE = 0xAD;
constexpr WPARAM VK_VOLUME_DOWN = 0xAE;
constexpr WPARAM VK_VOLUME_UP = 0xAF;
constexpr WPARAM VK_MEDIA_NEXT_TRACK = 0xB0;
constexpr WPARAM VK_MEDIA_PREV_TRACK = 0xB1;
constexpr WPARAM VK_MEDIA_STOP = 0xB2;
constexpr WPARAM VK_MEDIA_PLAY_PAUSE = 0xB3;
constexpr WPARAM VK_LAUNCH_MAIL = 0xB4;
constexpr WPARAM VK_LAUNCH_MEDIA_SELECT = 0xB5;
constexpr WPARAM VK_LAUNCH_APP1 = 0xB6;
constexpr WPARAM VK_LAUNCH_APP2 = 0xB7;
// The punctuation keys, named after what they carry on the US keyboard.
constexpr WPARAM VK_OEM_1 = 0xBA;  // ; :
// The punctuation codes form two runs, 0xBA to 0xC0 and 0xDB to 0xDE, with VK_OEM_102 apart from
// both; a single range test would take in codes that are not punctuation.
constexpr WPARAM VK_OEM_PLUS = 0xBB;
constexpr WPARAM VK_OEM_COMMA = 0xBC;
constexpr WPARAM VK_OEM_MINUS = 0xBD;
constexpr WPARAM VK_OEM_PERIOD = 0xBE;
constexpr WPARAM VK_OEM_2 = 0xBF;    // / ?
constexpr WPARAM VK_OEM_3 = 0xC0;    // ` ~
constexpr WPARAM VK_OEM_4 = 0xDB;    // [ {
constexpr WPARAM VK_OEM_5 = 0xDC;    // \ |
constexpr WPARAM VK_OEM_6 = 0xDD;    // ] }
constexpr WPARAM VK_OEM_7 = 0xDE;    // ' "
constexpr WPARAM VK_OEM_102 = 0xE2;  // the extra key beside the left Shift (ろ on the Japanese one)
// No key has this code: the platform's keyboard tables give it to a key they
// name nothing for, and so does the host's keyboard here.
constexpr WPARAM VK_UNASSIGNED = 0xFF;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The common styles keep to the high word and leave the low word to the window's class. A default
// button with a tab stop is WS_TABSTOP | BS_DEFPUSHBUTTON = 0x00010001.
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
// Equals WS_BORDER | WS_DLGFRAME. Compare the masked style with the whole value, since a nonzero
// result may mean just one of the two.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CHILD = 0x40000000;
// An overlapped window is known by having neither this bit nor WS_CHILD, because WS_OVERLAPPED is
// 0 and cannot be tested for.
constexpr DWORD WS_POPUP = 0x80000000;
// Belongs to the extended style, read through GWL_EXSTYLE. In the ordinary style the same bit lies
// in the class's part, where it is ES_UPPERCASE for an edit control.
constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// WM_NCHITTEST results.
constexpr LRESULT HTTRANSPARENT = -1;  // the mouse goes on to the window beneath
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTBORDER = 18;

// WM_MOUSEACTIVATE results.
constexpr LRESULT MA_ACTIVATE = 1;
// Leaves the window inactive but still lets the mouse message through to it.
constexpr LRESULT MA_NOACTIVATE = 3;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_SAVEBITS = 0x0800;

// GetWindowLong / GetWindowWord indices.
constexpr int16_t GWL_WNDPROC = -4;
// Negative indices reach the system's own fields; those from 0 up address the window's extra
// bytes. The prefix tells the width: GWL_ for GetWindowLong, GWW_ for GetWindowWord.
constexpr int16_t GWW_HINSTANCE = -6;
constexpr int16_t GWW_HWNDPARENT = -8;
constexpr int16_t GWW_ID = -12;
constexpr int16_t GWL_STYLE = -16;
constexpr int16_t GWL_EXSTYLE = -20;

// ShowWindow commands.
constexpr int16_t SW_HIDE = 0;
constexpr int16_t SW_SHOWNORMAL = 1;
constexpr int16_t SW_SHOW = 5;
// Shows the window without activating it, unlike SW_SHOW.
constexpr int16_t SW_SHOWNA = 8;

// PeekMessage flags.
constexpr UINT PM_NOREMOVE = 0x0000;
// PM_NOREMOVE is 0, so this bit alone decides whether the message leaves the queue.
constexpr UINT PM_REMOVE = 0x0001;

// Hooks and the codes of the message-filter hook.
constexpr int16_t WH_MSGFILTER = -1;
constexpr int16_t MSGF_DIALOGBOX = 0;
constexpr int16_t MSGF_MENU = 2;

// GetSystemMetrics indices.
constexpr int16_t SM_CXSCREEN = 0;
constexpr int16_t SM_CYSCREEN = 1;
constexpr int16_t SM_CXICON = 11;
constexpr int16_t SM_CYICON = 12;
constexpr int16_t SM_CXCURSOR = 13;
constexpr int16_t SM_CYCURSOR = 14;
// Width and height of the area around the first click in which the second must fall to count as a
// double click.
constexpr int16_t SM_CXDOUBLECLK = 36;
constexpr int16_t SM_CYDOUBLECLK = 37;
constexpr int16_t SM_PENWINDOWS = 41;

// Memory flags.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
// Equals 0x0042. A moveable block is reached through its handle, which has to be locked to get an
// address.
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_ZEROINIT = 0x0040;

// Resource types (integer resource names).
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
// A group type is its image type plus 11: 1 + 11 = 12 for cursors, 3 + 11 = 14 for icons. The
// group lists the images, and each image is a resource of its own.
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// Stock icons and cursors (LoadIcon / LoadCursor with no instance).
constexpr WORD IDI_APPLICATION = 32512;
constexpr WORD IDI_HAND = 32513;
constexpr WORD IDI_QUESTION = 32514;
constexpr WORD IDI_EXCLAMATION = 32515;
constexpr WORD IDI_ASTERISK = 32516;
// The same number as IDI_APPLICATION; whether LoadIcon or LoadCursor is called decides which is
// meant.
constexpr WORD IDC_ARROW = 32512;

// GDI.
constexpr int16_t WHITE_BRUSH = 0;
// Stock brushes, pens, font and palette share one numbering, so the index alone tells which kind
// of object is wanted.
constexpr int16_t LTGRAY_BRUSH = 1;
constexpr int16_t GRAY_BRUSH = 2;
constexpr int16_t DKGRAY_BRUSH = 3;
constexpr int16_t BLACK_BRUSH = 4;
constexpr int16_t NULL_BRUSH = 5;
constexpr int16_t WHITE_PEN = 6;
constexpr int16_t BLACK_PEN = 7;
constexpr int16_t NULL_PEN = 8;
constexpr int16_t SYSTEM_FONT = 13;
constexpr int16_t DEFAULT_PALETTE = 15;

constexpr int16_t RASTERCAPS = 38;
constexpr int16_t NUMCOLORS = 24;
constexpr int16_t SIZEPALETTE = 104;
constexpr int16_t NUMRESERVED = 106;
constexpr int16_t BITSPIXEL = 12;
// Colour depth is BITSPIXEL times PLANES: a display of 4 planes with 1 bit each has 2^4 = 16
// colours, though BITSPIXEL alone says 1.
constexpr int16_t PLANES = 14;
constexpr int16_t HORZRES = 8;
constexpr int16_t VERTRES = 10;
// A bit in the RASTERCAPS result. SIZEPALETTE and NUMRESERVED are meaningful when it is set.
constexpr int16_t RC_PALETTE = 0x0100;

constexpr UINT SYSPAL_STATIC = 1;
constexpr UINT SYSPAL_NOSTATIC = 2;
// Marks an entry whose colour will be animated, so that other palettes' colours are not matched to
// it.
constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

constexpr UINT DIB_RGB_COLORS = 0;
// The colour table then holds 16-bit indices into the selected palette instead of RGBQUADs: 256
// entries take 512 bytes, not 1024.
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD BI_RGB = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;

// System colours (GetSysColor). A class background of index + 1 paints
// with that system colour.
constexpr int16_t COLOR_SCROLLBAR = 0;
// The added 1 in a class background keeps index 0, COLOR_SCROLLBAR, apart from a null brush:
// COLOR_WINDOW is given as 5 + 1 = 6.
constexpr int16_t COLOR_BACKGROUND = 1;
constexpr int16_t COLOR_ACTIVECAPTION = 2;
constexpr int16_t COLOR_INACTIVECAPTION = 3;
constexpr int16_t COLOR_MENU = 4;
constexpr int16_t COLOR_WINDOW = 5;
constexpr int16_t COLOR_WINDOWFRAME = 6;
constexpr int16_t COLOR_MENUTEXT = 7;
constexpr int16_t COLOR_WINDOWTEXT = 8;
constexpr int16_t COLOR_CAPTIONTEXT = 9;
constexpr int16_t COLOR_ACTIVEBORDER = 10;
constexpr int16_t COLOR_INACTIVEBORDER = 11;
constexpr int16_t COLOR_APPWORKSPACE = 12;
constexpr int16_t COLOR_HIGHLIGHT = 13;
constexpr int16_t COLOR_HIGHLIGHTTEXT = 14;
constexpr int16_t COLOR_BTNFACE = 15;
constexpr int16_t COLOR_BTNSHADOW = 16;
constexpr int16_t COLOR_GRAYTEXT = 17;
constexpr int16_t COLOR_BTNTEXT = 18;
constexpr int16_t COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int16_t COLOR_BTNHIGHLIGHT = 20;

// Scroll bars: WM_VSCROLL and its codes (wParam).
constexpr UINT WM_VSCROLL = 0x0115;
constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_THUMBPOSITION = 4;
// Repeats while the thumb is dragged, whereas SB_THUMBPOSITION reports where it was let go.
constexpr WPARAM SB_THUMBTRACK = 5;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_ENDSCROLL = 8;

// Pen Windows registration kinds.
constexpr WORD RPA_DEFAULT = 1;
