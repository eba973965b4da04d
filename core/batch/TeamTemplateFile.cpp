/*
 * Converts repair rules to template JSON and back, and plans how parsed rules join the saved ones.
 * Parsing works from the outside in: size, syntax, top-level keys, format and version, then each
 * template in turn, with one set of names carried through the list to catch repeats. Exporting
 * builds the JSON and then parses its own bytes, so a rule that importing would refuse cannot
 * leave in a file. Planning works on rules in memory only and hands back a plan instead of
 * changing either list.
 */
#include "core/batch/TeamTemplateFile.h"

#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "core/json/JsonText.h"

#include <algorithm>
#include <set>

namespace pelorin {

namespace {

using json::Value;

constexpr std::string_view refusal = "This template file was not imported: ";
constexpr std::size_t nameLimit = 120;
constexpr std::size_t languageLimit = 35;
constexpr std::size_t patternLimit = 1000;
// A clashing name keeps this many characters before its suffix, so that a name of 120
// characters with a suffix up to " (imported 100)" stays within 120.
constexpr std::size_t importedNameCut = 106;

[[noreturn]] void refuse(const std::string& reason) {
    throw LocalError(std::string(refusal) + reason);
}

// The object's keys must be exactly `expected`: none missing, none more.
void checkKeys(const Value& object, const std::set<std::string>& expected,
               const std::string& label) {
    // Comparing sets makes the order of keys in the file irrelevant. Callers test for an object
    // first and call this before using at(), which throws a JSON exception instead of a LocalError
    // when a key is absent.
    std::set<std::string> found;
    for (const auto& [key, member] : object.items())
        found.insert(key);
    if (found != expected)
        refuse(label + " has missing or unknown fields.");
}

// A string of at most `limit` characters without control or format characters, unchanged.
std::string checkedText(const Value& value, const std::string& field, const std::string& label,
                        std::size_t limit) {
    if (!value.is_string())
        refuse(label + " has an invalid " + field + ".");
    const auto& text = value.get_ref<const std::string&>();
    // The limit counts graphemes, not bytes, so an accented letter stored in two bytes uses up one
    // character.
    if (Text::graphemeCount(text) > limit)
        refuse(label + " has a " + field + " longer than " + std::to_string(limit) +
               " characters.");
    if (Text::containsControlOrFormat(text))
        refuse(label + " has a " + field + " with control characters.");
    return text;
}

// A JSON Boolean; the numbers 0 and 1 are not.
bool checkedFlag(const Value& value, const std::string& field, const std::string& label) {
    // The type is tested first because get<bool>() on another type would throw a JSON exception
    // instead of the refusal.
    if (!value.is_boolean())
        refuse(label + " has an invalid " + field + " setting.");
    return value.get<bool>();
}

// A title pattern may name only the file name and the existing title.
bool onlyKnownTokens(std::string pattern) {
    // Erases the known tokens from its own copy and refuses if a brace is left: "{filename} -
    // {title}" shrinks to " - " and passes, while "{date}" or a lone "{" fails. A pattern without
    // tokens, even an empty one, passes.
    for (const std::string token : {"{filename}", "{title}"}) {
        for (auto at = pattern.find(token); at != std::string::npos; at = pattern.find(token, at))
            pattern.erase(at, token.size());
    }
    return pattern.find_first_of("{}") == std::string::npos;
}

// Checks one template and builds its rule. `names` holds the lower-cased names of the templates
// before it and gains this one; `label`, such as "template 3", opens each refusal.
LocalRepairRule parsedTemplate(const Value& element, const std::string& label,
                               std::set<std::string>& names) {
    if (!element.is_object())
        refuse(label + " is not an object.");
    checkKeys(element, {"name", "houseStyle", "actions"}, label);
    std::string name = checkedText(element.at("name"), "name", label, nameLimit);
    if (Text::trim(name).empty())
        refuse(label + " has no name.");
    // insert reports false when the lower-cased name is already present, so "Scan" and "scan" in
    // one file clash.
    if (!names.insert(Text::lowercased(name)).second)
        refuse(label + " repeats another template's name.");
    const Value& style = element.at("houseStyle");
    const Value& actions = element.at("actions");
    // Both must be objects before their keys are compared and their members read below.
    if (!style.is_object() || !actions.is_object())
        refuse(label + " is missing its house style or actions.");
    checkKeys(style, {"language", "titlePattern", "displayExistingTitle"}, label);
    checkKeys(actions, {"identifyPDFUA", "fixContrast", "recognizeScans"}, label);
    std::string language = checkedText(style.at("language"), "language", label, languageLimit);
    // An empty language is allowed and skips the tag check.
    if (!language.empty() && !Text::isLanguageTag(language))
        refuse(label + " has an invalid language code.");
    std::string pattern =
        checkedText(style.at("titlePattern"), "title pattern", label, patternLimit);
    if (!onlyKnownTokens(pattern))
        refuse(label + " has a title pattern with an unknown token.");
    const bool displayTitle = checkedFlag(style.at("displayExistingTitle"), "title display", label);
    const bool identify = checkedFlag(actions.at("identifyPDFUA"), "PDF/UA identification", label);
    const bool contrast = checkedFlag(actions.at("fixContrast"), "contrast", label);
    const bool recognition = checkedFlag(actions.at("recognizeScans"), "recognition", label);

    // Off is stored as an absent value, as is an empty title pattern below; templateObject turns
    // absence back into false and "" on export.
    const auto onOrAbsent = [](bool on) { return on ? std::optional<bool>(true) : std::nullopt; };
    return LocalRepairRule::make(std::move(name), std::move(language), displayTitle, identify,
                                 pattern.empty() ? std::nullopt
                                                 : std::optional<std::string>(std::move(pattern)),
                                 onOrAbsent(contrast), onOrAbsent(recognition));
}

// Writes each key even when the rule has no value for it, because checkKeys refuses a template
// with a missing field. The keys here and in parsedTemplate must change together.
json::OrderedValue templateObject(const LocalRepairRule& rule) {
    return json::ObjectWriter()
        .add("name", Text::trim(rule.name))
        .addValue("houseStyle", json::ObjectWriter()
                                    .add("language", rule.language)
                                    .add("titlePattern", rule.titlePattern.value_or(""))
                                    .add("displayExistingTitle", rule.displayExistingTitle)
                                    .take())
        .addValue("actions", json::ObjectWriter()
                                 .add("identifyPDFUA", rule.identifyPDFUA)
                                 .add("fixContrast", rule.fixContrast.value_or(false))
                                 .add("recognizeScans", rule.recognizeScans.value_or(false))
                                 .take())
        .take();
}

// Equal in every field but the identity; the two batch actions only by whether they are on.
bool sameTemplate(const LocalRepairRule& a, const LocalRepairRule& b) {
    // The fields are listed by hand: one added to the rule but not here would let two differing
    // rules count as the same, and plan would then skip the import.
    return a.name == b.name && a.language == b.language &&
           a.displayExistingTitle == b.displayExistingTitle && a.identifyPDFUA == b.identifyPDFUA &&
           a.titlePattern == b.titlePattern &&
           a.fixContrast.value_or(false) == b.fixContrast.value_or(false) &&
           a.recognizeScans.value_or(false) == b.recognizeScans.value_or(false) &&
           a.proposeTags == b.proposeTags;
}

std::string importedName(const std::string& cut, std::size_t attempt) {
    // After a cut of 106 characters, the first attempt gives 117 characters and the second 119.
    return attempt == 1 ? cut + " (imported)" : cut + " (imported " + std::to_string(attempt) + ")";
}

} // namespace

Bytes TeamTemplateFile::exportRules(const std::vector<LocalRepairRule>& rules) {
    if (rules.empty())
        throw LocalError("Save a template before exporting.");
    if (rules.size() > maximumTemplates) {
        throw LocalError("A template file can hold up to " + std::to_string(maximumTemplates) +
                         " templates.");
    }
    json::OrderedValue templates = json::OrderedValue::array();
    for (const auto& rule : rules)
        templates.push_back(templateObject(rule));
    std::string text;
    try {
        text = json::encodeSortedPretty(json::ObjectWriter()
                                            .add("format", std::string(format))
                                            .add("version", version)
                                            .addValue("templates", std::move(templates))
                                            .take());
    } catch (const nlohmann::json::exception&) {
        // Only text that is not UTF-8 cannot be written.
        throw LocalError("These templates could not be written as a template file.");
    }
    Bytes bytes(text.begin(), text.end());
    // The parsed rules are discarded; the call is made for its refusals, for example when a name
    // has 121 characters or two names differ only in letter case.
    parse(bytes);
    return bytes;
}

std::vector<LocalRepairRule> TeamTemplateFile::parse(ByteView bytes) {
    // Tested before parsing, so an oversized file costs no JSON work. Exactly 262,144 bytes, shown
    // as 256 KB, still passes.
    if (bytes.size() > maximumBytes)
        refuse("it is larger than " + std::to_string(maximumBytes / 1024) + " KB.");
    Value document;
    try {
        document = json::parse(textView(bytes));
    } catch (const json::JsonError&) {
        refuse("it is not a JSON object.");
    }
    if (!document.is_object())
        refuse("it is not a JSON object.");
    checkKeys(document, {"format", "version", "templates"}, "the file");
    const Value& formatValue = document.at("format");
    if (!formatValue.is_string() || formatValue.get_ref<const std::string&>() != format)
        refuse("it is not a Pelorin template file.");
    const Value& versionValue = document.at("version");
    // Comparing as double accepts 1 and 1.0 but refuses 1.5, which a conversion to an integer
    // would cut down to 1.
    if (!versionValue.is_number() || versionValue.get<double>() != static_cast<double>(version))
        refuse("it uses a format version this app does not support.");
    const Value& templates = document.at("templates");
    if (!templates.is_array() || templates.empty())
        refuse("it has no templates.");
    if (templates.size() > maximumTemplates)
        refuse("it has more than " + std::to_string(maximumTemplates) + " templates.");

    std::vector<LocalRepairRule> rules;
    std::set<std::string> names;
    // Labels count from 1, so the element at index 0 is reported as "template 1".
    for (std::size_t index = 0; index < templates.size(); ++index)
        rules.push_back(
            parsedTemplate(templates[index], "template " + std::to_string(index + 1), names));
    return rules;
}

TeamTemplateFile::ImportPlan TeamTemplateFile::plan(const std::vector<LocalRepairRule>& importing,
                                                    const std::vector<LocalRepairRule>& saved) {
    std::set<std::string> taken;
    for (const auto& rule : saved)
        taken.insert(Text::lowercased(rule.name));
    ImportPlan plan;
    for (const auto& rule : importing) {
        // This comes before the name check; otherwise importing the same file twice would add
        // renamed copies of rules already saved.
        const bool known = std::ranges::any_of(
            saved, [&](const LocalRepairRule& other) { return sameTemplate(rule, other); });
        if (known) {
            ++plan.alreadySaved;
            continue;
        }
        LocalRepairRule added = rule;
        if (taken.contains(Text::lowercased(rule.name))) {
            const std::string cut = Text::graphemePrefix(rule.name, importedNameCut);
            std::size_t attempt = 1;
            // With "Reports" and "Reports (imported)" taken, the second attempt yields "Reports
            // (imported 2)". The loop ends because the set is finite and each attempt gives a
            // different name.
            while (taken.contains(Text::lowercased(importedName(cut, attempt))))
                ++attempt;
            added.name = importedName(cut, attempt);
            plan.renamed.push_back(rule.name);
        }
        // The final name is reserved for the rest of the file: if "A" became "A (imported)", a
        // later rule named "A (imported)" becomes "A (imported) (imported)".
        taken.insert(Text::lowercased(added.name));
        plan.added.push_back(std::move(added));
    }
    // Counted after identical rules are skipped: 48 saved and 5 parsed, 3 of them already saved,
    // make 50 and pass.
    if (saved.size() + plan.added.size() > maximumTemplates) {
        throw LocalError("Importing would exceed the " + std::to_string(maximumTemplates) +
                         " templates this computer can save. Nothing was imported.");
    }
    return plan;
}

} // namespace pelorin
