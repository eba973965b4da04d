#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Unicode helpers for the texts of records, edits and checks. Texts are UTF-8.
//
// All functions are pure and safe to call from any thread. Ill-formed UTF-8 is never an error:
// each maximal ill-formed subsequence counts, breaks and matches like one U+FFFD REPLACEMENT
// CHARACTER and is never white space; toUtf16 writes U+FFFD in its place, while every function
// that returns UTF-8 (trimming, normalisation, case mapping, prefixes) keeps its bytes unchanged.
// A text longer than INT32_MAX bytes is beyond what the Unicode library addresses and throws
// std::length_error; a failure inside the Unicode library throws std::runtime_error.
namespace pelorin::Text {

// Number of user-perceived characters (extended grapheme clusters, Unicode Standard Annex #29):
// "e" with a combining acute, a flag and a family emoji joined by ZERO WIDTH JOINER are one each.
std::size_t graphemeCount(std::string_view text);

// The first `count` grapheme clusters of `text` (all of it when it has fewer); never ends inside
// a cluster.
std::string graphemePrefix(std::string_view text, std::size_t count);

// The grapheme clusters of `text` in order, as views into it.
std::vector<std::string_view> graphemes(std::string_view text);

// Number of Unicode scalar values (code points other than surrogates).
std::size_t scalarCount(std::string_view text);

// Calls visit(c, begin, end) for each scalar of `text` with its byte range, in order, while
// visit returns true. c is negative for an ill-formed subsequence: each maximal one is a single
// call (its bytes after the first are continuation bytes, which start no scalar). Returns
// whether all were visited.
bool forEachScalar(
    std::string_view text,
    const std::function<bool(std::int32_t c, std::size_t begin, std::size_t end)>& visit);

// The white-space-and-newline set: general category Z (Zs, Zl, Zp), U+0009 to U+000D and U+0085.
// ZERO WIDTH SPACE (U+200B) and the byte order mark (U+FEFF) are format characters, not space.
bool isWhiteSpace(char32_t c);

// True for a letter or a number: general category L (Lu, Ll, Lt, Lm, Lo) or N (Nd, Nl, No).
bool isLetterOrNumber(char32_t c);

// True when the first (last) scalar of `text` is white space; false for an empty text and for an
// ill-formed sequence there.
bool startsWithWhiteSpace(std::string_view text);
bool endsWithWhiteSpace(std::string_view text);

// `text` without leading and trailing white space.
std::string trim(std::string_view text);

// The pieces of `text` between runs of white space, in order; never an empty piece.
std::vector<std::string> split(std::string_view text);

// `text` trimmed, with each inner run of white space replaced by one U+0020 SPACE.
std::string collapse(std::string_view text);

// True when `a` and `b` are canonically equivalent (equal after Normalization Form C), so a
// precomposed letter equals the letter followed by its combining mark. No case folding.
bool canonicallyEqual(std::string_view a, std::string_view b);

// `text` in Normalization Form C.
std::string nfc(std::string_view text);

// Full case mapping of the root locale (no language-specific rules: "I" lowers to "i" and
// "ß" uppers to "SS").
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

// True for general category Cc (control) or Cf (format).
bool isControlOrFormat(char32_t c);
bool containsControlOrFormat(std::string_view text);
// True when `text` holds a character of general category Cc: U+0000 to U+001F and U+007F to
// U+009F (the C0 controls, DELETE and the C1 controls).
bool containsControl(std::string_view text);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

// Conversions between UTF-8 and UTF-16; ill-formed input (including an unpaired surrogate in
// UTF-16) becomes U+FFFD.
std::u16string toUtf16(std::string_view text);
std::string toUtf8(std::u16string_view text);

// Appends one code point to `text` as UTF-8; a surrogate or a value past U+10FFFF is appended
// as U+FFFD.
void appendUtf8(std::string& text, char32_t c);

// The code points of `text` in logical order; ill-formed UTF-8 becomes U+FFFD as in toUtf16.
std::u32string codePoints(std::string_view text);

// Where each code point of codePoints(text) stands when the text is shown as one line: its index
// counted from the left, after the Unicode Bidirectional Algorithm (UAX #9) has reordered
// right-to-left runs (paragraph direction from the first strong character, left to right when
// there is none). A text without right-to-left characters gives 0, 1, 2, ...
std::vector<std::size_t> visualPositions(std::string_view text);

// Whole-text pattern checks (the whole text must match; a trailing line feed never does).
// "#" followed by six hexadecimal digits of either case, such as "#1a2B3c".
bool isHexColor(std::string_view text);
// A letter followed by up to 79 ASCII letters, digits or underscores.
bool isFieldName(std::string_view text);
// A language tag in shape: 2 to 8 letters, then any number of "-" and 1 to 8 letters or digits.
bool isLanguageTag(std::string_view text);

// `one` when `count` is exactly 1, else `other`: the wording of a counted thing in English.
std::string plural(std::int64_t count, std::string_view one, std::string_view other);
// `count` in plain decimal digits, a space and its wording: "1 image", "0 images", "2 images".
std::string counted(std::int64_t count, std::string_view one, std::string_view other);

} // namespace pelorin::Text
