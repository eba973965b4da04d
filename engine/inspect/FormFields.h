#pragma once

#include "core/model/PDFField.h"

#include <qpdf/QPDF.hh>

#include <cstddef>
#include <map>
#include <vector>

namespace pelorin::engine {

// The fields of the interactive form (/AcroForm /Fields), one per terminal field (a field whose
// kids are widgets only), in the order of the field tree.
//
// Field ids: an indirect field dictionary is named "<obj> <gen>"; a direct one by the id of the
// field (or of the /AcroForm dictionary) whose /Kids or /Fields array holds it, "/" and its
// 0-based position there. A widget's field is the widget itself when it carries a partial name
// (/T), else its /Parent. `name` is the full name (the partial names joined by "."), `kind` the
// field type without its slash ("Tx", "Btn", "Ch", "Sig"; empty when no /FT is given or
// inherited), `label` the field's /TU. A field is editable when it is an indirect object and
// not a signature field.
//
// Check boxes and radio groups (button fields other than push buttons) list their states: the
// appearance states of their widgets other than "Off", in widget order, then "Off". The selected
// state is the field's value (/V), "Off" without one. A state issue is reported when no widget
// can show an on state, when the value is no state of the button, or when a widget shows a state
// (/AS) other than the one the value gives it.
struct FormFields {
    static constexpr int maximumDepth = 32;
    static constexpr std::size_t maximumFields = 10'000;

    std::vector<PDFField> fields;
    std::map<QPDFObjGen, std::size_t> fieldOfWidget; // widget object to index in `fields`
    bool hasSignature = false;                       // a signature field holds a signature value

    static FormFields read(QPDF& document);
};

} // namespace pelorin::engine
