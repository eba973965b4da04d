#include "engine/repair/StaleMarks.h"

#include "core/pdf/ContentTokenizer.h"
#include "engine/inspect/ObjectValues.h"

#include <algorithm>
#include <exception>

namespace pelorin::engine {

namespace {

bool isStale(const ParsedOperator& op, QPDFObjectHandle resources, bool artifacts) {
    if (op.operands.empty()) {
        return false;
    }
    auto tag = op.operands.front();
    if (artifacts && tag.isName() && tag.getName() == "/Artifact") {
        return true;
    }
    if (op.name != "BDC" || op.operands.size() != 2) {
        return false;
    }
    auto properties = op.operands[1];
    if (properties.isName()) {
        properties = ObjectValues::member(ObjectValues::member(resources, "/Properties"),
                                          properties.getName());
    }
    return ObjectValues::integer(ObjectValues::member(properties, "/MCID")).has_value();
}

} // namespace

std::vector<bool> StaleMarks::of(const std::string& content, QPDFObjectHandle resources,
                                 bool artifacts) {
    std::vector<bool> dropped;
    std::vector<std::pair<std::size_t, bool>> open; // each open sequence's BDC or BMC: stale?
    bool any = false;
    ContentTokenizer::forEachOperator(content, [&](const ParsedOperator& op) {
        dropped.push_back(false);
        if (op.name == "BDC" || op.name == "BMC") {
            const bool stale = isStale(op, resources, artifacts);
            open.emplace_back(op.index, stale);
            dropped.back() = stale;
            any = any || stale;
        } else if (op.name == "EMC" && !open.empty()) {
            dropped.back() = open.back().second;
            open.pop_back();
        }
    });
    if (!any) {
        dropped.clear();
    }
    return dropped;
}

std::string StaleMarks::without(const std::string& content, const std::vector<bool>& dropped) {
    if (std::ranges::find(dropped, true) == dropped.end()) {
        return content;
    }
    std::string kept;
    kept.reserve(content.size());
    std::size_t copied = 0;
    ContentTokenizer::forEachOperator(content, [&](const ParsedOperator& op) {
        if (op.index < dropped.size() && dropped[op.index]) {
            kept.append(content, copied, op.start - copied);
            kept += ' '; // keeps the tokens on either side apart
            copied = op.end;
        }
    });
    kept.append(content, copied);
    return kept;
}

void StaleMarks::clearForms(QPDFObjectHandle resources, std::set<QPDFObjGen>& visited) {
    std::vector<QPDFObjectHandle> pending{resources};
    while (!pending.empty()) {
        auto forms = ObjectValues::member(pending.back(), "/XObject");
        pending.pop_back();
        if (!forms.isDictionary()) {
            continue;
        }
        for (auto& [name, form] : forms.ditems()) {
            if (!form.isStream() || !form.isIndirect() ||
                ObjectValues::name(form.getDict().getKey("/Subtype")) != "Form" ||
                !visited.insert(form.getObjGen()).second) {
                continue;
            }
            auto dictionary = form.getDict();
            dictionary.removeKey("/StructParents");
            dictionary.removeKey("/StructParent");
            const auto own = dictionary.getKey("/Resources");
            pending.push_back(own);
            try {
                const auto content = ContentTokenizer::formContent(form);
                const auto dropped = of(content, own, true);
                if (!dropped.empty()) {
                    form.replaceStreamData(without(content, dropped), QPDFObjectHandle::newNull(),
                                           QPDFObjectHandle::newNull());
                }
            } catch (const std::exception&) {
                // Content that cannot be read is left as it is: nothing of it can be rewritten.
            }
        }
    }
}

} // namespace pelorin::engine
