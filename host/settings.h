// The program's texts, copied from its string table into fixed buffers, and
// the one setting of the saver itself: the password-protection flag.
#pragma once

#include "platform.h"

// Code page 932 texts, NUL-terminated; sizes in bytes.
extern char saverSection[40];     // "Screen Saver.DUZIRIZ" once loaded
extern char productTitle[40];     // "HOLMVRATIK", never changed
extern char protectKey[22];       // "PWProtected"
extern char iniFileName[14];      // "control.ini"
extern char passwordSection[22];  // section of the stored password
extern char passwordKey[16];      // key of the stored password
extern char mismatchText[256];
extern char changeCaption[30];
extern char oldWrongText[256];
extern char helpMemoryText[256];
extern char helpFileName[14];

// The in-memory copy of "PWProtected": 0 = protection off.
extern WORD protectFlag;

// String ids of the table.
constexpr UINT IDS_PROTECT_KEY = 1000;
constexpr UINT IDS_INI_FILE = 1001;
constexpr UINT IDS_PASSWORD_SECTION = 1002;
constexpr UINT IDS_PASSWORD_KEY = 1003;
constexpr UINT IDS_MISMATCH = 1004;
constexpr UINT IDS_CHANGE_CAPTION = 1005;
constexpr UINT IDS_OLD_WRONG = 1006;
constexpr UINT IDS_SAVER_SECTION = 1007;
constexpr UINT IDS_HELP_MEMORY = 1008;
constexpr UINT IDS_HELP_FILE = 1009;

void LoadSaverTexts();
void LoadProtectFlag();
void WriteProfileUInt(LPCSTR section, LPCSTR key, WORD value);
