#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelorin::engine {

// How heavy a font draws, told from the evidence its dictionary carries, and whether it reads as
// bold beside the face of a document's body text.
//
// Many real bold faces say so nowhere a reader of PDF looks first: Computer Modern Bold Extended
// ("CMBX12") has no /FontWeight, no "Bold" in its name and no ForceBold flag. So the weight comes
// from, in this order: the weight the name declares by its family's conventions; the
// descriptor's /FontWeight; its ForceBold flag. A face that declares none is bold when its
// vertical stems (/StemV) are clearly wider than the body face's, as a bold cut's are.
struct FontWeight {
    struct Evidence {
        std::string name;                 // /BaseFont, with or without a subset prefix
        std::optional<double> fontWeight; // the descriptor's /FontWeight
        bool forceBold = false;           // the descriptor's ForceBold flag
        std::optional<double> stemV;      // the descriptor's /StemV
    };

    // The weight class (100 to 900) a font's name declares, or none:
    //   - words of the style, in any case: "Bold", "Bd" 700; "Semibold", "Demibold", "Demi" 600;
    //     "Extrabold", "Heavy" 800; "Black", "Ultra" 900; URW's "Medi" 700 (its bold cut) but
    //     "Medium" 500; "Regular", "Regu", "Roman", "Book", "Normal" 400; "Light" 300;
    //   - TeX's Computer Modern and EC/cm-super names by their series: "cmbx10", "cmb10",
    //     "cmssbx10", "cmbxti10", "cmmib10", "SFBX1200", "SFSX1000" 700, and the other series
    //     of those families ("cmr10", "cmtt10", "SFRM1000") 400;
    //   - the Berry names of the URW fonts by their weight letter: "ptmb8r" 700, "pagd8r" 600,
    //     "ptmr8r" 400.
    static std::optional<int> ofName(std::string_view name);

    // The weight class the evidence declares: by name, else /FontWeight, else 700 for ForceBold.
    static std::optional<int> declared(const Evidence& face);

    // A face reads as bold beside the body face when it declares a weight of 600 or more and at
    // least 200 above the body's (400 when the body declares none), or, declaring none, when its
    // stems are at least 1.4 times as wide as the body face's.
    static bool bold(const Evidence& face, const Evidence& body);
};

} // namespace pelorin::engine
