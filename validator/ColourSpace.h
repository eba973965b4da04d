#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <string>

namespace pelorin::validator {

// Colour space objects as content streams, images and resources give them (ISO 32000-1, 8.6):
// a family name, or an array whose first item names the family.
namespace ColourSpace {

// The family of a colour space: "DeviceRGB", "ICCBased", "Indexed", ...; the abbreviations
// of inline images (ISO 32000-1, 8.9.7) are expanded. Empty when the object is no colour space.
std::string family(QPDFObjectHandle space);

// The space the colours of a special colour space are painted through: the base of Indexed,
// the underlying space of Pattern, the alternate of Separation and DeviceN. Null when none.
QPDFObjectHandle underlying(QPDFObjectHandle space);

// The ICC profile stream of an ICCBased colour space; null for other spaces.
QPDFObjectHandle iccProfile(QPDFObjectHandle space);

// The colour space of a transparency group's blending space as the PDF/A colour rules weigh
// it: the colour space of an ICC-based space's profile ("RGB ", "CMYK", "GRAY", "null" when the
// profile cannot be read), else the family.
std::string blendingKind(QPDFObjectHandle space);

} // namespace ColourSpace

} // namespace pelorin::validator
