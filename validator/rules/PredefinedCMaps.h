/*
 * Builds two condition texts at compile time, one accepting a CMap by its name alone and one
 * accepting it by name or because it is embedded. Both grow from a single macro holding the list
 * of names, so the two texts cannot drift apart. The macro exists only between its definition and
 * the #undef, and including files see just the two constants.
 */
#pragma once

#include <string_view>

// The conditions the public rule sets state for CMaps: a CMap must be one that ISO 32000
// predefines (ISO 32000-1, Table 118; ISO 32000-2, Table 116, the same names) or be embedded.
// PDF/UA-1 and PDF/UA-2 state them in the same words, so both tables use these texts.
namespace pelorin::validator {

// A macro is used because adjacent string literals join during compilation, which two string_view
// constants cannot do. Macros ignore namespaces, hence the long prefix. Every term compares the
// whole name exactly and is joined by ||, so more || terms can follow without parentheses; an &&
// after it would bind to the last name only. A new name needs its own || on one side, and a space
// where two literals meet.
#define PELORIN_PREDEFINED_CMAP_TEST                                                               \
    "CMapName == \"Identity-H\" || CMapName == \"Identity-V\" || CMapName == \"GB-EUC-H\" || "     \
    "CMapName == \"GB-EUC-V\" || CMapName == \"GBpc-EUC-H\" || CMapName == \"GBpc-EUC-V\" || "     \
    "CMapName == \"GBK-EUC-H\" || CMapName == \"GBK-EUC-V\" || CMapName == \"GBKp-EUC-H\" || "     \
    "CMapName == \"GBKp-EUC-V\" || CMapName == \"GBK2K-H\" || CMapName == \"GBK2K-V\" || "         \
    "CMapName == \"UniGB-UCS2-H\" || CMapName == \"UniGB-UCS2-V\" || "                             \
    "CMapName == \"UniGB-UTF16-H\" || CMapName == \"UniGB-UTF16-V\" || CMapName == \"B5pc-H\""     \
    " || CMapName == \"B5pc-V\" || CMapName == \"HKscs-B5-H\" || CMapName == \"HKscs-B5-V\""       \
    " || CMapName == \"ETen-B5-H\" || CMapName == \"ETen-B5-V\" || "                               \
    "CMapName == \"ETenms-B5-H\" || CMapName == \"ETenms-B5-V\" || CMapName == \"CNS-EUC-H\""      \
    " || CMapName == \"CNS-EUC-V\" || CMapName == \"UniCNS-UCS2-H\" || "                           \
    "CMapName == \"UniCNS-UCS2-V\" || CMapName == \"UniCNS-UTF16-H\" || "                          \
    "CMapName == \"UniCNS-UTF16-V\" || CMapName == \"83pv-RKSJ-H\" || "                            \
    "CMapName == \"90ms-RKSJ-H\" || CMapName == \"90ms-RKSJ-V\" || "                               \
    "CMapName == \"90msp-RKSJ-H\" || CMapName == \"90msp-RKSJ-V\" || "                             \
    "CMapName == \"90pv-RKSJ-H\" || CMapName == \"Add-RKSJ-H\" || CMapName == \"Add-RKSJ-V\""      \
    " || CMapName == \"EUC-H\" || CMapName == \"EUC-V\" || CMapName == \"Ext-RKSJ-H\" || "         \
    "CMapName == \"Ext-RKSJ-V\" || CMapName == \"H\" || CMapName == \"V\" || "                     \
    "CMapName == \"UniJIS-UCS2-H\" || CMapName == \"UniJIS-UCS2-V\" || "                           \
    "CMapName == \"UniJIS-UCS2-HW-H\" || CMapName == \"UniJIS-UCS2-HW-V\" || "                     \
    "CMapName == \"UniJIS-UTF16-H\" || CMapName == \"UniJIS-UTF16-V\" || "                         \
    "CMapName == \"KSC-EUC-H\" || CMapName == \"KSC-EUC-V\" || CMapName == \"KSCms-UHC-H\""        \
    " || CMapName == \"KSCms-UHC-V\" || CMapName == \"KSCms-UHC-HW-H\" || "                        \
    "CMapName == \"KSCms-UHC-HW-V\" || CMapName == \"KSCpc-EUC-H\" || "                            \
    "CMapName == \"UniKS-UCS2-H\" || CMapName == \"UniKS-UCS2-V\" || "                             \
    "CMapName == \"UniKS-UTF16-H\" || CMapName == \"UniKS-UTF16-V\""

// Being inline, the constant is one object across all files that include the header, and its view
// stays valid because string literals live as long as the program.
inline constexpr std::string_view predefinedCMapTest = PELORIN_PREDEFINED_CMAP_TEST;
// The leading space in the second literal separates the last name from the operator. A CMap with
// an unlisted name meets this text when containsEmbeddedFile is true.
inline constexpr std::string_view predefinedOrEmbeddedCMapTest =
    PELORIN_PREDEFINED_CMAP_TEST " || containsEmbeddedFile == true";

#undef PELORIN_PREDEFINED_CMAP_TEST

} // namespace pelorin::validator
