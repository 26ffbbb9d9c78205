/*
 * Holds the saver's texts and its protection flag in process-wide buffers that the password
 * dialogs read too. LoadSaverTexts has to run before LoadProtectFlag and WriteProfileUInt, because
 * both rely on iniFileName, which starts out empty.
 */
#include "host/settings.h"

#include "host/entry.h"
#include "host/initial_state.h"

// LoadSaverTexts leaves this one alone, so LoadProtectFlag and VerifyUnlock use whatever section
// name it holds when they are called.
char saverSection[40] = "HOLMVRATIK";
char productTitle[40] = "HOLMVRATIK";
char protectKey[22] = "";
char iniFileName[14] = "";
char passwordSection[22] = "";
char passwordKey[16] = "";
char mismatchText[256] = "";
char changeCaption[30] = "";
char oldWrongText[256] = "";
char helpMemoryText[256] = "";
char helpFileName[14] = "";

WORD protectFlag = 0;

namespace {

const saver_state::Initial initial(saverSection, productTitle, protectKey, iniFileName,
                                   passwordSection, passwordKey, mismatchText, changeCaption,
                                   oldWrongText, helpMemoryText, helpFileName, protectFlag);

}  // namespace

void LoadSaverTexts() {
    // The limits are those the texts were given from the start; each is at
    // most its buffer's size and every text of the table fits whole.
    LoadString(appInstance, IDS_PROTECT_KEY, protectKey, 22);
    LoadString(appInstance, IDS_INI_FILE, iniFileName, 13);
    LoadString(appInstance, IDS_PASSWORD_SECTION, passwordSection, 22);
    LoadString(appInstance, IDS_PASSWORD_KEY, passwordKey, 16);
    LoadString(appInstance, IDS_MISMATCH, mismatchText, 255);
    LoadString(appInstance, IDS_CHANGE_CAPTION, changeCaption, 30);
    LoadString(appInstance, IDS_OLD_WRONG, oldWrongText, 255);
    LoadString(appInstance, IDS_HELP_FILE, helpFileName, 13);
    LoadString(appInstance, IDS_HELP_MEMORY, helpMemoryText, 255);
}

void LoadProtectFlag() {
    // A missing key or file reads as 0, which means protection off.
    protectFlag = GetPrivateProfileInt(saverSection, protectKey, 0, iniFileName);
}

void WriteProfileUInt(LPCSTR section, LPCSTR key, WORD value) {
    char text[40];
    // A WORD prints at most five digits, as in 65535, so no more than six bytes of the buffer are
    // used.
    wsprintf(text, "%u", value);
    WritePrivateProfileString(section, key, text, iniFileName);
}
