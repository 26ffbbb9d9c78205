// Dialog templates as the resource compiler writes them into the program's
// resources (the 32-bit DLGTEMPLATE layout): pure parsing, no windows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::user {

struct DialogItemTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    uint16_t id = 0;
    std::string className;                // "BUTTON", "EDIT", "STATIC", ... or the name given
    std::string text;                     // code page 932
    std::optional<uint16_t> textOrdinal;  // a resource id in place of a text (icons)
};

struct DialogTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::string menu;                      // empty: none
    std::optional<uint16_t> menuOrdinal;
    std::string className;   // empty: the dialog class
    std::string caption;     // code page 932
    uint16_t pointSize = 0;  // with DS_SETFONT only
    std::string faceName;
    std::vector<DialogItemTemplate> items;  // in template order
};

// Why a template was refused.
enum class TemplateError {
    Truncated,     // a field or text runs past the end
    Extended,      // the extended layout, which this platform does not read
    TooManyItems,  // more items than the platform makes
    UnterminatedText,
};

struct TemplateParse {
    std::optional<DialogTemplate> dialog;
    TemplateError error = TemplateError::Truncated;  // when `dialog` is empty
};

// Every length is checked: a template that breaks the layout anywhere is
// refused whole.
TemplateParse parseDialogTemplate(std::span<const uint8_t> bytes);

}  // namespace platform::user
