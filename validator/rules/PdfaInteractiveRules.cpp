// ISO 19005 annotations, actions and interactive forms (ISO 19005-1, 6.5 and 6.6; ISO 19005-2
// and -3, 6.3 to 6.5; ISO 19005-4, 6.3 and 6.6).

#include "validator/Decimal.h"
#include "validator/PdfObjects.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <set>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// Tells whether a bar-separated list holds the value as a whole entry. The bars added around the
// value stop partial matches: "GoTo" becomes "|GoTo|" and is not found inside "|GoToR|". This
// needs lists that begin and end with a bar. An empty value searches for "||", which none of the
// lists here contains, so it is refused.
bool isOneOf(std::string_view value, std::string_view allowed) {
    return allowed.find("|" + std::string(value) + "|") != std::string_view::npos;
}

// The annotation types each part permits (ISO 32000 annotation types less the forbidden ones).
std::string_view permittedAnnotations(const Flavour& flavour) {
    // The closing bar matters: the longer lists are made by appending to this one, and each
    // appended piece ends in a bar for the same reason.
    constexpr std::string_view common = "|Text|Link|FreeText|Line|Square|Circle|Highlight|"
                                        "Underline|Squiggly|StrikeOut|Stamp|Ink|Popup|Widget|"
                                        "PrinterMark|TrapNet|";
    // The lists are static because the function returns a view of them; a local string would be
    // gone by the time the caller reads it. They are built once, and their order counts, as part1
    // feeds part2 and part4, and part4 feeds part4e and part4f.
    static const std::string part1(common);
    static const std::string part2 = part1 + "Polygon|PolyLine|Caret|FileAttachment|Watermark|"
                                             "Redact|";
    static const std::string part4 = part1 + "Polygon|PolyLine|Caret|Watermark|Redact|Projection|";
    static const std::string part4e = part4 + "3D|RichMedia|";
    static const std::string part4f = part4 + "FileAttachment|";
    switch (flavour.pdfaPart()) {
    case 1:
        return part1;
    case 2:
    case 3:
        return part2;
    default:
        // Within part 4 the flavour code decides: "4e" adds 3D and RichMedia, "4f" adds
        // FileAttachment, and other codes get the base list. FileAttachment is thus refused for
        // plain part 4 although parts 2 and 3 permit it.
        return flavour.code == "4e" ? part4e : flavour.code == "4f" ? part4f : part4;
    }
}

void annotationTypes(const CheckedDocument& document, const Flavour& flavour,
                     RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        // An annotation without a subtype is in no list, so it fails and is reported as "null".
        outcome.check(isOneOf(entry.subtype, permittedAnnotations(flavour)), entry.context,
                      {entry.subtype.empty() ? "null" : entry.subtype});
    }
}

// These are the values of the /F bits, not their positions: 32 is the sixth bit (1 << 5) and 256
// the ninth (1 << 8). They can be combined with | into one mask.
constexpr long long invisibleFlag = 1;
constexpr long long hiddenFlag = 2;
constexpr long long printFlag = 4;
constexpr long long noViewFlag = 32;
constexpr long long toggleNoViewFlag = 256;

// Gives one flag of /F as "1" or "0" for a failure message.
std::string flagBit(long long flags, long long bit) {
    return (flags & bit) != 0 ? "1" : "0";
}

// PDF/A-1: every annotation has /F with Print set and Hidden, Invisible and NoView clear.
void annotationFlagsRequired(const CheckedDocument& document, const Flavour&,
                             RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        std::optional<long long> flags = PdfObjects::integerAt(entry.annotation, "/F");
        if (!flags) {
            // Five placeholders stand for the flags value and its four bits, so the message has
            // the same number of arguments as in the normal case below.
            outcome.fail(entry.context, {"null", "null", "null", "null", "null"});
            continue;
        }
        long long f = *flags;
        // Print must be set and the other three clear; further bits are not looked at. For
        // example, 4 passes, 0 fails for want of Print, and 6 (4 + 2) fails because Hidden is set.
        // ToggleNoView is not part of this mask, so 260 (256 + 4) passes here but fails in
        // annotationFlagsPrintable.
        bool ok = (f & printFlag) != 0 && (f & (hiddenFlag | invisibleFlag | noViewFlag)) == 0;
        outcome.check(ok, entry.context,
                      {decimal(f), flagBit(f, printFlag), flagBit(f, hiddenFlag),
                       flagBit(f, invisibleFlag), flagBit(f, noViewFlag)});
    }
}

// PDF/A-2 to -4: every annotation but a Popup has /F.
void annotationFlagsPresent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        // Only the presence of /F is judged; its bits are left to annotationFlagsPrintable.
        outcome.check(entry.subtype == "Popup" || PdfObjects::has(entry.annotation, "/F"),
                      entry.context, {entry.subtype.empty() ? "null" : entry.subtype});
    }
}

// PDF/A-2 to -4: /F, where present, sets Print and clears the concealing flags.
void annotationFlagsPrintable(const CheckedDocument& document, const Flavour&,
                              RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        std::optional<long long> flags = PdfObjects::integerAt(entry.annotation, "/F");
        if (!flags) {
            // Absent flags count as a pass, because annotationFlagsPresent reports a missing /F
            // and the same annotation should not fail twice for it.
            outcome.pass();
            continue;
        }
        long long f = *flags;
        // The mask differs from that of part 1 by ToggleNoView. A value of 4 passes, while 36 (32
        // + 4) fails for NoView and 260 (256 + 4) for ToggleNoView. The message then lists the
        // value and five bits, one more than in annotationFlagsRequired.
        bool ok = (f & printFlag) != 0 &&
                  (f & (hiddenFlag | invisibleFlag | noViewFlag | toggleNoViewFlag)) == 0;
        outcome.check(ok, entry.context,
                      {decimal(f), flagBit(f, printFlag), flagBit(f, hiddenFlag),
                       flagBit(f, invisibleFlag), flagBit(f, noViewFlag),
                       flagBit(f, toggleNoViewFlag)});
    }
}

// PDF/A-1: an annotation's /CA, when present, is 1.0.
void annotationOpaque(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        QPDFObjectHandle opacity = PdfObjects::get(entry.annotation, "/CA");
        double value = 1.0;
        // Accepts integers and reals alike, so 1 and 1.0 both pass. For other objects it returns
        // false, and `numeric` then keeps the preset 1.0 from being taken for the annotation's own
        // opacity.
        bool numeric = opacity.getValueAsNumber(value);
        outcome.check(opacity.isNull() || (numeric && value == 1.0), entry.context,
                      {shortValue(opacity)});
    }
}

// The keys of the annotation's appearance dictionary joined with "&" as the rule tests write
// them ("N", "N&D"); empty without one.
std::string appearanceKeys(const AnnotationEntry& entry) {
    // The callers compare the result with "N" alone, which makes this a test for an appearance
    // dictionary whose single entry is /N. With /D or /R beside it the text is longer and they
    // leave the annotation out.
    QPDFObjectHandle appearance = PdfObjects::get(entry.annotation, "/AP");
    std::string keys;
    for (const std::string& key :
         appearance.isDictionary() ? appearance.getKeys() : std::set<std::string>()) {
        keys += (keys.empty() ? "" : "&") + key.substr(1);
    }
    return keys;
}

// Every annotation but a Popup, a Link (and for PDF/A-4 a Projection) or one of zero size has an
// appearance dictionary.
void appearancePresent(const CheckedDocument& document, const Flavour& flavour,
                       RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        QPDFObjectHandle rect = PdfObjects::get(entry.annotation, "/Rect");
        // The box starts at zero and only numbers overwrite it. A missing /Rect therefore counts
        // as zero size, and an array shorter than four leaves the remaining coordinates at 0.
        double box[4] = {0, 0, 0, 0};
        for (int index = 0; rect.isArray() && index < 4 && index < rect.getArrayNItems(); ++index) {
            rect.getArrayItem(index).getValueAsNumber(box[index]);
        }
        // Both width and height have to be zero. [10 10 10 10] is empty and needs no appearance,
        // while [10 10 10 50] has a height of 40 and does need one.
        bool empty = box[2] - box[0] == 0 && box[3] - box[1] == 0;
        bool exempt = entry.subtype == "Popup" || entry.subtype == "Link" ||
                      (flavour.pdfaPart() == 4 && entry.subtype == "Projection");
        // Exempt annotations are recorded as passes, not skipped, so each annotation gives one
        // outcome.
        outcome.check(empty || exempt || PdfObjects::has(entry.annotation, "/AP"), entry.context);
    }
}

void appearanceOnlyNormal(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        QPDFObjectHandle appearance = PdfObjects::get(entry.annotation, "/AP");
        if (!appearance.isDictionary()) {
            // Without an appearance dictionary there is nothing to judge, so no outcome is
            // recorded; whether one is required is the matter of appearancePresent and
            // widgetAppearance.
            continue;
        }
        std::string others;
        for (const std::string& key : appearance.getKeys()) {
            if (key != "/N") {
                // Collects the offending keys without their slash for the message: a dictionary
                // with /N, /D and /R fails with "D,R".
                others += (others.empty() ? "" : ",") + key.substr(1);
            }
        }
        outcome.check(others.empty(), entry.context, {others});
    }
}

// The field type of a widget, from its field or a parent field; empty when none has one.
std::string fieldType(const AnnotationEntry& entry) {
    // Bounds the climb through /Parent, so a chain that leads back to itself ends after 100 steps
    // instead of looping for ever.
    constexpr int maximumParents = 100;
    // The walk starts at the annotation itself, since a widget and its field may be one merged
    // dictionary. The nearest /FT wins, and a parent is asked only when the level below has none.
    QPDFObjectHandle field = entry.annotation;
    for (int depth = 0; depth < maximumParents && field.isDictionary(); ++depth) {
        if (std::optional<std::string> type = PdfObjects::nameAt(field, "/FT")) {
            return *type;
        }
        field = PdfObjects::get(field, "/Parent");
    }
    return {};
}

// Names the kind of object found under /N, for the failure message of buttonAppearanceStates.
std::string objectType(QPDFObjectHandle object) {
    return object.isStream()       ? "Stream"
           : object.isDictionary() ? "Dict"
           : object.isNull()       ? "null"
                                   : "Other";
}

bool isButtonWidget(const AnnotationEntry& entry) {
    // The subtype is tested first, so the climb through the parents is made for widgets only.
    return entry.subtype == "Widget" && fieldType(entry) == "Btn";
}

// A button widget whose appearance dictionary holds only N has a subdictionary of appearance
// streams for its states there.
void buttonAppearanceStates(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        // This test and the one in appearanceStream are complements: an annotation whose only
        // appearance entry is /N is judged by exactly one of the two rules, and any other gets an
        // outcome from neither. A change to isButtonWidget moves annotations from one rule to the
        // other.
        if (appearanceKeys(entry) != "N" || !isButtonWidget(entry)) {
            continue;
        }
        // The test above has already shown that /AP is a dictionary with an /N entry, so the
        // nested lookup has something to read.
        QPDFObjectHandle normal = PdfObjects::get(PdfObjects::get(entry.annotation, "/AP"), "/N");
        // A single appearance stream fails for a button, and so does an empty subdictionary; at
        // least one state key is needed.
        bool states = normal.isDictionary() && !normal.isStream() && !normal.getKeys().empty();
        outcome.check(states, entry.context, {objectType(normal)});
    }
}

// Any other annotation whose appearance dictionary holds only N has an appearance stream there.
void appearanceStream(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (appearanceKeys(entry) != "N" || isButtonWidget(entry)) {
            continue;
        }
        QPDFObjectHandle normal = PdfObjects::get(PdfObjects::get(entry.annotation, "/AP"), "/N");
        // The field type has no part in the verdict; it only goes into the message, with "null"
        // when no field in the chain has one.
        std::string type = fieldType(entry);
        outcome.check(
            normal.isStream(), entry.context,
            {entry.subtype.empty() ? "null" : entry.subtype, type.empty() ? "null" : type});
    }
}

// The action types each flavour permits.
std::string_view permittedActions(const Flavour& flavour) {
    // String literals last for the whole program, so views of them can be returned directly,
    // without the static strings that permittedAnnotations needs for its joined lists.
    switch (flavour.pdfaPart()) {
    case 1:
        return "|GoTo|GoToR|Thread|URI|Named|SubmitForm|";
    case 2:
    case 3:
        return "|GoTo|GoToR|GoToE|Thread|URI|Named|SubmitForm|";
    default:
        // "4e" differs from the other part 4 flavours by SetOCGState and GoTo3DView; the remaining
        // types are the same in both lists.
        return flavour.code == "4e" ? "|GoTo|GoToR|GoToE|Thread|URI|Named|SubmitForm|SetOCGState|"
                                      "GoTo3DView|JavaScript|RichMediaExecute|GoToDp|"
                                    : "|GoTo|GoToR|GoToE|Thread|URI|Named|SubmitForm|JavaScript|"
                                      "RichMediaExecute|GoToDp|";
    }
}

void actionTypes(const CheckedDocument& document, const Flavour& flavour, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().actions) {
        // An action without /S gets the word "null", which is in no list, so it fails and the
        // message shows that word.
        std::string type = PdfObjects::nameAt(found.object, "/S").value_or("null");
        outcome.check(isOneOf(type, permittedActions(flavour)), found.context, {type});
    }
}

void namedActions(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const FoundObject& found : document.objects().actions) {
        // Only named actions are judged; other types give no outcome here, as actionTypes already
        // rules on them.
        if (PdfObjects::nameAt(found.object, "/S") == "Named") {
            // A named action without /N is looked up as "null" and fails like an unknown name.
            std::string name = PdfObjects::nameAt(found.object, "/N").value_or("null");
            outcome.check(isOneOf(name, "|NextPage|PrevPage|FirstPage|LastPage|"), found.context,
                          {name});
        }
    }
}

void catalogWithoutAdditionalActions(const CheckedDocument& document, const Flavour&,
                                     RuleOutcome& outcome) {
    // The catalog is a single object, so this gives one outcome for the document, pass or fail.
    outcome.check(!PdfObjects::has(document.catalog(), "/AA"), catalogContext(document));
}

void pagesWithoutAdditionalActions(const CheckedDocument& document, const Flavour&,
                                   RuleOutcome& outcome) {
    for (const PageEntry& page : document.pages().pages()) {
        outcome.check(!PdfObjects::has(page.page, "/AA"), page.context);
    }
}

// Common loop of the widget rules. Other annotations are left out without an outcome, so a
// document without widgets yields none from these rules.
template <typename Visit> void forEachWidget(const CheckedDocument& document, Visit visit) {
    for (const AnnotationEntry& entry : document.annotations()) {
        if (entry.subtype == "Widget") {
            visit(entry);
        }
    }
}

// PDF/A-2 to -4: a widget has neither /A nor /AA; the message names the keys it has.
void widgetWithoutActions(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachWidget(document, [&](const AnnotationEntry& entry) {
        std::string keys;
        // Both keys are gathered before the check, so a widget gives one outcome however many it
        // has. The fixed order makes the message "A", "AA" or "A,AA".
        for (std::string_view key : {"A", "AA"}) {
            if (PdfObjects::has(entry.annotation, "/" + std::string(key))) {
                keys += (keys.empty() ? "" : ",") + std::string(key);
            }
        }
        outcome.check(keys.empty(), entry.context, {keys});
    });
}

// PDF/A-1: every widget has an appearance dictionary.
void widgetAppearance(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachWidget(document, [&](const AnnotationEntry& entry) {
        // Unlike appearancePresent, this has no exemption for zero size: a part 1 widget with an
        // empty rectangle still needs /AP.
        outcome.check(PdfObjects::has(entry.annotation, "/AP"), entry.context);
    });
}

// PDF/A-1: an annotation's colour (/C) or interior colour (/IC) is only given in RGB, so it
// needs an RGB output intent.
void annotationColours(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // Read once before the loop, since it depends on the catalog alone. The trailing space belongs
    // to the value: ICC colour space signatures have four characters, and a comparison with "RGB"
    // would not match.
    const bool rgbIntent = outputIntentColourSpace(document.catalog()) == "RGB ";
    for (const AnnotationEntry& entry : document.annotations()) {
        bool colour = PdfObjects::has(entry.annotation, "/C");
        bool interior = PdfObjects::has(entry.annotation, "/IC");
        // With an RGB output intent every annotation passes, coloured or not. Without one, either
        // key is enough to fail, and the message says which is present, /C first and /IC second.
        outcome.check(rgbIntent || (!colour && !interior), entry.context,
                      {colour ? "true" : "false", interior ? "true" : "false"});
    }
}

// PDF/A-4: the additional actions of the catalog, the pages and annotations other than widgets
// are only those of ISO 32000-2, Table 197 that run no script on the document: the annotation
// triggers E, X, D, U, Fo and Bl. A failure names the other triggers, comma-separated.
void permittedAdditionalActions(const CheckedDocument& document, const Flavour&,
                                RuleOutcome& outcome) {
    // One test for three kinds of holder. A holder whose /AA is missing or not a dictionary gives
    // no outcome, and the same six triggers apply to all. A page whose /AA has /O and /C, for
    // instance, fails with "C,O".
    auto check = [&](QPDFObjectHandle holder, const std::string& context) {
        QPDFObjectHandle actions = PdfObjects::get(holder, "/AA");
        if (!actions.isDictionary()) {
            return;
        }
        std::string others;
        for (const std::string& key : actions.getKeys()) {
            if (!isOneOf(key.substr(1), "|E|X|D|U|Fo|Bl|")) {
                others += (others.empty() ? "" : ",") + key.substr(1);
            }
        }
        outcome.check(others.empty(),
                      context + "/AA[0]" + PdfObjects::label(actions, "PDAdditionalActions"),
                      {others});
    };
    check(document.catalog(), catalogContext(document));
    for (const PageEntry& page : document.pages().pages()) {
        check(page.page, page.context);
    }
    for (const AnnotationEntry& entry : document.annotations()) {
        if (entry.subtype != "Widget") {
            check(entry.annotation, entry.context);
        }
    }
}

// Makes one rule function per key, with the signature the check table expects. The key is a
// template argument because the rules are called with document, flavour and outcome only, which
// leaves no place to pass it at run time.
template <const char* key>
void widgetWithout(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachWidget(document, [&](const AnnotationEntry& entry) {
        outcome.check(!PdfObjects::has(entry.annotation, key), entry.context);
    });
}

// Named arrays are needed because a string literal cannot be a template argument for a `const
// char*` parameter; a constant with static storage can.
constexpr char actionKey[] = "/A";
constexpr char additionalActionsKey[] = "/AA";

void fieldsWithoutAdditionalActions(const CheckedDocument& document, const Flavour&,
                                    RuleOutcome& outcome) {
    // Goes through the fields that formFields lists, not through the annotations, so failures
    // carry the context of the field.
    for (const FoundObject& field : formFields(document)) {
        outcome.check(!PdfObjects::has(field.object, "/AA"), field.context);
    }
}

void formWithoutNeedAppearances(const CheckedDocument& document, const Flavour&,
                                RuleOutcome& outcome) {
    if (acroForm(document).isDictionary()) {
        // Only an explicit true fails. A missing /NeedAppearances compares unequal to true and
        // passes, as false does; a document without a form dictionary gets no outcome.
        outcome.check(PdfObjects::booleanAt(acroForm(document), "/NeedAppearances") != true,
                      acroFormContext(document));
    }
}

void formWithoutXfa(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    if (acroForm(document).isDictionary()) {
        // Here presence alone fails, whatever /XFA holds, in contrast to the flag tested in
        // formWithoutNeedAppearances.
        outcome.check(!PdfObjects::has(acroForm(document), "/XFA"), acroFormContext(document));
    }
}

void catalogWithoutNeedsRendering(const CheckedDocument& document, const Flavour&,
                                  RuleOutcome& outcome) {
    // The flag sits in the catalog, not in the form dictionary, so this gives an outcome even for
    // a document without a form. A missing flag passes.
    outcome.check(PdfObjects::booleanAt(document.catalog(), "/NeedsRendering") != true,
                  catalogContext(document));
}

// The parts group the widget actions differently: part 1 has a row each for /A and /AA, parts 2
// and 3 test both keys in widgetWithoutActions, and part 4 tests /A alone. Clause and test number
// have to stay paired with the right parts, since the same function appears under different
// numbers, such as formWithoutNeedAppearances under 6.9 for part 1 and 6.4.1 for the others.
constexpr PdfaCheck pdfaInteractiveChecks[] = {
    {"1", "6.5.2", 1, annotationTypes},
    {"234", "6.3.1", 1, annotationTypes},
    {"1", "6.5.3", 1, annotationOpaque},
    {"1", "6.5.3", 2, annotationFlagsRequired},
    {"1", "6.5.3", 4, appearanceOnlyNormal},
    {"1", "6.5.3", 5, buttonAppearanceStates},
    {"1", "6.5.3", 6, appearanceStream},
    {"234", "6.3.3", 1, appearancePresent},
    {"234", "6.3.3", 2, appearanceOnlyNormal},
    {"234", "6.3.3", 3, buttonAppearanceStates},
    {"234", "6.3.3", 4, appearanceStream},
    {"234", "6.3.2", 1, annotationFlagsPresent},
    {"234", "6.3.2", 2, annotationFlagsPrintable},
    {"1", "6.6.1", 1, actionTypes},
    {"23", "6.5.1", 1, actionTypes},
    {"4", "6.6.1", 1, actionTypes},
    {"1", "6.6.1", 2, namedActions},
    {"23", "6.5.1", 2, namedActions},
    {"4", "6.6.1", 2, namedActions},
    {"1", "6.6.1", 3, widgetWithout<actionKey>},
    {"1", "6.6.2", 1, widgetWithout<additionalActionsKey>},
    {"1", "6.6.2", 2, fieldsWithoutAdditionalActions},
    {"1", "6.6.2", 3, catalogWithoutAdditionalActions},
    {"23", "6.5.2", 1, catalogWithoutAdditionalActions},
    {"23", "6.5.2", 2, pagesWithoutAdditionalActions},
    {"23", "6.4.1", 1, widgetWithoutActions},
    {"23", "6.4.1", 2, fieldsWithoutAdditionalActions},
    {"23", "6.4.1", 3, formWithoutNeedAppearances},
    {"23", "6.4.2", 1, formWithoutXfa},
    {"23", "6.4.2", 2, catalogWithoutNeedsRendering},
    {"4", "6.4.1", 1, widgetWithout<actionKey>},
    {"1", "6.9", 1, formWithoutNeedAppearances},
    {"4", "6.4.1", 2, formWithoutNeedAppearances},
    {"4", "6.4.2", 1, formWithoutXfa},
    {"4", "6.4.2", 2, catalogWithoutNeedsRendering},
    {"1", "6.9", 2, widgetAppearance},
    {"1", "6.5.3", 3, annotationColours},
    {"4", "6.6.3", 1, permittedAdditionalActions},
};

} // namespace

// Hands out the constant table above, which has static storage and so stays valid after the call.
PdfaCheckTable RuleTables::pdfaInteractive() {
    return pdfaInteractiveChecks;
}

} // namespace pelorin::validator
