/*
 * Converts the page layout facts to and from JSON and compares them. Each type reads and writes
 * the same keys, so a key changed on one side must be changed on the other. The outer type holds
 * lists of the three nested ones and relies on their conversions and comparisons. Free text is
 * compared with `TextEquality::equal`, while numbers, flags, kinds and colors must match exactly.
 */
#include "core/checks/AdvisoryFacts.h"

#include "core/base/TextEquality.h"

namespace pelorin {

using TextEquality::equal;

AdvisoryFacts::ColorLine AdvisoryFacts::ColorLine::fromJson(const json::ObjectReader& reader) {
    // Read in the order of writing, so the first failure reported is the first key written.
    ColorLine line;
    line.page = reader.required<std::int64_t>("page");
    line.kind = reader.required<std::string>("kind");
    line.text = reader.required<std::string>("text");
    line.color = reader.required<std::string>("color");
    // The one key read as optional; the other keys of these types are required.
    line.context = reader.optional<std::string>("context");
    line.neighborColor = reader.required<std::string>("neighbor_color");
    return line;
}

json::OrderedValue AdvisoryFacts::ColorLine::toJson() const {
    return json::ObjectWriter()
        .add("page", page)
        .add("kind", kind)
        .add("text", text)
        .add("color", color)
        .add("context", context)
        .add("neighbor_color", neighborColor)
        .take();
}

bool AdvisoryFacts::ColorLine::operator==(const ColorLine& other) const {
    // `kind` and the two colors are compared as plain strings, without the text rules used for
    // `text` and `context`.
    return page == other.page && kind == other.kind && equal(text, other.text) &&
           color == other.color && neighborColor == other.neighborColor &&
           equal(context, other.context);
}

AdvisoryFacts::ColorPhrase AdvisoryFacts::ColorPhrase::fromJson(const json::ObjectReader& reader) {
    // Braces evaluate from left to right, so the keys are read in the order they are written. The
    // values fill the members by position: swapping the two strings would still compile but mix up
    // phrase and context.
    return {reader.required<std::int64_t>("page"), reader.required<std::string>("phrase"),
            reader.required<std::string>("context")};
}

json::OrderedValue AdvisoryFacts::ColorPhrase::toJson() const {
    return json::ObjectWriter()
        .add("page", page)
        .add("phrase", phrase)
        .add("context", context)
        .take();
}

bool AdvisoryFacts::ColorPhrase::operator==(const ColorPhrase& other) const {
    return page == other.page && equal(phrase, other.phrase) && equal(context, other.context);
}

AdvisoryFacts::Invisible AdvisoryFacts::Invisible::fromJson(const json::ObjectReader& reader) {
    Invisible run;
    run.page = reader.required<std::int64_t>("page");
    run.text = reader.required<std::string>("text");
    // Required rather than defaulting to false, so a run cannot silently be taken as lying outside
    // an image.
    run.overImage = reader.required<bool>("over_image");
    return run;
}

json::OrderedValue AdvisoryFacts::Invisible::toJson() const {
    return json::ObjectWriter()
        .add("page", page)
        .add("text", text)
        .add("over_image", overImage)
        .take();
}

bool AdvisoryFacts::Invisible::operator==(const Invisible& other) const {
    return page == other.page && overImage == other.overImage && equal(text, other.text);
}

AdvisoryFacts AdvisoryFacts::fromJson(const json::ObjectReader& reader) {
    AdvisoryFacts facts;
    // The reason is required even when there is nothing to explain; it is then empty, which is how
    // `colorFinding` knows that the lists can be used.
    facts.reason = reader.required<std::string>("reason");
    facts.invisible = reader.required<std::vector<Invisible>>("invisible");
    facts.colorLines = reader.required<std::vector<ColorLine>>("color_lines");
    facts.colorPhrases = reader.required<std::vector<ColorPhrase>>("color_phrases");
    return facts;
}

json::OrderedValue AdvisoryFacts::toJson() const {
    return json::ObjectWriter()
        .add("reason", reason)
        .add("invisible", invisible)
        .add("color_lines", colorLines)
        .add("color_phrases", colorPhrases)
        .take();
}

bool AdvisoryFacts::operator==(const AdvisoryFacts& other) const {
    // Lists are equal only with the same length and order, so the same lines in another order make
    // the facts differ.
    return colorLines == other.colorLines && colorPhrases == other.colorPhrases &&
           invisible == other.invisible && equal(reason, other.reason);
}

} // namespace pelorin
