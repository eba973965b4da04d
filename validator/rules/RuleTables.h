#pragma once

#include "validator/Rule.h"
#include "validator/rules/PdfaRuleSet.h"

#include <vector>

// The rule tables, one per group of requirements. Each table is a list of small rules; a
// profile is a list of tables.
namespace pelorin::validator::RuleTables {

// ISO 14289-1 (PDF/UA-1)
RuleTable uaIdentification(); // clauses 5 and 6.2
RuleTable uaGeneral();        // 7.1
RuleTable uaStructureTypes(); // 7.2: tables, lists and tables of contents
RuleTable uaLanguage();       // 7.2: natural language
RuleTable uaElements();       // 7.3 to 7.9: figures, headings, tables, formulas, notes
RuleTable uaDocument();       // 7.10, 7.11, 7.15, 7.16, 7.20
RuleTable uaAnnotations();    // 7.18
RuleTable uaFonts();          // 7.21

// ISO 14289-2 (PDF/UA-2)
RuleTable ua2();            // identification, structure, language, fonts, metadata
RuleTable ua2Structure();   // structure types, private use, optional content, embedded files
RuleTable ua2Annotations(); // annotations and forms

// The tables of PDF/UA-1, in the order they are checked.
std::vector<RuleTable> ua1();

// The PDF/UA-1 rule with this clause and test number, for a PDF/UA-2 rule that states the same
// condition. Throws std::logic_error when there is none: a table names a rule that does not
// exist.
const Rule& sameAs(std::string_view clause, int test);
// The PDF/UA-2 rule with this clause and test number, for a PDF/A rule that states the same
// condition; throws std::logic_error when there is none.
const Rule& sameAsUa2(std::string_view clause, int test);

// ISO 19005 (PDF/A): the checks of the public rules, by family; PdfaRuleSet joins them with
// each flavour's set
PdfaCheckTable pdfaFileStructure(); // header, trailer, streams, filters, limits, embedded files
PdfaCheckTable pdfaGraphics();      // fonts and device colour spaces
PdfaCheckTable pdfaFontPrograms();  // glyphs, subsets, TrueType encodings and cmaps, Unicode
PdfaCheckTable pdfaInteractive();   // annotations, actions and forms
PdfaCheckTable pdfaMetadata();      // metadata stream, XMP packets, PDF/A identification
PdfaCheckTable pdfaTransparency();  // soft masks, alpha, blend modes, transparency groups
PdfaCheckTable pdfaContent();       // content stream operators
PdfaCheckTable pdfaColour(); // content resources, ICC-based CMYK overprint, Separation, DeviceN
PdfaCheckTable pdfaImages(); // images, JPEG 2000 data, form, reference, PostScript XObjects
PdfaCheckTable pdfaGraphicsState(); // transfer functions, halftones, rendering intents
PdfaCheckTable pdfaEmbeddedFiles(); // embedded files as associated files
PdfaCheckTable pdfaSignatures();    // digital signatures and their references
// PDF/A extension schemas of XMP packets
PdfaCheckTable pdfaExtensionSchemas();
// PDF/A-1 document information agreeing with the XMP metadata
PdfaCheckTable pdfaDocumentInfo();
// font and CIDFont dictionaries, CMaps, widths and .notdef references
PdfaCheckTable pdfaFontDictionaries();
// XMP properties of the predefined schemas or described ones, with their value types
PdfaCheckTable pdfaXmpProperties();
// File syntax read from the bytes: objects, streams, strings, cross-reference tables, inline
// image filters
PdfaCheckTable pdfaFileSyntax();
// Level A: marked content, the structure tree and its role map, language identifiers
PdfaCheckTable pdfaStructure();

} // namespace pelorin::validator::RuleTables
