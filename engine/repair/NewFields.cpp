#include "engine/repair/NewFields.h"

#include "core/base/Finite.h"
#include "core/base/LocalError.h"
#include "core/base/Text.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/PageNumbers.h"
#include "engine/repair/AnnotationTags.h"
#include "engine/repair/FieldAppearance.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <optional>
#include <set>

namespace pelorin::engine {

namespace {

const std::string unknownPage = "The draft adds a form control on a page this PDF does not have.";
const std::string badBounds =
    "The draft places a form control outside its page or with bounds that are not numbers.";
const std::string takenName = "The draft adds a form control whose name is not a valid field "
                              "name or is already used by this PDF or the draft.";
const std::string unknownKind =
    "The draft adds a form control of a kind that this PDF engine does not make.";
const std::string unknownParent =
    "The draft adds a form control to a container that is not among the tags.";
const std::string reservedOption =
    "A radio group cannot have the option \"Off\", which PDF reserves for no selection.";

constexpr std::int64_t requiredFlag = 1 << 1;
constexpr std::int64_t noToggleToOffFlag = 1 << 14;
constexpr std::int64_t radioFlag = 1 << 15;
constexpr std::int64_t multilineFlag = 1 << 12;
constexpr std::int64_t comboFlag = 1 << 17;
constexpr std::int64_t multiSelectFlag = 1 << 21;
constexpr std::int64_t printFlag = 1 << 2;

QPDFObjectHandle name(const std::string& text) {
    return QPDFObjectHandle::newName("/" + text);
}

QPDFObjectHandle textString(const std::string& text) {
    return QPDFObjectHandle::newUnicodeString(text);
}

QPDFObjectHandle textArray(const std::vector<std::string>& texts) {
    auto array = QPDFObjectHandle::newArray();
    for (const auto& text : texts) {
        array.appendItem(textString(text));
    }
    return array;
}

// Where a control lies: its page and its rectangle there.
struct Placement {
    QPDFObjectHandle page;
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
};

Placement placementOf(const PageNumbers& pages, const NewFieldEdit& control) {
    auto page = pages.page(control.page);
    if (page.isNull()) {
        throw LocalError(unknownPage);
    }
    const auto& bounds = control.bounds;
    if (bounds.size() != 4 || !allFinite(bounds) || bounds[0] >= bounds[2] ||
        bounds[1] >= bounds[3]) {
        throw LocalError(badBounds);
    }
    const auto media = ObjectValues::rectangle(QPDFPageObjectHelper(page).getMediaBox());
    if (!media || bounds[0] < (*media)[0] || bounds[1] < (*media)[1] || bounds[2] > (*media)[2] ||
        bounds[3] > (*media)[3]) {
        throw LocalError(badBounds);
    }
    return {page, bounds[0], bounds[1], bounds[2], bounds[3]};
}

std::vector<std::string> linesOf(const NewFieldEdit& control) {
    const auto value = control.value.value_or("");
    if (!control.multiline) {
        return {value};
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (auto end = value.find('\n'); end != std::string::npos; end = value.find('\n', start)) {
        lines.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(value.substr(start));
    return lines;
}

// The selected options of a choice control.
std::vector<std::string> selectionsOf(const NewFieldEdit& control) {
    if (control.multiSelect == true) {
        return control.values.value_or(std::vector<std::string>{});
    }
    const auto value = control.value.value_or("");
    return value.empty() ? std::vector<std::string>{} : std::vector<std::string>{value};
}

// The place among `options` of the option canonically equivalent to `text`: a value typed with a
// combining accent still names the option written with the precomposed letter.
std::optional<std::size_t> optionIndex(const std::vector<std::string>& options,
                                       const std::string& text) {
    const auto found = std::ranges::find_if(options, [&text](const std::string& option) {
        return Text::canonicallyEqual(option, text);
    });
    return found == options.end()
               ? std::nullopt
               : std::optional(static_cast<std::size_t>(found - options.begin()));
}

class FormWriter {
public:
    FormWriter(QPDF& document, const FormFields& existing, const TagElements& containers)
        : document_(document), containers_(containers) {
        for (const auto& field : existing.fields) {
            names_.insert(field.name.substr(0, field.name.find('.')));
        }
        if (document.getRoot().getKey("/StructTreeRoot").isDictionary()) {
            tags_.emplace(document);
        }
        prepareForm();
    }

    void add(const NewFieldEdit& control, const Placement& placement) {
        if (!Text::isFieldName(control.name) || !names_.insert(control.name).second) {
            throw LocalError(takenName);
        }
        parent_ = QPDFObjectHandle::newNull();
        if (tags_) {
            const auto found = containers_.find(control.parent);
            if (found == containers_.end()) {
                throw LocalError(unknownParent);
            }
            parent_ = found->second;
        }
        auto field = fieldOf(control, placement);
        field.replaceKey("/T", textString(control.name));
        field.replaceKey("/TU", textString(control.accessibleDescription()));
        fields_.appendItem(field);
    }

private:
    void prepareForm() {
        auto catalog = document_.getRoot();
        auto form = catalog.getKey("/AcroForm");
        if (!form.isDictionary()) {
            form = document_.makeIndirectObject(QPDFObjectHandle::newDictionary());
            catalog.replaceKey("/AcroForm", form);
        }
        fields_ = form.getKey("/Fields");
        if (!fields_.isArray()) {
            fields_ = QPDFObjectHandle::newArray();
            form.replaceKey("/Fields", fields_);
        }
        if (!form.getKey("/DR").isDictionary()) {
            form.replaceKey("/DR", QPDFObjectHandle::newDictionary());
        }
        auto fonts = form.getKey("/DR").getKey("/Font");
        if (!fonts.isDictionary()) {
            fonts = QPDFObjectHandle::newDictionary();
            form.getKey("/DR").replaceKey("/Font", fonts);
        }
        fontName_ = "Helv";
        for (int suffix = 1; fonts.hasKey("/" + fontName_); ++suffix) {
            fontName_ = "Helv" + std::to_string(suffix);
        }
        font_ = document_.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
        fonts.replaceKey("/" + fontName_, font_);
        if (!form.hasKey("/DA")) {
            form.replaceKey("/DA", textString("/" + fontName_ + " 0 Tf 0 g"));
        }
    }

    QPDFObjectHandle fieldOf(const NewFieldEdit& control, const Placement& placement) {
        std::int64_t flags = control.required ? requiredFlag : 0;
        if (control.kind == "radio") {
            return radioGroup(control, placement, flags);
        }
        const FieldAppearance look =
            lookOf(placement.right - placement.left, placement.top - placement.bottom);
        if (control.kind == "checkbox") {
            const auto state = control.value == "Yes" ? "Yes" : "Off";
            auto states = QPDFObjectHandle::newDictionary();
            states.replaceKey("/Yes", appearance(look, look.checkBox(true)));
            states.replaceKey("/Off", appearance(look, look.checkBox(false)));
            auto widget = widgetOf(placement, states);
            widget.replaceKey("/FT", name("Btn"));
            widget.replaceKey("/V", name(state));
            widget.replaceKey("/AS", name(state));
            return withFlags(widget, flags);
        }
        if (control.kind == "text") {
            flags |= control.multiline ? multilineFlag : 0;
            auto widget = widgetOf(placement, appearance(look, look.text(linesOf(control))));
            widget.replaceKey("/FT", name("Tx"));
            if (!control.value.value_or("").empty()) {
                widget.replaceKey("/V", textString(*control.value));
            }
            return withText(withFlags(widget, flags), look);
        }
        if (control.kind == "dropdown" || control.kind == "list") {
            return choice(control, placement, look, flags);
        }
        throw LocalError(unknownKind);
    }

    QPDFObjectHandle choice(const NewFieldEdit& control, const Placement& placement,
                            const FieldAppearance& look, std::int64_t flags) {
        const auto options = control.options.value_or(std::vector<std::string>{});
        const bool dropdown = control.kind == "dropdown";
        // The value names its options as /Opt spells them, so a viewer matches them byte for byte.
        std::vector<std::string> selections;
        std::vector<bool> selected(options.size(), false);
        for (const auto& selection : selectionsOf(control)) {
            const auto index = optionIndex(options, selection);
            selections.push_back(index ? options[*index] : selection);
            if (index) {
                selected[*index] = true;
            }
        }
        auto indices = QPDFObjectHandle::newArray();
        for (std::size_t index = 0; index < options.size(); ++index) {
            if (selected[index]) {
                indices.appendItem(QPDFObjectHandle::newInteger(static_cast<long long>(index)));
            }
        }
        const auto content = dropdown ? look.text({selections.empty() ? "" : selections.front()})
                                      : look.list(options, selected);
        auto widget = widgetOf(placement, appearance(look, content));
        widget.replaceKey("/FT", name("Ch"));
        widget.replaceKey("/Opt", textArray(options));
        flags |= dropdown ? comboFlag : 0;
        flags |= control.multiSelect == true && !dropdown ? multiSelectFlag : 0;
        if (selections.size() == 1) {
            widget.replaceKey("/V", textString(selections.front()));
        } else if (selections.size() > 1) {
            widget.replaceKey("/V", textArray(selections));
        }
        if (!dropdown && indices.getArrayNItems() > 0) {
            widget.replaceKey("/I", indices);
        }
        return withText(withFlags(widget, flags), look);
    }

    // A radio group: the field, and one kid widget per option in equal rows from the top.
    QPDFObjectHandle radioGroup(const NewFieldEdit& control, const Placement& placement,
                                std::int64_t flags) {
        const auto options = control.options.value_or(std::vector<std::string>{});
        if (std::ranges::find(options, "Off") != options.end()) {
            throw LocalError(reservedOption);
        }
        const auto chosen = optionIndex(options, control.value.value_or(""));
        auto field = document_.makeIndirectObject(QPDFObjectHandle::newDictionary());
        field.replaceKey("/FT", name("Btn"));
        field.replaceKey("/V", name(chosen ? options[*chosen] : "Off"));
        auto kids = QPDFObjectHandle::newArray();
        const double row = (placement.top - placement.bottom) /
                           static_cast<double>(std::max<std::size_t>(options.size(), 1));
        for (std::size_t index = 0; index < options.size(); ++index) {
            auto place = placement;
            place.top = placement.top - row * static_cast<double>(index);
            place.bottom = place.top - row;
            const auto look = lookOf(place.right - place.left, row);
            auto states = QPDFObjectHandle::newDictionary();
            states.replaceKey(name(options[index]).getName(),
                              appearance(look, look.radioButton(true, options[index])));
            states.replaceKey("/Off", appearance(look, look.radioButton(false, options[index])));
            auto widget = widgetOf(place, states);
            widget.replaceKey("/Parent", field);
            widget.replaceKey("/AS", name(chosen == index ? options[index] : "Off"));
            kids.appendItem(widget);
        }
        field.replaceKey("/Kids", kids);
        return withFlags(field, flags | radioFlag | noToggleToOffFlag);
    }

    FieldAppearance lookOf(double width, double height) const {
        return FieldAppearance{width, height, fontName_};
    }

    QPDFObjectHandle appearance(const FieldAppearance& look, const std::string& content) {
        auto stream = QPDFObjectHandle::newStream(&document_, content);
        auto dictionary = stream.getDict();
        dictionary.replaceKey("/Type", name("XObject"));
        dictionary.replaceKey("/Subtype", name("Form"));
        dictionary.replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                           0, 0, look.width, look.height)));
        auto fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/" + fontName_, font_);
        auto resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
        dictionary.replaceKey("/Resources", resources);
        return stream;
    }

    // A printable widget on its page, tagged in a tagged document.
    QPDFObjectHandle widgetOf(const Placement& placement, QPDFObjectHandle normal) {
        auto widget = document_.makeIndirectObject(QPDFObjectHandle::newDictionary());
        widget.replaceKey("/Type", name("Annot"));
        widget.replaceKey("/Subtype", name("Widget"));
        widget.replaceKey("/Rect",
                          QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                              placement.left, placement.bottom, placement.right, placement.top)));
        widget.replaceKey("/P", placement.page);
        widget.replaceKey("/F", QPDFObjectHandle::newInteger(printFlag));
        widget.replaceKey("/MK", QPDFObjectHandle::parse("<< /BC [0] /BG [1] >>"));
        auto appearances = QPDFObjectHandle::newDictionary();
        appearances.replaceKey("/N", normal);
        widget.replaceKey("/AP", appearances);
        auto page = placement.page;
        auto annotations = page.getKey("/Annots");
        if (!annotations.isArray()) {
            annotations = QPDFObjectHandle::newArray();
            page.replaceKey("/Annots", annotations);
        }
        annotations.appendItem(widget);
        page.replaceKey("/Tabs", name("S"));
        if (tags_) {
            tags_->attach(parent_, "Form", widget, page);
        }
        return widget;
    }

    static QPDFObjectHandle withFlags(QPDFObjectHandle field, std::int64_t flags) {
        if (flags != 0) {
            field.replaceKey("/Ff", QPDFObjectHandle::newInteger(flags));
        }
        return field;
    }

    // The default appearance that viewers build the variable text's appearance from.
    QPDFObjectHandle withText(QPDFObjectHandle field, const FieldAppearance& look) const {
        field.replaceKey("/DA",
                         textString("/" + fontName_ + " " +
                                    QUtil::double_to_string(look.textSize(), 2) + " Tf 0 g"));
        return field;
    }

    QPDF& document_;
    const TagElements& containers_;
    std::set<std::string> names_;
    std::optional<AnnotationTags> tags_;
    QPDFObjectHandle fields_;
    QPDFObjectHandle font_;
    std::string fontName_;
    QPDFObjectHandle parent_;
};

} // namespace

void NewFields::add(QPDF& document, const PageNumbers& pages, const FormFields& existing,
                    const TagElements& containers, const std::vector<NewFieldEdit>& controls) {
    if (controls.empty()) {
        return;
    }
    FormWriter writer(document, existing, containers);
    for (const auto& control : controls) {
        writer.add(control, placementOf(pages, control));
    }
}

} // namespace pelorin::engine
