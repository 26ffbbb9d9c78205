// Reading a DLGTEMPLATE: a fixed header, three "text or ordinal" fields (menu,
// class, caption), the font when DS_SETFONT is set, then the items, each
// starting on a 4-byte boundary of the template. Texts are UTF-16 and become
// code page 932.
#include "user/dialog_template.h"

#include "core/cp932.h"
#include "core/little_endian.h"

namespace platform::user {

namespace {

constexpr uint32_t kSetFontStyle = 0x00000040;  // DS_SETFONT
constexpr uint16_t kOrdinalMark = 0xFFFF;
constexpr uint16_t kExtendedSignature = 0xFFFF;
constexpr size_t kMaxItems = 255;

using Reader = LittleEndianReader;

int16_t coordinate(Reader& in) {
    return static_cast<int16_t>(in.word());
}

// A NUL-terminated UTF-16 text, in code page 932.
std::string text(Reader& in) {
    return platform::utf16ToCp932(in.utf16z());
}

// A text, or 0xFFFF followed by an ordinal.
std::string textOrOrdinal(Reader& in, std::optional<uint16_t>* ordinal) {
    *ordinal = std::nullopt;
    in.require(2);
    if (in.peekWord() == kOrdinalMark) {
        in.word();
        *ordinal = in.word();
        return {};
    }
    return text(in);
}

// An ordinal outside the list still gets a name, in decimal: 0x0090 becomes "#144".
std::string predefinedClass(uint16_t ordinal) {
    switch (ordinal) {
        case 0x0080:
            return "BUTTON";
        case 0x0081:
            return "EDIT";
        case 0x0082:
            return "STATIC";
        case 0x0083:
            return "LISTBOX";
        case 0x0084:
            return "SCROLLBAR";
        case 0x0085:
            return "COMBOBOX";
        default:
            return "#" + std::to_string(ordinal);
    }
}

DialogItemTemplate readItem(Reader& in) {
    in.alignToDword();
    DialogItemTemplate item;
    item.style = in.dword();
    item.exStyle = in.dword();
    item.x = coordinate(in);
    item.y = coordinate(in);
    item.cx = coordinate(in);
    item.cy = coordinate(in);
    item.id = in.word();
    std::optional<uint16_t> classOrdinal;
    item.className = textOrOrdinal(in, &classOrdinal);
    if (classOrdinal) item.className = predefinedClass(*classOrdinal);
    item.text = textOrOrdinal(in, &item.textOrdinal);
    in.skip(in.word());  // creation data, which no control of this platform takes
    return item;
}

TemplateError errorOf(const Reader& in) {
    return in.fault() == Reader::Fault::Unterminated ? TemplateError::UnterminatedText
                                                     : TemplateError::Truncated;
}

TemplateParse failed(TemplateError error) {
    return {std::nullopt, error};
}

}  // namespace

TemplateParse parseDialogTemplate(std::span<const uint8_t> bytes) {
    Reader in(bytes);
    DialogTemplate dialog;
    dialog.style = in.dword();
    if ((dialog.style & 0xFFFF) == 1 && (dialog.style >> 16) == kExtendedSignature)
        return failed(TemplateError::Extended);
    dialog.exStyle = in.dword();
    const uint16_t count = in.word();
    if (!in.ok()) return failed(errorOf(in));
    if (count > kMaxItems) return failed(TemplateError::TooManyItems);
    dialog.x = coordinate(in);
    dialog.y = coordinate(in);
    dialog.cx = coordinate(in);
    dialog.cy = coordinate(in);
    dialog.menu = textOrOrdinal(in, &dialog.menuOrdinal);
    std::optional<uint16_t> classOrdinal;
    dialog.className = textOrOrdinal(in, &classOrdinal);
    if (classOrdinal) dialog.className = predefinedClass(*classOrdinal);
    std::optional<uint16_t> captionOrdinal;
    dialog.caption = textOrOrdinal(in, &captionOrdinal);
    if (dialog.style & kSetFontStyle) {
        dialog.pointSize = in.word();
        dialog.faceName = text(in);
    }
    for (uint16_t i = 0; i < count && in.ok(); ++i) dialog.items.push_back(readItem(in));
    if (!in.ok()) return failed(errorOf(in));
    return {std::move(dialog), {}};
}

}  // namespace platform::user
