// KERNEL: memory blocks, resources, profile files, strings in code page 932,
// procedure instances and exports, the tick count.
#pragma once

#include "win16/types.h"

// ---------------------------------------------------------------------------
// KERNEL
// ---------------------------------------------------------------------------

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);  // 0 on success, the handle on failure
DWORD GlobalSize(HGLOBAL block);

HLOCAL LocalAlloc(UINT flags, UINT bytes);
void* LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);
HLOCAL LocalFree(HLOCAL block);  // 0 on success, the handle on failure

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
BOOL FreeResource(HGLOBAL resource);
int16_t LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int16_t bufferMax);

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int16_t defaultValue, LPCSTR file);
int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                int16_t bufferSize, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Strings in the system character set (code page 932): double-byte
// characters are compared and case-mapped as wholes; their trail bytes are
// never case-mapped.
int16_t lstrcmpi(LPCSTR a, LPCSTR b);
int16_t lstrcmp(LPCSTR a, LPCSTR b);
int16_t lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR destination, LPCSTR source);
LPSTR AnsiUpper(LPSTR text);
BOOL IsDBCSLeadByte(BYTE value);
// %u %d %s %x %c and %%; the 16-bit platform's arguments are promoted to int.
int16_t wsprintf(LPSTR buffer, LPCSTR format, ...);

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedureInstance);
// Finds an exported procedure of the program (its module definition's
// EXPORTS) by name; null for anything else, and for a null module.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
HMODULE GetModuleHandle(LPCSTR name);

DWORD GetTickCount();
