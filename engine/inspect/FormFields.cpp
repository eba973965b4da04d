#include "engine/inspect/FormFields.h"

#include "engine/inspect/Numbers.h"
#include "engine/inspect/ObjectValues.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

namespace pelorin::engine {

namespace {

constexpr std::int64_t pushButtonFlag = 1 << 16;
constexpr int maximumKids = 10'000;

const std::string noOnState =
    "This button has no appearance for being selected, so its state cannot be seen.";
const std::string unknownValue = "The saved value of this button is none of its states.";
const std::string mismatchedAppearance = "This button shows a state other than its saved value.";

// A field with what it inherits from its ancestors.
struct PendingField {
    QPDFObjectHandle field;
    std::string id;
    std::string name;
    QPDFObjectHandle type;  // /FT
    QPDFObjectHandle flags; // /Ff
    QPDFObjectHandle value; // /V
    int depth = 0;
};

QPDFObjectHandle own(QPDFObjectHandle field, const char* key, QPDFObjectHandle inherited) {
    return field.hasKey(key) ? field.getKey(key) : inherited;
}

std::vector<std::string> appearanceStates(QPDFObjectHandle widget) {
    std::vector<std::string> states;
    auto normal = ObjectValues::member(widget.getKey("/AP"), "/N");
    if (normal.isDictionary()) {
        for (const auto& key : normal.getKeys()) {
            states.push_back(key.substr(1));
        }
    }
    return states;
}

class ButtonStates {
public:
    ButtonStates(const std::vector<QPDFObjectHandle>& widgets, std::string selected)
        : widgets_(widgets), selected_(std::move(selected)) {}

    void describe(PDFField& field) const {
        std::vector<std::string> states;
        for (const auto& widget : widgets_) {
            for (auto& state : appearanceStates(widget)) {
                if (state != "Off" && std::ranges::find(states, state) == states.end()) {
                    states.push_back(std::move(state));
                }
            }
        }
        const bool hasOnState = !states.empty();
        states.push_back("Off");
        if (!hasOnState) {
            field.stateIssue = noOnState;
        } else if (std::ranges::find(states, selected_) == states.end()) {
            field.stateIssue = unknownValue;
        } else if (!appearancesAgree()) {
            field.stateIssue = mismatchedAppearance;
        }
        field.buttonStates = std::move(states);
        field.selectedState = selected_;
    }

private:
    // Each widget shows the selected state when it has an appearance for it, else "Off".
    bool appearancesAgree() const {
        return std::ranges::all_of(widgets_, [this](QPDFObjectHandle widget) {
            const auto states = appearanceStates(widget);
            const bool canShow = std::ranges::find(states, selected_) != states.end();
            const auto shown = ObjectValues::name(widget.getKey("/AS"));
            if (shown.empty()) {
                return states.size() <= 1;
            }
            return shown == (canShow ? selected_ : "Off");
        });
    }

    const std::vector<QPDFObjectHandle>& widgets_;
    std::string selected_;
};

class FieldWalk {
public:
    explicit FieldWalk(FormFields& result) : result_(result) {}

    void run(QPDFObjectHandle fields, const std::string& holderId) {
        pushKids(fields, holderId, {}, 0);
        while (!pending_.empty() && result_.fields.size() < FormFields::maximumFields) {
            auto field = std::move(pending_.back());
            pending_.pop_back();
            visit(field);
        }
    }

private:
    void pushKids(QPDFObjectHandle kids, const std::string& holderId, const PendingField& parent,
                  int depth) {
        if (!kids.isArray() || depth >= FormFields::maximumDepth) {
            return;
        }
        const int count = std::min(kids.getArrayNItems(), maximumKids);
        for (int i = count; i-- > 0;) { // reversed, so the first kid is taken first
            auto kid = kids.getArrayItem(i);
            if (!kid.isDictionary() || (kid.isIndirect() && visited_.contains(kid.getObjGen()))) {
                continue;
            }
            auto name = parent.name;
            if (const auto partial = ObjectValues::text(kid.getKey("/T")); !partial.empty()) {
                name += (name.empty() ? "" : ".") + partial;
            }
            pending_.push_back({kid,
                                kid.isIndirect() ? ObjectValues::reference(kid)
                                                 : holderId + "/" + Numbers::integer(i),
                                std::move(name), own(kid, "/FT", parent.type),
                                own(kid, "/Ff", parent.flags), own(kid, "/V", parent.value),
                                depth});
        }
    }

    void visit(const PendingField& pending) {
        auto field = pending.field;
        if (field.isIndirect() && !visited_.insert(field.getObjGen()).second) {
            return;
        }
        std::vector<QPDFObjectHandle> widgets;
        bool hasFieldKids = false;
        auto kids = field.getKey("/Kids");
        for (int i = 0; kids.isArray() && i < std::min(kids.getArrayNItems(), maximumKids); ++i) {
            auto kid = kids.getArrayItem(i);
            if (kid.isIndirect() && visited_.contains(kid.getObjGen())) {
                continue; // the field itself or one of its ancestors
            }
            if (kid.isDictionary() && !kid.hasKey("/T")) {
                widgets.push_back(kid);
            } else if (kid.isDictionary()) {
                hasFieldKids = true;
            }
        }
        if (!kids.isArray() || ObjectValues::name(field.getKey("/Subtype")) == "Widget") {
            widgets.insert(widgets.begin(), field);
        }
        if (!hasFieldKids || !widgets.empty()) {
            add(pending, widgets);
        }
        if (hasFieldKids) {
            pushKids(kids, pending.id, pending, pending.depth + 1);
        }
    }

    void add(const PendingField& pending, const std::vector<QPDFObjectHandle>& widgets) {
        auto field = pending.field;
        auto value = pending.value;
        PDFField record;
        record.id = pending.id;
        record.name = pending.name;
        record.kind = ObjectValues::name(pending.type);
        record.label = ObjectValues::text(field.getKey("/TU"));
        record.editable = field.isIndirect() && record.kind != "Sig";
        const auto flags = ObjectValues::integer(pending.flags).value_or(0);
        if (record.kind == "Btn" && (flags & pushButtonFlag) == 0) {
            auto selected = ObjectValues::name(value);
            ButtonStates(widgets, selected.empty() ? "Off" : selected).describe(record);
        }
        if (record.kind == "Sig" && value.isDictionary()) {
            result_.hasSignature = true;
        }
        for (const auto& widget : widgets) {
            if (widget.isIndirect()) {
                result_.fieldOfWidget.try_emplace(widget.getObjGen(), result_.fields.size());
            }
        }
        result_.fields.push_back(std::move(record));
    }

    FormFields& result_;
    std::vector<PendingField> pending_;
    std::set<QPDFObjGen> visited_;
};

} // namespace

FormFields FormFields::read(QPDF& document) {
    FormFields result;
    auto catalog = document.getRoot();
    auto form = catalog.getKey("/AcroForm");
    if (!form.isDictionary()) {
        return result;
    }
    FieldWalk(result).run(form.getKey("/Fields"),
                          ObjectValues::reference(form.isIndirect() ? form : catalog));
    return result;
}

} // namespace pelorin::engine
