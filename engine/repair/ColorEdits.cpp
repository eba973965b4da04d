/*
 * Rewrites chosen colour instructions in page and form content into DeviceRGB while the
 * instructions around them keep their effect. apply groups the edits by stream, and rewrite loads
 * each stream, passes it through rewritten once and stores the result. During that pass a
 * ColorSpaceState follows the spaces the original content selects, which decides whether an edit
 * is allowed and where a space must be selected again. An id that matches no colour operator, or a
 * colour in an unsupported space, ends the work with a LocalError.
 */
#include "engine/repair/ColorEdits.h"

#include "core/base/LocalError.h"
#include "core/pdf/ContentTokenizer.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/repair/ColorSpaceState.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <set>

namespace pelorin::engine {

namespace {

const std::string unknownColor =
    "The draft changes a colour instruction that this PDF does not have.";
const std::string unsafeColor =
    "The draft changes a colour that is not set in a grey, RGB, CMYK or ICC-based colour space "
    "and cannot be rewritten safely.";

const std::set<std::string, std::less<>> colorOperators = {"g",  "G",  "rg", "RG", "k",   "K",
                                                           "cs", "CS", "sc", "SC", "scn", "SCN"};

struct Instruction {
    QPDFObjGen stream;
    std::size_t index = 0;
};

// The whole text has to be the number, so an empty part or trailing characters in an id give none.
template <class Number> std::optional<Number> number(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "color <obj>.<gen>:<index>"
Instruction instructionOf(std::string_view id) {
    constexpr std::string_view prefix = "color ";
    // "color 12.0:7" is operator 7 of object 12, generation 0. The prefix holds no dot, so a dot
    // that is found lies behind it; with the colon behind the dot, none of the lengths below can
    // wrap around.
    const auto dot = id.find('.');
    const auto colon = id.find(':');
    if (!id.starts_with(prefix) || dot == std::string_view::npos || colon < dot ||
        colon == std::string_view::npos) {
        throw LocalError(unknownColor);
    }
    const auto object = number<int>(id.substr(prefix.size(), dot - prefix.size()));
    const auto generation = number<int>(id.substr(dot + 1, colon - dot - 1));
    const auto index = number<std::size_t>(id.substr(colon + 1));
    if (!object || !generation || !index) {
        throw LocalError(unknownColor);
    }
    return {QPDFObjGen(*object, *generation), *index};
}

// "#RRGGBB" as the three components between 0 and 1, written with three decimals.
std::string componentsOf(const std::string& color) {
    if (color.size() != 7 || color[0] != '#') {
        throw LocalError(unknownColor);
    }
    std::string written;
    // "#FF8000" becomes "1.000 0.502 0.000 ", since 128 / 255 is 0.50196. The last space separates
    // the operator that replacementFor adds.
    for (std::size_t at = 1; at < 7; at += 2) {
        const auto channel = std::string_view(color).substr(at, 2);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(channel.data(), channel.data() + 2, value, 16);
        if (error != std::errc() || end != channel.data() + 2) {
            throw LocalError(unknownColor);
        }
        // to_chars writes a decimal point whatever the locale, as PDF numbers need.
        std::array<char, 16> digits{};
        const auto [last, ignored] = std::to_chars(digits.data(), digits.data() + digits.size(),
                                                   value / 255.0, std::chars_format::fixed, 3);
        written.append(digits.data(), last);
        written += ' ';
    }
    return written;
}

std::string replacementFor(const std::string& op, const std::string& components) {
    return components + (ColorSpaceState::strokes(op) ? "RG" : "rg");
}

// True for the spaces whose colours a DeviceRGB colour can stand for: the device spaces and
// ICC-based spaces of 1, 3 or 4 components, named directly or through the resources.
bool rewritableSpace(QPDFObjectHandle resources, const std::string& space) {
    static const std::set<std::string, std::less<>> device = {"/DeviceGray", "/DeviceRGB",
                                                              "/DeviceCMYK"};
    if (device.contains(space)) {
        return true;
    }
    // Empty means that the space is unknown: a form's content has not selected one yet, or a cs
    // had no name as its operand.
    if (space.empty()) {
        return false;
    }
    // A name such as /CS0 is looked up in the resources. It may stand for a device space or for an
    // array [/ICCBased stream]; Separation, Indexed, Pattern and the like fail these tests.
    auto named = ObjectValues::member(ObjectValues::member(resources, "/ColorSpace"), space);
    if (named.isName()) {
        return device.contains(named.getName());
    }
    if (!named.isArray() || named.getArrayNItems() != 2 || !named.getArrayItem(0).isName() ||
        named.getArrayItem(0).getName() != "/ICCBased" || !named.getArrayItem(1).isStream()) {
        return false;
    }
    const auto components =
        ObjectValues::integer(named.getArrayItem(1).getDict().getKey("/N")).value_or(0);
    return components == 1 || components == 3 || components == 4;
}

// The content of a page or form XObject, with what its colour operators need.
struct ColorStream {
    std::string content;
    QPDFObjectHandle resources;
    std::string initialSpace;

    // Takes a page or a form XObject and refuses other objects, so rewrite can treat whatever is
    // not a page as a form.
    explicit ColorStream(QPDFObjectHandle holder) {
        if (holder.isPageObject()) {
            content = ContentTokenizer::pageContent(holder);
            // A page may inherit its resources from the page tree, which getAttribute follows; the
            // false asks for them without making a copy.
            resources = QPDFPageObjectHelper(holder).getAttribute("/Resources", false);
            // A page starts in DeviceGray. A form starts with the colour in force where it is
            // drawn, so its initialSpace stays empty and an sc before any cs cannot be edited
            // there.
            initialSpace = "/DeviceGray";
        } else if (holder.isFormXObject()) {
            content = ContentTokenizer::formContent(holder);
            resources = holder.getDict().getKey("/Resources");
        } else {
            throw LocalError(unknownColor);
        }
    }
};

// The content with the listed operators (index -> new colour) rewritten into DeviceRGB, and
// every later sc or scn that relied on the space they selected made to select it again.
std::string rewritten(const ColorStream& stream, const std::map<std::size_t, std::string>& colors) {
    ColorSpaceState spaces(stream.initialSpace);
    std::string written;
    // Everything before this offset has been written or replaced. Text between changes is copied
    // as it stands, so untouched instructions keep their exact bytes.
    std::size_t copied = 0;
    std::size_t found = 0;
    ContentTokenizer::forEachOperator(stream.content, [&](const ParsedOperator& op) {
        const auto color = colors.find(op.index);
        if (color == colors.end()) {
            // Handles operators that are not edited themselves. If an edited "/CS0 cs" became an
            // rg, a following "0 1 0 sc" would be read as RGB, so it is written as "/CS0 cs 0 1 0
            // sc".
            if (const auto space = spaces.reselect(op, unsafeColor); !space.empty()) {
                written.append(stream.content, copied, op.start - copied);
                // Going through unparse escapes special characters in the name again, as in
                // /A#20B.
                written += QPDFObjectHandle::newName(space).unparse() +
                           (ColorSpaceState::strokes(op.name) ? " CS " : " cs ");
                copied = op.start;
            }
            spaces.follow(op);
            return;
        }
        if (!colorOperators.contains(op.name)) {
            throw LocalError(unknownColor);
        }
        // Asked before follow, of the space the operator itself uses: the operand of a cs, the
        // device space of a g, or the current space for an sc.
        if (!rewritableSpace(stream.resources, spaces.spaceOf(op))) {
            throw LocalError(unsafeColor);
        }
        // follow must come before displace, because for a cs or a g it records a fresh side whose
        // displaced flag is false.
        spaces.follow(op);
        written.append(stream.content, copied, op.start - copied);
        written += replacementFor(op.name, componentsOf(color->second));
        // The operands lie between op.start and op.end, so they go together with the operator.
        copied = op.end;
        spaces.displace(op);
        ++found;
    });
    // An index past the last operator is never met in the pass, so the count comes out short.
    if (found != colors.size()) {
        throw LocalError(unknownColor);
    }
    written.append(stream.content, copied);
    return written;
}

// Rewrites the listed operators of one stream (index -> new colour).
void rewrite(QPDF& document, QPDFObjGen objectGeneration,
             const std::map<std::size_t, std::string>& colors) {
    auto holder = document.getObject(objectGeneration);
    const ColorStream stream(holder);
    const auto content = rewritten(stream, colors);
    if (holder.isPageObject()) {
        // The page gets a stream of its own and the old content streams are not altered, so
        // another page that shares one keeps its colours.
        holder.replaceKey("/Contents", QPDFObjectHandle::newStream(&document, content));
    } else {
        // The new data is plain text, so the null filter and decode parameters replace those of
        // the old data.
        holder.replaceStreamData(content, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    }
}

} // namespace

void ColorEdits::apply(QPDF& document, const std::vector<ColorEdit>& edits) {
    // The edits of one stream are applied in a single pass because their indexes count the
    // operators of the original content. A cs inserted for one edit would shift the indexes of the
    // next if the stream were rewritten edit by edit. Two edits with the same id leave the later
    // colour.
    std::map<QPDFObjGen, std::map<std::size_t, std::string>> byStream;
    for (const auto& edit : edits) {
        const auto instruction = instructionOf(edit.id);
        byStream[instruction.stream][instruction.index] = edit.color;
    }
    for (const auto& [stream, colors] : byStream) {
        rewrite(document, stream, colors);
    }
}

} // namespace pelorin::engine
