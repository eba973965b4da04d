#pragma once

#include <optional>
#include <string>

namespace pelorin::validator {

// The header facts of an ICC profile (ICC.1, 7.2) that the PDF/A colour rules judge, read with
// Little CMS so that only a profile it can open counts as one.
struct IccProfile {
    std::string deviceClass; // "prtr", "mntr", "scnr", "spac", ...
    std::string colourSpace; // "RGB ", "CMYK", "GRAY", "Lab ", ...
    double version = 0;      // e.g. 4.2

    // The profile in `data`; nothing when Little CMS cannot open it.
    static std::optional<IccProfile> read(const std::string& data);
    // The version as the rule messages write it: "2.1", "4.0".
    std::string versionText() const;

    // The profile identifier of the profile in `data` (ICC.1, 7.2.18): the one of its header,
    // or when that is zero the MD5 digest of its bytes computed as ICC.1 describes; nothing
    // when Little CMS cannot open the profile.
    static std::optional<std::string> identifier(const std::string& data);
};

} // namespace pelorin::validator
