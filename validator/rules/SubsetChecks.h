#pragma once

#include "validator/Rule.h"

// Checks of the rules a remediation can break, shared by the PDF/A tables (ISO 19005 parts 1
// to 4): each table cites them under its own part's clause.
namespace pelorin::validator::SubsetChecks {

void pdfaPart(const CheckedDocument&, const Flavour&, RuleOutcome&);
void pdfaConformance(const CheckedDocument&, const Flavour&, RuleOutcome&);
void pdfaPrefixes(const CheckedDocument&, const Flavour&, RuleOutcome&);
void pdfaRevision(const CheckedDocument&, const Flavour&, RuleOutcome&);
void metadataPresent(const CheckedDocument&, const Flavour&, RuleOutcome&);
void metadataWellFormed(const CheckedDocument&, const Flavour&, RuleOutcome&);
void fontsEmbedded(const CheckedDocument&, const Flavour&, RuleOutcome&);
void notEncrypted(const CheckedDocument&, const Flavour&, RuleOutcome&);
void rgbOutputIntent(const CheckedDocument&, const Flavour&, RuleOutcome&);
void cmykOutputIntent(const CheckedDocument&, const Flavour&, RuleOutcome&);
void annotationTypes(const CheckedDocument&, const Flavour&, RuleOutcome&);
void annotationFlags(const CheckedDocument&, const Flavour&, RuleOutcome&);
void actionTypes(const CheckedDocument&, const Flavour&, RuleOutcome&);
void namedActions(const CheckedDocument&, const Flavour&, RuleOutcome&);
void catalogWithoutAdditionalActions(const CheckedDocument&, const Flavour&, RuleOutcome&);
void pagesWithoutAdditionalActions(const CheckedDocument&, const Flavour&, RuleOutcome&);

} // namespace pelorin::validator::SubsetChecks
