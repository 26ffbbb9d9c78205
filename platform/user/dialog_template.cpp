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

// Thrown from any depth of the reading and caught in parseDialogTemplate, so the readers in
// between need no error results.
struct Failure {
    TemplateError error;
};

// A cursor over bytes it does not own. at_ never passes the end, because each advance is checked
// first; need() relies on that when it subtracts.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint16_t word() {
        need(2);
        const uint16_t value = readWord(bytes_, at_);
        at_ += 2;
        return value;
    }
    uint32_t dword() {
        // Read in its own statement because the operands of | have no fixed evaluation order, and
        // the low word comes first.
        const uint32_t low = word();
        return low | (static_cast<uint32_t>(word()) << 16);
    }
    int16_t coordinate() { return static_cast<int16_t>(word()); }

    // A NUL-terminated UTF-16 text, in code page 932.
    std::string text() {
        std::u16string utf16;
        for (;;) {
            // Tested ahead of word(), whose own check would report Truncated instead of
            // UnterminatedText.
            if (at_ + 2 > bytes_.size()) throw Failure{TemplateError::UnterminatedText};
            const char16_t unit = static_cast<char16_t>(word());
            if (unit == 0) break;
            utf16.push_back(unit);
        }
        return platform::utf16ToCp932(utf16);
    }

    // A text, or 0xFFFF followed by an ordinal.
    std::string textOrOrdinal(std::optional<uint16_t>* ordinal) {
        // peekWord() does no checking itself.
        need(2);
        if (peekWord() == kOrdinalMark) {
            word();
            *ordinal = word();
            // The text stays empty; callers tell an ordinal from an empty text by whether
            // `ordinal` was set.
            return {};
        }
        *ordinal = std::nullopt;
        return text();
    }

    void skip(size_t count) {
        need(count);
        at_ += count;
    }
    // At offset 18 this skips (4 - 2) % 4 = 2 bytes; the outer % 4 makes it 0 rather than 4 when
    // already aligned.
    void alignToDword() { skip((4 - at_ % 4) % 4); }
    uint16_t peekWord() const { return readWord(bytes_, at_); }
    bool atEnd() const { return at_ >= bytes_.size(); }

private:
    void need(size_t count) const {
        // Compares with what is left instead of adding to at_, so a large count cannot overflow
        // the sum.
        if (count > bytes_.size() - at_) throw Failure{TemplateError::Truncated};
    }

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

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
    // Aligning before an item rather than after it means the last one needs no padding behind it.
    in.alignToDword();
    DialogItemTemplate item;
    item.style = in.dword();
    item.exStyle = in.dword();
    item.x = in.coordinate();
    item.y = in.coordinate();
    item.cx = in.coordinate();
    item.cy = in.coordinate();
    item.id = in.word();
    std::optional<uint16_t> classOrdinal;
    item.className = in.textOrOrdinal(&classOrdinal);
    if (classOrdinal) item.className = predefinedClass(*classOrdinal);
    item.text = in.textOrOrdinal(&item.textOrdinal);
    in.skip(in.word());  // creation data, which no control of this platform takes
    return item;
}

DialogTemplate readDialog(Reader& in) {
    DialogTemplate dialog;
    dialog.style = in.dword();
    // The extended layout opens with the words 1 and 0xFFFF, which dword() joins as 0xFFFF0001.
    // This has to come before the other fields, as they are laid out differently there.
    if ((dialog.style & 0xFFFF) == 1 && (dialog.style >> 16) == kExtendedSignature)
        throw Failure{TemplateError::Extended};
    dialog.exStyle = in.dword();
    const uint16_t count = in.word();
    // Refused before any item is read; 255 items still pass.
    if (count > kMaxItems) throw Failure{TemplateError::TooManyItems};
    dialog.x = in.coordinate();
    dialog.y = in.coordinate();
    dialog.cx = in.coordinate();
    dialog.cy = in.coordinate();
    dialog.menu = in.textOrOrdinal(&dialog.menuOrdinal);
    std::optional<uint16_t> classOrdinal;
    dialog.className = in.textOrOrdinal(&classOrdinal);
    if (classOrdinal) dialog.className = predefinedClass(*classOrdinal);
    // Needed only to step over the field: a caption given as an ordinal ends up empty.
    std::optional<uint16_t> captionOrdinal;
    dialog.caption = in.textOrOrdinal(&captionOrdinal);
    // Without the flag these fields are absent from the data, and reading them would eat into the
    // first item.
    if (dialog.style & kSetFontStyle) {
        dialog.pointSize = in.word();
        dialog.faceName = in.text();
    }
    for (uint16_t i = 0; i < count; ++i) dialog.items.push_back(readItem(in));
    return dialog;
}

}  // namespace

// A failure discards the half-built dialog along with readDialog's frame. On success `error` still
// holds its zero value, Truncated, so callers must test `dialog`, not `error`.
TemplateParse parseDialogTemplate(std::span<const uint8_t> bytes) {
    Reader in(bytes);
    try {
        return {readDialog(in), {}};
    } catch (const Failure& failure) {
        return {std::nullopt, failure.error};
    }
}

}  // namespace platform::user
