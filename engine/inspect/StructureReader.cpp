#include "engine/inspect/StructureReader.h"

#include "core/base/Text.h"
#include "engine/inspect/ElementAttributes.h"
#include "engine/inspect/Numbers.h"
#include "engine/inspect/ObjectValues.h"
#include "engine/inspect/PageNumbers.h"
#include "engine/inspect/RoleMap.h"

#include <map>
#include <set>
#include <string_view>

namespace pelorin::engine {

namespace {

constexpr std::size_t noNode = static_cast<std::size_t>(-1);

bool isOneOf(std::string_view role, std::initializer_list<std::string_view> roles) {
    for (const auto candidate : roles) {
        if (role == candidate) {
            return true;
        }
    }
    return false;
}

bool isCell(std::string_view role) {
    return isOneOf(role, {"TH", "TD"});
}

// Tags whose role a repair may switch between paragraph, headings and table cells.
bool mayChangeRole(std::string_view role) {
    return isOneOf(role, {"P", "H", "H1", "H2", "H3", "H4", "H5", "H6", "TH", "TD"});
}

// Tags whose meaning lies in what they show, so they take alternative text.
bool takesAlternative(std::string_view role) {
    return isOneOf(role, {"Figure", "Formula", "Form", "Link", "Annot"});
}

std::string scopeOf(QPDFObjectHandle value) {
    const auto scope = ObjectValues::name(value);
    return isOneOf(scope, {"Row", "Column", "Both"}) ? scope : std::string();
}

std::int64_t spanOf(QPDFObjectHandle value) {
    const auto span = ObjectValues::integer(value);
    return span && *span >= 1 ? *span : 1;
}

// What is wrong with an element's own /Lang text string, `text` as read: ISO 14289-1, 7.2 wants
// a Language-Tag wherever the entry is present, and an empty one, though it reads like no entry
// at all, names no language. An entry that is no string is no language entry and is left alone.
std::optional<std::string> languageIssueOf(QPDFObjectHandle entry, const std::string& text) {
    if (!entry.isString()) {
        return std::nullopt;
    }
    if (text.empty()) {
        return "This tag's language is set but empty. Give it a language code such as en or "
               "en-GB.";
    }
    if (!Text::isLanguageTag(text)) {
        return "This tag's language is not a valid language code such as en or en-GB.";
    }
    return std::nullopt;
}

// One open /K: the kids of an element (or of the tree root) still to be looked at.
struct Frame {
    std::size_t node = noNode; // the element; noNode for the structure tree root
    std::string idBase;        // what the ids of direct kids extend
    QPDFObjectHandle kids;     // the /K value
    int count = 0;             // kids in it
    int next = 0;
    QPDFObjectHandle page; // the /Pg in force
    int depth = 0;         // depth of element kids
};

class Walk {
public:
    Walk(const PageNumbers& pages, QPDFObjectHandle root, StructureReader::Result& result)
        : pages_(pages), roles_(root.getKey("/RoleMap")), classMap_(root.getKey("/ClassMap")),
          result_(result) {}

    void run(QPDFObjectHandle root, std::string rootId) {
        open(noNode, std::move(rootId), root, QPDFObjectHandle::newNull(), 0);
        while (!frames_.empty()) {
            if (frames_.back().next >= frames_.back().count) {
                frames_.pop_back();
                continue;
            }
            if (++kidsSeen_ > StructureReader::maximumKids) {
                result_.truncated = true;
                break;
            }
            const int index = frames_.back().next++;
            visit(frames_.size() - 1, index);
        }
        finish();
    }

private:
    void open(std::size_t node, std::string idBase, QPDFObjectHandle holder, QPDFObjectHandle page,
              int depth) {
        auto kids = holder.getKey("/K");
        const int count = kids.isArray() ? kids.getArrayNItems() : (kids.isNull() ? 0 : 1);
        frames_.push_back({node, std::move(idBase), kids, count, 0, page, depth});
    }

    void visit(std::size_t frameIndex, int index) {
        Frame& frame = frames_[frameIndex];
        auto kid = frame.kids.isArray() ? frame.kids.getArrayItem(index) : frame.kids;
        if (kid.isInteger()) {
            markedContent(frame, kid, QPDFObjectHandle::newNull());
            return;
        }
        if (!kid.isDictionary()) {
            return;
        }
        const auto type = ObjectValues::name(kid.getKey("/Type"));
        if (type == "MCR" || (type.empty() && kid.hasKey("/MCID") && !kid.hasKey("/S"))) {
            markedContent(frame, kid.getKey("/MCID"), kid);
        } else if (type == "OBJR") {
            objectReference(frame, kid);
        } else if (kid.getKey("/S").isName()) {
            element(frameIndex, kid, index);
        }
    }

    // An MCID, given alone or by a marked-content reference (`reference`, else null).
    void markedContent(const Frame& frame, QPDFObjectHandle mcid, QPDFObjectHandle reference) {
        if (frame.node == noNode || !mcid.isInteger()) {
            return;
        }
        auto page = ObjectValues::member(reference, "/Pg");
        if (!page.isDictionary()) {
            page = frame.page;
        }
        const auto number = pages_.of(page);
        if (!number) {
            return;
        }
        auto stream = ObjectValues::member(reference, "/Stm");
        const int pageObject = page.getObjectID();
        const int streamObject =
            stream.isStream() && stream.isIndirect() ? stream.getObjectID() : pageObject;
        const MarkKey key{pageObject, streamObject, mcid.getIntValue()};
        if (result_.owners.try_emplace(key, result_.nodes[frame.node].id).second) {
            result_.parts[frame.node].push_back({key, 0});
        }
        ownPage(frame.node, number);
    }

    void objectReference(const Frame& frame, QPDFObjectHandle reference) {
        auto object = reference.getKey("/Obj");
        if (frame.node == noNode || !object.isIndirect() || !object.isDictionary()) {
            return; // no annotation: a whole XObject or a broken reference
        }
        auto page = reference.getKey("/Pg");
        if (!page.isDictionary()) {
            page = frame.page;
        }
        auto number = pages_.of(page);
        if (!number) {
            number = pages_.of(object.getKey("/P"));
        }
        result_.annotations.push_back({result_.nodes[frame.node].id, object.getObjGen(), number});
        ownPage(frame.node, number);
    }

    void ownPage(std::size_t node, std::optional<std::int64_t> number) {
        auto& page = result_.nodes[node].page;
        if (!page && number) {
            page = number;
        }
    }

    void element(std::size_t frameIndex, QPDFObjectHandle object, int index) {
        const Frame& frame = frames_[frameIndex];
        if (frame.depth >= StructureReader::maximumDepth ||
            result_.nodes.size() >= StructureReader::maximumNodes) {
            result_.truncated = true;
            return;
        }
        if (object.isIndirect() && !visited_.insert(object.getObjGen()).second) {
            ++result_.repeated;
            return;
        }
        const auto id = object.isIndirect() ? ObjectValues::reference(object)
                                            : frame.idBase + "/" + Numbers::integer(index);
        const std::size_t node = result_.nodes.size();
        result_.nodes.push_back(describe(object, id, frame));
        result_.elements.push_back(object);
        result_.parts.emplace_back();
        children_.emplace_back();
        headerIds_.push_back(headerIdsOf(object));
        if (frame.node != noNode) {
            result_.nodes[frame.node].children.push_back(id);
            children_[frame.node].push_back(node);
            result_.parts[frame.node].push_back({std::nullopt, node});
        }
        if (auto elementId = object.getKey("/ID"); elementId.isString()) {
            byElementId_.try_emplace(elementId.getStringValue(), id);
        }
        auto page = object.getKey("/Pg");
        if (!page.isDictionary()) {
            page = frame.page;
        }
        const int depth = frame.depth + 1; // `frame` is invalid once a frame is pushed
        open(node, id, object, page, depth);
    }

    PDFNode describe(QPDFObjectHandle object, const std::string& id, const Frame& frame) {
        PDFNode node;
        if (object.isIndirect()) {
            node.objectRef = id;
        }
        node.id = id;
        node.role = ObjectValues::name(object.getKey("/S"));
        node.effectiveRole = roles_.effectiveRole(node.role);
        ++uses_[node.role];
        node.depth = frame.depth;
        if (frame.node != noNode) {
            node.parent = result_.nodes[frame.node].id;
        }
        node.alt = ObjectValues::text(object.getKey("/Alt"));
        const auto language = object.getKey("/Lang");
        node.language = ObjectValues::text(language);
        node.languageIssue = languageIssueOf(language, node.language);
        node.actualText = ObjectValues::text(object.getKey("/ActualText"));
        describeTable(object, node);
        if (node.effectiveRole == "Formula") {
            node.mathml = ElementAttributes::mathml(object);
        }
        node.canChangeRole = mayChangeRole(node.effectiveRole);
        node.canChangeAlt = takesAlternative(node.effectiveRole) || !node.alt.empty();
        return node;
    }

    void describeTable(QPDFObjectHandle object, PDFNode& node) const {
        const auto attribute = [&](const char* key) {
            return ElementAttributes::find(object, classMap_, "/Table", key);
        };
        if (isCell(node.effectiveRole)) {
            node.scope = scopeOf(attribute("/Scope"));
            node.rowSpan = spanOf(attribute("/RowSpan"));
            node.colSpan = spanOf(attribute("/ColSpan"));
        }
        if (node.effectiveRole == "Table") {
            if (auto summary = attribute("/Summary"); summary.isString()) {
                node.summary = ObjectValues::text(summary);
            }
        }
    }

    std::vector<std::string> headerIdsOf(QPDFObjectHandle object) const {
        std::vector<std::string> ids;
        auto headers = ElementAttributes::find(object, classMap_, "/Table", "/Headers");
        for (int i = 0; headers.isArray() && i < headers.getArrayNItems(); ++i) {
            if (auto item = headers.getArrayItem(i); item.isString()) {
                ids.push_back(item.getStringValue());
            }
        }
        return ids;
    }

    void finish() {
        auto& nodes = result_.nodes;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            resolveHeaders(nodes[i], headerIds_[i]);
            nodes[i].canReorder = nodes[i].children.size() >= 2;
        }
        // A tag without content of its own lies where its first child with a page lies.
        for (std::size_t i = nodes.size(); i-- > 0;) {
            for (const auto child : children_[i]) {
                if (nodes[i].page) {
                    break;
                }
                nodes[i].page = nodes[child].page;
            }
        }
        result_.roleMap = roles_.entries(uses_);
    }

    void resolveHeaders(PDFNode& node, const std::vector<std::string>& headerIds) {
        std::set<std::string> listed;
        for (const auto& headerId : headerIds) {
            const auto found = byElementId_.find(headerId);
            if (found == byElementId_.end()) {
                ++result_.unresolvedHeaders;
            } else if (listed.insert(found->second).second) {
                node.headers.push_back(found->second);
            }
        }
    }

    const PageNumbers& pages_;
    RoleMap roles_;
    QPDFObjectHandle classMap_;
    StructureReader::Result& result_;
    std::vector<Frame> frames_;
    std::set<QPDFObjGen> visited_;
    std::size_t kidsSeen_ = 0;
    std::vector<std::vector<std::size_t>> children_;  // node indexes, parallel to nodes
    std::vector<std::vector<std::string>> headerIds_; // raw /Headers, parallel to nodes
    std::map<std::string, std::string> byElementId_;  // element /ID to node id
    std::map<std::string, std::int64_t> uses_;        // tags per role as written
};

} // namespace

StructureReader::Result StructureReader::read(QPDF& document, const PageNumbers& pages) {
    Result result;
    auto catalog = document.getRoot();
    auto root = catalog.getKey("/StructTreeRoot");
    if (!root.isDictionary()) {
        return result;
    }
    result.present = true;
    Walk walk(pages, root, result);
    walk.run(root, ObjectValues::reference(root.isIndirect() ? root : catalog));
    return result;
}

} // namespace pelorin::engine
