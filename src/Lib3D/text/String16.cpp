// The 16-bit text functions. Every writer goes through TextWriter, which keeps the capacity and the terminating 0.
#include "Lib3D/text/String16.h"

#include <cstring>
#include <type_traits>

#include "Lib3D/text/TextHooks.h"

namespace str16 {

namespace {

constexpr int k_Decimal = 10;

// A byte or a unit as an unsigned unit: bytes 128-255 stay 128-255.
template <typename Ch>
unit UnitOf(Ch c) {
    // Going through the unsigned type first stops sign extension: where char is signed, byte 0xE9
    // holds -23 and would widen to 0xFFE9 instead of 0x00E9.
    return static_cast<unit>(static_cast<std::make_unsigned_t<Ch>>(c));
}

// Writes units into a buffer of a given capacity: what does not fit is dropped, and Finish always terminates.
template <typename Ch>
class TextWriter {
public:
    TextWriter(Ch* dst, size_t capacity) : m_dst(dst), m_capacity(capacity) {}
    // Continues a text already in dst. start must be below capacity, since Finish writes its 0 at
    // m_length even when nothing was put; AppendInto checks this first.
    TextWriter(Ch* dst, size_t capacity, size_t start) : m_dst(dst), m_capacity(capacity), m_length(start) {}

    void Put(unit u) {
        // One place stays reserved for the 0, so capacity 4 takes three units. The sum also holds
        // for capacity 0, where capacity - 1 would wrap around.
        if (m_length + 1 < m_capacity)
            m_dst[m_length++] = static_cast<Ch>(u);
        else
            m_full = true;
    }
    bool HasRoomFor(size_t n) const { return m_length + n < m_capacity; }
    // Set by the first dropped unit, not by the last one that fits: a text that fills the buffer
    // exactly leaves it false.
    bool Full() const { return m_full; }
    int Finish() {
        // With capacity 0 nothing is written. The length answered leaves out the 0.
        if (m_capacity > 0) m_dst[m_length] = 0;
        return static_cast<int>(m_length);
    }

private:
    Ch* m_dst = nullptr;
    size_t m_capacity = 0;
    size_t m_length = 0;
    bool m_full = false;
};

// Length of a text, looking no further than limit units.
template <typename Ch>
size_t BoundedLength(const Ch* text, size_t limit) {
    // Answers limit itself when no 0 lies within it, which AppendInto uses to recognise an
    // unterminated buffer. The limit is tested before the unit is read.
    size_t n = 0;
    while (n < limit && text[n] != 0) ++n;
    return n;
}

template <typename Ch>
void PutAll(TextWriter<Ch>& out, const unit* text) {
    if (text == nullptr) return;
    for (; *text != 0 && !out.Full(); ++text) out.Put(*text);
}

template <typename Ch>
void PutInt(TextWriter<Ch>& out, int value) {
    // The magnitude in 64 bits: the most negative int has no positive int32.
    int64_t magnitude = value;
    if (magnitude < 0) {
        out.Put('-');
        magnitude = -magnitude;
    }
    // Digits come out lowest first and are put in reverse: 305 is stored as 5, 0, 3. The array
    // needs room for ten of them, the length of 2147483648; the sign is already written.
    char digits[k_IntTextSize] = {};
    int count = 0;
    // The body runs once even for 0, which gives the text "0".
    do {
        digits[count++] = static_cast<char>('0' + magnitude % k_Decimal);
        magnitude /= k_Decimal;
    } while (magnitude != 0);
    while (count > 0) out.Put(UnitOf(digits[--count]));
}

template <typename Ch>
unit* CopyInto(unit* dst, size_t capacity, const Ch* text) {
    TextWriter<unit> out(dst, capacity);
    if (text != nullptr)
        for (; *text != 0 && !out.Full(); ++text) out.Put(UnitOf(*text));
    // Reached for a null text too, so dst then becomes the empty text instead of keeping its old
    // content.
    out.Finish();
    return dst;
}

template <typename Ch>
unit* AppendInto(unit* dst, size_t capacity, const Ch* text) {
    // Must come before the unterminated case below, where capacity - 1 would wrap around.
    if (capacity == 0) return dst;
    const size_t start = BoundedLength(dst, capacity);
    if (start == capacity) {  // no 0 within the capacity: terminate where it ends
        dst[capacity - 1] = 0;
        return dst;
    }
    // Starts on the old 0, which the first unit overwrites. With "abc" in a capacity of 6, two
    // more units fit.
    TextWriter<unit> out(dst, capacity, start);
    if (text != nullptr)
        for (; *text != 0 && !out.Full(); ++text) out.Put(UnitOf(*text));
    out.Finish();
    return dst;
}

// The shared formatting loop of both format forms; spacedColon adds the space before every ':' of the format.
template <typename Ch>
int Format(unit* dst, size_t capacity, const Ch* format, bool spacedColon, va_list args) {
    TextWriter<unit> out(dst, capacity);
    if (format == nullptr) return out.Finish();
    for (const Ch* p = format; *p != 0 && !out.Full(); ++p) {
        const unit u = UnitOf(*p);
        if (u != '%') {
            // Looks only at the format's own units; a ':' inside a %s argument goes through PutAll
            // and gets no space.
            if (spacedColon && u == ':') out.Put(' ');
            out.Put(u);
            continue;
        }
        const unit kind = UnitOf(p[1]);
        if (kind == 0) break;  // a '%' that ends the format
        // Steps onto the kind, and the loop's own step then passes it. There are no widths or
        // precisions: "%5d" drops the '5', prints a plain "d" and takes no argument.
        ++p;
        if (kind == 'd')
            PutInt(out, va_arg(args, int));
        else if (kind == 's')
            PutAll(out, va_arg(args, const unit*));
        else if (kind == '%')
            out.Put('%');
        // any other unit after '%' writes nothing and takes no argument
    }
    return out.Finish();
}

// A line feed is not in the set, so trim stops at it.
bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int ProfileLanguage() { return text::FormatLanguage(); }

// UTF-8.
constexpr unsigned k_Utf8ContinuationMask = 0xC0;
constexpr unsigned k_Utf8Continuation = 0x80;
constexpr unsigned k_Utf8TwoByteLead = 0xC0;
constexpr unsigned k_Utf8ThreeByteLead = 0xE0;
constexpr unsigned k_Utf8FourByteLead = 0xF0;
constexpr unsigned k_Utf8PayloadBits = 6;
constexpr unsigned k_Utf8PayloadMask = 0x3F;
constexpr unit k_Utf8OneByteLimit = 0x80;
constexpr unit k_Utf8TwoByteLimit = 0x800;

bool IsContinuation(unsigned char b) { return (b & k_Utf8ContinuationMask) == k_Utf8Continuation; }

// Decodes one sequence at p; answers the unit and advances p past the bytes it used.
unit DecodeUtf8(const unsigned char*& p) {
    // The caller must have checked that this byte is not 0, as the step past it is unconditional.
    const unsigned lead = *p++;
    if (lead < k_Utf8OneByteLimit) return static_cast<unit>(lead);
    int following = 0;
    unsigned value = 0;
    if (lead >= k_Utf8TwoByteLead && lead < k_Utf8ThreeByteLead) {
        following = 1;
        value = lead & 0x1F;
    } else if (lead >= k_Utf8ThreeByteLead && lead < k_Utf8FourByteLead) {
        following = 2;
        value = lead & 0x0F;
    } else {
        return k_Replacement;  // a stray continuation byte or a four-byte lead
    }
    // Example: E2 82 AC starts with value 2, becomes 0x82 after the second byte and 0x20AC after
    // the third. The text's closing 0 is no continuation byte, so a sequence cut off by the end
    // never reads beyond it.
    for (int i = 0; i < following; ++i) {
        if (!IsContinuation(*p)) return k_Replacement;  // cut short; the next byte starts afresh
        value = (value << k_Utf8PayloadBits) | (*p++ & k_Utf8PayloadMask);
    }
    return static_cast<unit>(value);
}

}  // namespace

size_t strlen(const unit* text) {
    size_t n = 0;
    if (text == nullptr) return 0;
    while (text[n] != 0) ++n;
    return n;
}

unit* strcpy(unit* dst, size_t capacity, const unit* text) { return CopyInto(dst, capacity, text); }
unit* strcpy(unit* dst, size_t capacity, const char* bytes) { return CopyInto(dst, capacity, bytes); }

char* strcpy(char* dst, size_t capacity, const unit* text) {
    TextWriter<char> out(dst, capacity);
    if (text != nullptr)
        for (; *text != 0 && !out.Full(); ++text) out.Put(static_cast<unit>(*text & 0xFF));
    out.Finish();
    return dst;
}

unit* strcat(unit* dst, size_t capacity, const unit* text) { return AppendInto(dst, capacity, text); }
unit* strcat(unit* dst, size_t capacity, const char* bytes) { return AppendInto(dst, capacity, bytes); }

// Neither text may be null. Units compare as unsigned numbers, and a text that is the start of the
// other is the smaller: "ab" against "abc" gives 0 - 99.
int strcmp(const unit* a, const unit* b) {
    size_t i = 0;
    while (a[i] != 0 && a[i] == b[i]) ++i;
    return static_cast<int>(a[i]) - static_cast<int>(b[i]);
}

int itoa(int value, unit* dst, size_t capacity) {
    TextWriter<unit> out(dst, capacity);
    PutInt(out, value);
    return out.Finish();
}

// The closing 0 is not searched, so ch 0 answers null, unlike the standard function.
const unit* strrchr(const unit* text, unit ch) {
    const unit* last = nullptr;
    for (; *text != 0; ++text)
        if (*text == ch) last = text;
    return last;
}

// The cast to const selects the overload above; without it this function would call itself.
unit* strrchr(unit* text, unit ch) { return const_cast<unit*>(strrchr(static_cast<const unit*>(text), ch)); }

// Answers 0 both for a match at the first unit and for no match.
int FindCharRightIdx(const unit* text, unit ch, bool fullWidth) {
    int last = 0;
    for (int i = 0; text[i] != 0; ++i)
        if (text[i] == ch || (fullWidth && text[i] == k_FullWidthExclamation)) last = i;
    return last;
}

int sprintf(unit* dst, size_t capacity, const unit* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vsprintf(dst, capacity, format, args);
    va_end(args);
    return n;
}

int vsprintf(unit* dst, size_t capacity, const unit* format, va_list args) {
    return Format(dst, capacity, format, false, args);
}

int sprintf(unit* dst, size_t capacity, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vsprintf(dst, capacity, ProfileLanguage(), format, args);
    va_end(args);
    return n;
}

int sprintfInLanguage(unit* dst, size_t capacity, int language, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vsprintf(dst, capacity, language, format, args);
    va_end(args);
    return n;
}

// In k_SpacedColonLanguage, "Lap: %d" with 3 gives "Lap : 3"; in other languages it gives "Lap:
// 3".
int vsprintf(unit* dst, size_t capacity, int language, const char* format, va_list args) {
    return Format(dst, capacity, format, language == k_SpacedColonLanguage, args);
}

char* trim(char* bytes) {
    if (bytes == nullptr) return bytes;
    size_t start = 0;
    while (IsTrimmed(bytes[start])) ++start;
    // If all bytes are blanks, start already stands on the 0 and equals end, so the result is
    // empty. For " ab\t", start is 1 and end drops from 4 to 3.
    size_t end = std::strlen(bytes);
    while (end > start && IsTrimmed(bytes[end - 1])) --end;
    // The ranges may overlap, which memcpy does not allow.
    std::memmove(bytes, bytes + start, end - start);
    bytes[end - start] = 0;
    return bytes;
}

int ConvertUTF8ToUnicode(unit* dst, size_t capacity, const char* bytes) {
    TextWriter<unit> out(dst, capacity);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    while (p != nullptr && *p != 0 && !out.Full()) out.Put(DecodeUtf8(p));
    return out.Finish();
}

// Each unit is encoded by itself, so the two halves of a surrogate pair become three bytes each.
int ConvertUnicodeToUTF8_(char* dst, size_t capacity, const unit* text) {
    TextWriter<char> out(dst, capacity);
    for (; text != nullptr && *text != 0; ++text) {
        const unit u = *text;
        const size_t size = u < k_Utf8OneByteLimit ? 1 : u < k_Utf8TwoByteLimit ? 2 : 3;
        // Ends the text here rather than skipping the unit, so no shorter one after it slips in.
        if (!out.HasRoomFor(size)) break;  // never half a sequence
        if (size == 1) {
            out.Put(u);
        } else if (size == 2) {
            out.Put(static_cast<unit>(k_Utf8TwoByteLead | (u >> k_Utf8PayloadBits)));
            out.Put(static_cast<unit>(k_Utf8Continuation | (u & k_Utf8PayloadMask)));
        } else {
            // Example: 0x20AC gives E2 from its top four bits, then 82 and AC from six bits each.
            out.Put(static_cast<unit>(k_Utf8ThreeByteLead | (u >> (2 * k_Utf8PayloadBits))));
            out.Put(static_cast<unit>(k_Utf8Continuation | ((u >> k_Utf8PayloadBits) & k_Utf8PayloadMask)));
            out.Put(static_cast<unit>(k_Utf8Continuation | (u & k_Utf8PayloadMask)));
        }
    }
    return out.Finish();
}

// Widens byte by byte without decoding UTF-8: C3 A9 becomes two units.
int CharToUnicode(unit* dst, size_t capacity, const char* bytes) {
    strcpy(dst, capacity, bytes);
    // With capacity 0 the copy wrote no 0, so dst must not be measured.
    return capacity == 0 ? 0 : static_cast<int>(strlen(dst));
}

// Widens in place: buffer holds bytes on entry and units on return, and capacity counts units.
int toUnicode(unit* buffer, size_t capacity) {
    if (capacity == 0) return 0;
    // Byte i becomes unit i, which lies on bytes 2i and 2i + 1: at or after i, so working from the end never
    // overwrites a byte that is still to be read.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(buffer);
    // Measured before any write, because the units overwrite the bytes' own 0. A longer text is
    // cut to capacity - 1.
    const size_t length = BoundedLength(bytes, capacity - 1);
    buffer[length] = 0;
    for (size_t i = length; i > 0; --i) buffer[i - 1] = bytes[i - 1];
    return static_cast<int>(length);
}

}  // namespace str16
