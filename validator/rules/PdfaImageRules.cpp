// ISO 19005 images and XObjects: image dictionaries, JPEG 2000 data, and form, reference and
// PostScript XObjects (ISO 19005-1, 6.2.4 to 6.2.7; ISO 19005-2 and -3, 6.2.8 and 6.2.9;
// ISO 19005-4, 6.2.7 and 6.2.8).

#include "validator/Decimal.h"
#include "validator/PdfObjects.h"
#include "validator/rules/PdfaRuleSet.h"
#include "validator/rules/RuleSupport.h"
#include "validator/rules/RuleTables.h"

#include <algorithm>

namespace pelorin::validator {

namespace {

using namespace RuleSupport;

// Calls `visit` for every XObject content paints of the subtype ("Image", "Form", "PS"), or of
// any subtype; an appearance stream without a /Subtype is a form.
template <typename Visit>
void forEachXObject(const CheckedDocument& document, std::string_view subtype, Visit visit) {
    // The map key `id` is not used here; only the XObject and its context reach the callback.
    for (const auto& [id, xobject] : document.content().xobjects) {
        // An empty subtype short-circuits the filter, so `visit` gets every XObject. Otherwise a
        // missing /Subtype reads as "Form": such an object is visited for "Form" and passed over
        // for "Image" or "PS".
        if (subtype.empty() ||
            PdfObjects::nameAt(xobject.object, "/Subtype").value_or("Form") == subtype) {
            visit(xobject);
        }
    }
}

// Each image dictionary, XObject or inline, passes when it lacks `key`.
void imagesWithout(const CheckedDocument& document, std::string_view key, RuleOutcome& outcome) {
    forEachImage(document, [&](QPDFObjectHandle image, const std::string& context) {
        outcome.check(!PdfObjects::has(image, key), context);
    });
}

void noAlternates(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    imagesWithout(document, "/Alternates", outcome);
}

void imageWithoutOpi(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    imagesWithout(document, "/OPI", outcome);
}

// PDF/A-1: no XObject of any subtype has /OPI.
void xobjectWithoutOpi(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    // The empty subtype turns the filter off, so forms and images are judged by the same test.
    // Parts 2 and 3 instead split this between imageWithoutOpi and formWithoutPostScriptOrOpi.
    forEachXObject(document, "", [&](const FoundObject& xobject) {
        outcome.check(!PdfObjects::has(xobject.object, "/OPI"), xobject.context);
    });
}

void noInterpolation(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachImage(document, [&](QPDFObjectHandle image, const std::string& context) {
        // Only a value read as true fails. An image without /Interpolate falls back to false and
        // passes.
        outcome.check(!PdfObjects::booleanAt(image, "/Interpolate").value_or(false), context);
    });
}

// Decides which of the two bit depth rules has the say on an image: imageBitsPerComponent passes
// masks unseen, and maskBitsPerComponent passes over everything else. An image without /ImageMask
// is not a mask.
bool isImageMask(QPDFObjectHandle image) {
    return PdfObjects::booleanAt(image, "/ImageMask").value_or(false);
}

// The bits per component of an image that is not a mask: 1, 2, 4 or 8, and from PDF/A-2 on 16.
void imageBitsPerComponent(const CheckedDocument& document, const Flavour& flavour,
                           RuleOutcome& outcome) {
    // The list depends on the flavour alone, so it is built once before the images are visited. A
    // depth of 16 fails for part 1 and passes for the later parts.
    const std::vector<long long> allowed = flavour.pdfaPart() == 1
                                               ? std::vector<long long>{1, 2, 4, 8}
                                               : std::vector<long long>{1, 2, 4, 8, 16};
    forEachImage(document, [&](QPDFObjectHandle image, const std::string& context) {
        QPDFObjectHandle bits = PdfObjects::get(image, "/BitsPerComponent");
        // A mask or an image without /BitsPerComponent passes here. The integer test has to come
        // before getIntValue, which is meant for integer objects only; a real such as 8.0
        // therefore fails instead of being converted.
        bool ok = isImageMask(image) || bits.isNull() ||
                  (bits.isInteger() &&
                   std::find(allowed.begin(), allowed.end(), bits.getIntValue()) != allowed.end());
        outcome.check(ok, context, {shortValue(bits)});
    });
}

void maskBitsPerComponent(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachImage(document, [&](QPDFObjectHandle image, const std::string& context) {
        // Images that are not masks get no outcome at all here, neither pass nor fail, whereas
        // imageBitsPerComponent records a pass for the masks it exempts.
        if (isImageMask(image)) {
            QPDFObjectHandle bits = PdfObjects::get(image, "/BitsPerComponent");
            // A mask may leave the depth out, but a stated depth has to be the integer 1.
            outcome.check(bits.isNull() || (bits.isInteger() && bits.getIntValue() == 1), context,
                          {shortValue(bits)});
        }
    });
}

// A form XObject that is PostScript in disguise: /Subtype2 /PS or a /PS stream.
bool isPostScriptForm(QPDFObjectHandle form) {
    // For /Subtype2 the value counts, so another name or none is accepted; for /PS mere presence
    // is enough, whatever the value.
    return PdfObjects::nameAt(form, "/Subtype2") == "PS" || PdfObjects::has(form, "/PS");
}

// The part 1 rule looks at PostScript only, because /OPI on forms is already covered there by
// xobjectWithoutOpi.
void formWithoutPostScript(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachXObject(document, "Form", [&](const FoundObject& form) {
        outcome.check(!isPostScriptForm(form.object), form.context);
    });
}

void formWithoutPostScriptOrOpi(const CheckedDocument& document, const Flavour&,
                                RuleOutcome& outcome) {
    forEachXObject(document, "Form", [&](const FoundObject& form) {
        // Both conditions share one outcome, so a form that has PostScript and /OPI together is
        // reported once.
        outcome.check(!isPostScriptForm(form.object) && !PdfObjects::has(form.object, "/OPI"),
                      form.context);
    });
}

void formWithoutOpi(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachXObject(document, "Form", [&](const FoundObject& form) {
        outcome.check(!PdfObjects::has(form.object, "/OPI"), form.context);
    });
}

void noReferenceXObject(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachXObject(document, "Form", [&](const FoundObject& form) {
        outcome.check(!PdfObjects::has(form.object, "/Ref"), form.context);
    });
}

void noPostScriptXObject(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachXObject(document, "", [&](const FoundObject& xobject) {
        // An XObject without a /Subtype compares unequal to "PS" and passes. The empty filter
        // above matters: the callback sees the subtypes itself and records a pass for images and
        // forms too.
        outcome.check(PdfObjects::nameAt(xobject.object, "/Subtype") != "PS", xobject.context);
    });
}

// Text for a failure message: the number in decimal, or the word "null" when there is no value.
std::string numberOrNull(std::optional<long long> value) {
    return value ? decimal(*value) : "null";
}

// Calls `judge` for every JPEG 2000 image whose colour the data specifies: an image dictionary
// with its own /ColorSpace makes the reader ignore the data's colour specifications.
template <typename Judge>
void forEachJpegColourSpecification(const CheckedDocument& document, Judge judge) {
    for (const Jpeg2000Image& image : document.jpeg2000Images()) {
        // An image with its own /ColorSpace is skipped without any outcome, so the three colour
        // rules built on this helper say nothing about it.
        if (!PdfObjects::has(image.image.object, "/ColorSpace")) {
            judge(image);
        }
    }
}

void jpegChannels(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const Jpeg2000Image& image : document.jpeg2000Images()) {
        // This rule takes every JPEG 2000 image, with or without a /ColorSpace. Without a header
        // the count becomes 0, which is in no accepted case, so the image fails and the message
        // says "null" instead of 0.
        int channels = image.header ? image.header->channels : 0;
        outcome.check(channels == 1 || channels == 3 || channels == 4, image.image.context,
                      {image.header ? decimal(channels) : "null"});
    }
}

// More than one colour specification needs exactly one with the best colour fidelity.
void jpegBestFidelity(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachJpegColourSpecification(document, [&](const Jpeg2000Image& image) {
        // Without a header there are no specifications to count, so the image fails at once; the
        // return also keeps the code below from reading an empty optional.
        if (!image.header) {
            outcome.fail(image.image.context, {"null"});
            return;
        }
        const auto& specifications = image.header->colourSpecifications;
        // Counts the specifications whose approximation is 1. With approximations 1 and 2 the
        // count is 1 and the image passes; with 1 and 1 it is 2 and with 2 and 3 it is 0, and both
        // fail. A single specification passes whatever its approximation, and an empty list fails
        // with a count of 0.
        auto best = std::count_if(specifications.begin(), specifications.end(),
                                  [](const auto& each) { return each.approximation == 1; });
        outcome.check(specifications.size() == 1 || best == 1, image.image.context,
                      {decimal(best)});
    });
}

void jpegColourMethod(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachJpegColourSpecification(document, [&](const Jpeg2000Image& image) {
        // The pointer is null when there is no header or no specification is in use. Both cases
        // fail below with "null" as the reported method, as does a method outside 1 to 3, which is
        // reported by its number.
        const auto* used = image.header ? image.header->usedSpecification() : nullptr;
        bool ok = used && used->method >= 1 && used->method <= 3;
        outcome.check(ok, image.image.context,
                      {numberOrNull(used ? std::optional<long long>(used->method) : std::nullopt)});
    });
}

// The enumerated colour space 19 is CIEJab (ISO 15444-2, Table M.25).
void jpegNoCieJab(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    forEachJpegColourSpecification(document, [&](const Jpeg2000Image& image) {
        const auto* used = image.header ? image.header->usedSpecification() : nullptr;
        // An image with no specification in use passes here, since jpegColourMethod visits the
        // same images and already fails it; one defect then gives one failure.
        outcome.check(!used || used->enumeratedSpace != 19u, image.image.context);
    });
}

void jpegBitDepth(const CheckedDocument& document, const Flavour&, RuleOutcome& outcome) {
    for (const Jpeg2000Image& image : document.jpeg2000Images()) {
        const std::optional<Jpeg2000Header>& header = image.header;
        // Folds two absences into one: no header and a header without a bit depth both leave
        // `depth` empty.
        std::optional<int> depth = header ? header->bitDepth : std::nullopt;
        // A bits per component box fails the image whatever the depth. Without the box, depths 1
        // and 38 are the accepted limits, so 0 and 39 fail. The message gives the box flag first
        // and the depth second.
        bool ok = header && !header->bitsPerComponentBox && depth && *depth >= 1 && *depth <= 38;
        outcome.check(ok, image.image.context,
                      {header ? (header->bitsPerComponentBox ? "true" : "false") : "null",
                       numberOrNull(depth)});
    }
}

// Each row holds the PDF/A parts as a string of digits, the clause, the test number and the
// function, so "23" covers parts 2 and 3. One function can stand under several clauses; a change
// to it reaches every part that lists it. imageBitsPerComponent reads the part from the flavour
// because its limits differ between rows.
constexpr PdfaCheck pdfaImageChecks[] = {
    {"1", "6.2.4", 1, noAlternates},
    {"1", "6.2.4", 2, xobjectWithoutOpi},
    {"1", "6.2.4", 3, noInterpolation},
    {"1", "6.2.4", 4, imageBitsPerComponent},
    {"1", "6.2.4", 5, maskBitsPerComponent},
    {"1", "6.2.5", 1, formWithoutPostScript},
    {"1", "6.2.6", 1, noReferenceXObject},
    {"1", "6.2.7", 1, noPostScriptXObject},
    {"23", "6.2.8", 1, noAlternates},
    {"23", "6.2.8", 2, imageWithoutOpi},
    {"23", "6.2.8", 3, noInterpolation},
    {"23", "6.2.8", 4, imageBitsPerComponent},
    {"23", "6.2.8", 5, maskBitsPerComponent},
    {"23", "6.2.8.3", 1, jpegChannels},
    {"23", "6.2.8.3", 2, jpegBestFidelity},
    {"23", "6.2.8.3", 3, jpegColourMethod},
    {"23", "6.2.8.3", 4, jpegNoCieJab},
    {"23", "6.2.8.3", 5, jpegBitDepth},
    {"23", "6.2.9", 1, formWithoutPostScriptOrOpi},
    {"23", "6.2.9", 2, noReferenceXObject},
    {"23", "6.2.9", 3, noPostScriptXObject},
    {"4", "6.2.7.1", 1, noAlternates},
    {"4", "6.2.7.1", 2, imageWithoutOpi},
    {"4", "6.2.7.1", 3, noInterpolation},
    {"4", "6.2.7.1", 4, imageBitsPerComponent},
    {"4", "6.2.7.1", 5, maskBitsPerComponent},
    {"4", "6.2.7.3", 1, jpegChannels},
    {"4", "6.2.7.3", 2, jpegBestFidelity},
    {"4", "6.2.7.3", 3, jpegColourMethod},
    {"4", "6.2.7.3", 4, jpegNoCieJab},
    {"4", "6.2.7.3", 5, jpegBitDepth},
    {"4", "6.2.8.1", 1, formWithoutOpi},
    {"4", "6.2.8.2", 1, noReferenceXObject},
};

} // namespace

// The array is a namespace-scope constant, so it outlives any caller that keeps the returned
// table.
PdfaCheckTable RuleTables::pdfaImages() {
    return pdfaImageChecks;
}

} // namespace pelorin::validator
