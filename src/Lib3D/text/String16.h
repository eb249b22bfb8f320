// The game's own 16-bit text functions. Every displayed text is an array of 16-bit units ended by 0 (the fonts
// draw them); 8-bit texts are byte strings ended by 0. They live in str16 so they never meet the C library's
// functions of the same names. Whatever writes into a buffer takes its capacity in units (bytes for an 8-bit
// destination), stops at capacity − 1 and always writes the terminating 0; a capacity of 0 writes nothing.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace str16 {

using unit = unsigned short;

constexpr size_t k_IntTextSize = 12;  // "-2147483648" and its 0
constexpr unit k_FullWidthExclamation = 0xFF01;
constexpr unit k_Replacement = 0xFFFD;  // stands for a malformed UTF-8 sequence

// Units before the 0.
size_t strlen(const unit* text);

// Copies with truncation; each returns dst.
unit* strcpy(unit* dst, size_t capacity, const unit* text);
unit* strcpy(unit* dst, size_t capacity, const char* bytes);  // widens each byte (0-255) to a unit
char* strcpy(char* dst, size_t capacity, const unit* text);   // keeps the low byte of each unit (no caller)

// Appends at the end of dst, within the same capacity (which counts what dst already holds).
unit* strcat(unit* dst, size_t capacity, const unit* text);
unit* strcat(unit* dst, size_t capacity, const char* bytes);

// 0 when equal, else a[i] − b[i] of the first differing units as unsigned values (no caller).
int strcmp(const unit* a, const unit* b);

// The decimal form of value ('-' first when negative, "0" for zero); returns the units written before the 0.
int itoa(int value, unit* dst, size_t capacity);

// The last unit equal to ch, or null.
const unit* strrchr(const unit* text, unit ch);
unit* strrchr(unit* text, unit ch);

// Index of the last unit equal to ch (or, with fullWidth, equal to the full-width '!'); 0 when there is none.
int FindCharRightIdx(const unit* text, unit ch, bool fullWidth);

// Formatting: the format is copied unit by unit; "%d" writes the next int, "%s" copies the next argument, a
// 16-bit text (null writes nothing), "%%" writes '%'; '%' before any other unit writes nothing and takes no
// argument, and a '%' that ends the format ends the text. Returns the units written before the 0.
int sprintf(unit* dst, size_t capacity, const unit* format, ...);
int vsprintf(unit* dst, size_t capacity, const unit* format, va_list args);

// The 8-bit-format form widens each byte of the format; in language 1 every ':' of the format (not of a "%s"
// argument) comes out as " :". The short form takes the profile's language.
constexpr int k_SpacedColonLanguage = 1;
int sprintf(unit* dst, size_t capacity, const char* format, ...);
int sprintfInLanguage(unit* dst, size_t capacity, int language, const char* format, ...);
int vsprintf(unit* dst, size_t capacity, int language, const char* format, va_list args);

// Removes leading and trailing tabs, spaces and '\r' from an 8-bit text in place.
char* trim(char* bytes);

// UTF-8 (sequences of one to three bytes) to units and back; both return the units or bytes written before the
// 0. A malformed or four-byte sequence becomes k_Replacement; a sequence that would not fit is not begun (no
// caller).
int ConvertUTF8ToUnicode(unit* dst, size_t capacity, const char* bytes);
int ConvertUnicodeToUTF8_(char* dst, size_t capacity, const unit* text);

// Widens an 8-bit text into dst; returns its length.
int CharToUnicode(unit* dst, size_t capacity, const char* bytes);
// Widens an 8-bit text held in the first bytes of buffer (capacity units) in place, from its end backwards, so no
// byte is overwritten before it is read; a text longer than capacity − 1 is cut there. Returns the units written
// before the 0 (no caller).
int toUnicode(unit* buffer, size_t capacity);

}  // namespace str16
