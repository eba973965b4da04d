#include "engine/inspect/NodeLabels.h"

#include "core/base/Text.h"

#include <unordered_map>

namespace pelorin::engine {

namespace {

// Joins texts with spaces until the result is long enough to be cut to a label.
class LabelText {
public:
    void add(const std::string& text) {
        if (full() || text.empty()) {
            return;
        }
        if (!text_.empty()) {
            text_ += ' ';
        }
        text_ += text;
    }

    bool full() const { return text_.size() >= 4 * NodeLabels::maximumCharacters; }
    bool empty() const { return text_.empty(); }

    std::string take() const {
        return Text::graphemePrefix(Text::collapse(text_), NodeLabels::maximumCharacters);
    }

private:
    std::string text_;
};

std::string ownText(const PDFNode& node, const std::map<std::string, std::vector<PDFMark>>* marks) {
    LabelText label;
    label.add(node.actualText);
    if (!label.empty() || marks == nullptr) {
        return label.take();
    }
    const auto found = marks->find(node.id);
    if (found == marks->end()) {
        return {};
    }
    for (const auto& mark : found->second) {
        if (mark.kind == "text") {
            label.add(mark.text);
        }
    }
    // A tag that shows no text, such as a form field's, is named by what its marks describe.
    for (const auto& mark : found->second) {
        if (label.empty()) {
            label.add(mark.text);
        }
    }
    return label.take();
}

} // namespace

void NodeLabels::fill(std::vector<PDFNode>& nodes,
                      const std::map<std::string, std::vector<PDFMark>>* marks) {
    std::unordered_map<std::string, std::size_t> indexOf;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        indexOf.try_emplace(nodes[i].id, i);
    }
    // Children follow their parent in the list, so walking it backwards labels them first.
    for (std::size_t i = nodes.size(); i-- > 0;) {
        auto& node = nodes[i];
        node.label = ownText(node, marks);
        if (!node.label.empty()) {
            continue;
        }
        LabelText label;
        for (const auto& child : node.children) {
            if (const auto found = indexOf.find(child);
                found != indexOf.end() && found->second > i) {
                label.add(nodes[found->second].label);
            }
        }
        if (label.empty()) {
            label.add(node.alt);
        }
        node.label = label.take();
    }
}

} // namespace pelorin::engine
