// ISO 14289-1, clause 7.21: fonts used by content shall be embedded, encoded and mapped to
// Unicode so that their text can be read; embedded programs are read with FreeType. Only fonts
// that content shows text with are checked.

#include "validator/EmbeddedFont.h"
#include "validator/rules/FontChecks.h"
#include "validator/rules/FontDictionaryChecks.h"
#include "validator/rules/PredefinedCMaps.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

namespace pelorin::validator {

namespace {

using namespace RuleSupport;
using namespace FontChecks;
using namespace FontDictionaryChecks;

// Checks that fonts used by visible text have their font program in the file, and lists this rule
// together with the other font rules of the clause. Only the embedding test is written out here;
// the functions for character maps, widths, glyphs, encodings and Unicode values come from the two
// font namespaces opened above and are merely referred to by the table. For each font use, the
// test first drops the exempt cases and then asks EmbeddedFont for the program stream, reporting a
// null result as a failure. uaFonts() hands the finished table to the caller.
void fontEmbedded(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // forEachFont supplies both the record of how content uses the font and the font dictionary.
    // The first decides whether the rule applies and where a failure is reported, the second is
    // what gets examined.
    forEachFont(document, [&](const FontUse& use, QPDFObjectHandle font) {
        // Type 3 glyphs are drawn by content streams held in the font dictionary itself, so there
        // is no separate program that could be embedded. Fonts whose use is not visible are exempt
        // as well, which corresponds to the "renderingMode == 3" part of the test text. The return
        // leaves only the lambda, so it skips this one font and the walk goes on with the next.
        if (subtypeOf(font) == "Type3" || !use.visible) {
            return;
        }
        // Asks only whether there is a program stream at all. Whether it contains the glyphs
        // needed, or widths that agree with the dictionary, is the subject of other entries in the
        // table, such as glyphsPresent and widthsConsistent.
        outcome.check(!EmbeddedFont::programStream(font).isNull(), use.context);
    });
}

// Argument order matters most for cidSystemInfo, whose message has six placeholders: font and CMap
// value side by side, for Ordering, then Registry, then Supplement. Two entries name a constant
// instead of a literal as their test text, predefinedOrEmbeddedCMapTest and predefinedCMapTest; as
// the array is constexpr, both must be compile-time constants. The 7.21.6 entries come in pairs,
// one for symbolic and one for non-symbolic TrueType fonts, for the encoding entry as well as for
// the cmap table, so a change to one side usually calls for a look at the other.
constexpr Rule uaFontRules[] = {
    {pdfUA1, "7.21.3.1", 1, "PDType0Font",
     "For any given composite (Type 0) font within a conforming file, the CIDSystemInfo entry in "
     "its CIDFont dictionary and its Encoding dictionary shall have the following relationship: - "
     "If the Encoding key in the Type 0 font dictionary is Identity-H or Identity-V, any values of "
     "Registry, Ordering, and Supplement may be used in the CIDSystemInfo entry of the CIDFont. - "
     "Otherwise, the corresponding Registry and Ordering strings in both CIDSystemInfo "
     "dictionaries shall be identical, and the value of the Supplement key in the CIDSystemInfo "
     "dictionary of the CIDFont shall be less than or equal to the Supplement key in the "
     "CIDSystemInfo dictionary of the CMap",
     "cmapName == \"Identity-H\" || cmapName == \"Identity-V\" || (CIDFontOrdering != null && "
     "CIDFontOrdering == CMapOrdering && CIDFontRegistry != null && CIDFontRegistry == "
     "CMapRegistry && CIDFontSupplement != null && CMapSupplement != null && CIDFontSupplement <= "
     "CMapSupplement)",
     "CIDSystemInfo entries the CIDFont and CMap dictionaries of a Type 0 font are not compatible "
     "(CIDSystemInfo Ordering = %1, CMap Ordering = %2, CIDSystemInfo Registry = %3, CMap Registry "
     "= %4, CIDSystemInfo Supplement = %5, CMap Supplement = %6)",
     cidSystemInfo},
    {pdfUA1, "7.21.3.2", 1, "PDCIDFont",
     "ISO 32000-1:2008, 9.7.4, Table 117 requires that all embedded Type 2 CIDFonts in the CIDFont "
     "dictionary shall contain a CIDToGIDMap entry that shall be a stream mapping from CIDs to "
     "glyph indices or the name Identity, as described in ISO 32000-1:2008, 9.7.4, Table 117",
     "Subtype != \"CIDFontType2\" || CIDToGIDMap != null || containsFontFile == false",
     "A Type 2 CIDFont dictionary has missing or invalid CIDToGIDMap entry", cidToGidMap},
    {pdfUA1, "7.21.3.3", 1, "PDCMap",
     "All CMaps used within a PDF/UA file, except those listed in ISO 32000-1:2008, 9.7.5.2, Table "
     "118, shall be embedded in that file as described in ISO 32000-1:2008, 9.7.5",
     predefinedOrEmbeddedCMapTest, "A non-standard CMap %1 is not embedded", cmapEmbedded},
    {pdfUA1, "7.21.3.3", 2, "CMapFile",
     "For those CMaps that are embedded, the integer value of the WMode entry in the CMap "
     "dictionary shall be identical to the WMode value in the embedded CMap stream",
     "WMode == dictWMode",
     "WMode entry (value %1) in the embedded CMap and in the CMap dictionary (value %2) are not "
     "identical",
     cmapWritingMode},
    {pdfUA1, "7.21.3.3", 3, "PDReferencedCMap",
     "A CMap shall not reference any other CMap except those listed in ISO 32000-1:2008, 9.7.5.2, "
     "Table 118",
     predefinedCMapTest, "A CMap references another non-standard CMap %1", cmapReferences},
    {pdfUA1, "7.21.4.1", 1, "PDFont",
     "The font programs for all fonts used for rendering within a conforming file shall be "
     "embedded within that file, as defined in ISO 32000-1:2008, 9.9",
     "Subtype == \"Type3\" || Subtype == \"Type0\" || renderingMode == 3 || containsFontFile == "
     "true",
     "The font program is not embedded", fontEmbedded},
    {pdfUA1, "7.21.4.1", 2, "Glyph",
     "Embedded fonts shall define all glyphs referenced for rendering within the conforming file. "
     "A font referenced solely in text rendering mode 3 is not rendered and is thus exempt from "
     "the requirements that impact the visual representation of the glyphs of a font. In all "
     "cases for TrueType fonts that are to be rendered, character codes shall be able to be "
     "mapped to glyphs according to ISO 32000-1:2008, 9.6.6.4 without the use of a non-standard "
     "mapping chosen by the conforming processor",
     "renderingMode == 3 || isGlyphPresent == null || isGlyphPresent == true",
     "Not all glyphs referenced for rendering are present in the embedded font program",
     glyphsPresent},
    {pdfUA1, "7.21.4.2", 1, "PDType1Font",
     "If the FontDescriptor dictionary of an embedded Type 1 font contains a CharSet string, then "
     "it shall list the character names of all glyphs present in the font program, regardless of "
     "whether a glyph in the font is referenced or used by the PDF or not",
     "containsFontFile == false || fontName.search(/[A-Z]{6}\\+/) != 0 || CharSet == null || "
     "charSetListsAllGlyphs == true",
     "A CharSet entry in the Descriptor dictionary of a Type1 font incorrectly lists glyphs "
     "present in the font program",
     charSetComplete},
    {pdfUA1, "7.21.4.2", 2, "PDCIDFont",
     "If the FontDescriptor dictionary of an embedded CID font contains a CIDSet stream, then it "
     "shall identify all CIDs which are present in the font program, regardless of whether a CID "
     "in the font is referenced or used by the PDF or not",
     "containsFontFile == false || fontName.search(/[A-Z]{6}\\+/) != 0 || containsCIDSet == false "
     "|| cidSetListsAllGlyphs == true",
     "A CIDSet entry in the Font descriptor does not correctly identify all glyphs present in the "
     "embedded font subset",
     cidSetComplete},
    {pdfUA1, "7.21.5", 1, "Glyph",
     "For every font embedded in a conforming file and used for rendering, the glyph width "
     "information in the font dictionary and in the embedded font program shall be consistent",
     "renderingMode == 3 || widthFromFontProgram == null || widthFromDictionary == null || "
     "Math.abs(widthFromFontProgram - widthFromDictionary) <= 1",
     "Glyph width %1 in the embedded font program is not consistent with the Widths entry of the "
     "font dictionary (value %2)",
     widthsConsistent},
    {pdfUA1, "7.21.6", 1, "TrueTypeFontProgram",
     "For all non-symbolic TrueType fonts used for rendering, the embedded TrueType font program "
     "shall contain one or several non-symbolic cmap entries such that all necessary glyph lookups "
     "can be carried out",
     "isSymbolic == true || (cmap30Present == true ? nrCmaps > 1 : nrCmaps > 0)",
     "The embedded font program for a non-symbolic TrueType font does not contain non-symbolic "
     "cmap entries",
     nonSymbolicCmap},
    {pdfUA1, "7.21.6", 2, "PDTrueTypeFont",
     "All non-symbolic TrueType fonts shall have either MacRomanEncoding or WinAnsiEncoding as the "
     "value for the Encoding key in the Font dictionary or as the value for the BaseEncoding key "
     "in the dictionary which is the value of the Encoding key in the Font dictionary. In "
     "addition, no non-symbolic TrueType font shall define a Differences array unless all of the "
     "glyph names in the Differences array are listed in the Adobe Glyph List and the embedded "
     "font program contains at least the Microsoft Unicode (3,1 – Platform ID=3, Encoding ID=1) "
     "encoding in the 'cmap' table",
     "isSymbolic == true || ((Encoding == \"MacRomanEncoding\" || Encoding == \"WinAnsiEncoding\") "
     "&& (containsDifferences == false || differencesAreUnicodeCompliant == true))",
     "A non-symbolic TrueType font encoding does not define a correct mapping to the Adobe Glyph "
     "List (Encoding = %1, Encoding entry contains a Differences = %2, Differences are Unicode "
     "compliant = %3)",
     nonSymbolicEncoding},
    {pdfUA1, "7.21.6", 3, "PDTrueTypeFont",
     "Symbolic TrueType fonts shall not contain an Encoding entry in the font dictionary",
     "isSymbolic == false || Encoding == null",
     "A symbolic TrueType font specifies an Encoding entry in its dictionary", symbolicEncoding},
    {pdfUA1, "7.21.6", 4, "TrueTypeFontProgram",
     "The 'cmap' table in the embedded font program for a symbolic TrueType font shall contain "
     "either exactly one encoding or it shall contain, at least, the Microsoft Symbol (3,0 - "
     "Platform ID=3, Encoding ID=0) encoding",
     "isSymbolic == false || nrCmaps == 1 || cmap30Present == true",
     "The embedded font program for a symbolic TrueType font contains %1 cmap subtables and does "
     "not contain Microsoft Symbol (3,0 – Platform ID=3, Encoding ID=0)",
     symbolicCmap},
    {pdfUA1, "7.21.7", 1, "Glyph",
     "The Font dictionary of all fonts shall define the map of all used character codes to Unicode "
     "values, either via a ToUnicode entry, or other mechanisms as defined in ISO 14289-1, 7.21.7",
     "toUnicode != null", "The glyph can not be mapped to Unicode", unicodeMapped},
    {pdfUA1, "7.21.7", 2, "Glyph",
     "The Unicode values specified in the ToUnicode CMap shall all be greater than zero (0), but "
     "not equal to either U+FEFF or U+FFFE",
     "toUnicode == null || (toUnicode.indexOf(\"\\u0000\") == -1 && toUnicode.indexOf(\"\\uFFFE\") "
     "== -1 && toUnicode.indexOf(\"\\uFEFF\") == -1)",
     "The glyph has Unicode value 0, U+FEFF or U+FFFE, which is invalid by Unicode standard",
     unicodeValues},
    {pdfUA1, "7.21.8", 1, "Glyph",
     "A PDF/UA compliant document shall not contain a reference to the .notdef glyph from any of "
     "the text showing operators, regardless of text rendering mode, in any content stream",
     "name != \".notdef\"", "The document contains a reference to the .notdef glyph", noNotdef},
};

} // namespace

// The only name of this file that is visible outside, since the check and the table sit in the
// unnamed namespace. The array exists for the whole run of the program, so the result may be kept
// by the caller.
RuleTable RuleTables::uaFonts() {
    return uaFontRules;
}

} // namespace pelorin::validator
