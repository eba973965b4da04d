#include "engine/inspect/NodeLabels.h"

#include "core/base/Text.h"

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

// What the node shows in /K order; its children are labelled already.
std::string contentText(const std::vector<PDFNode>& nodes, const std::vector<ContentPart>& parts,
                        const MarkTexts& texts) {
    LabelText label;
    for (const auto& part : parts) {
        if (!part.mark) {
            label.add(part.child < nodes.size() ? nodes[part.child].label : std::string());
        } else if (const auto found = texts.find(*part.mark); found != texts.end()) {
            label.add(found->second);
        }
    }
    return label.take();
}

// A tag that shows no text, such as a form field's, is named by what its marks describe.
std::string describedText(const PDFNode& node,
                          const std::map<std::string, std::vector<PDFMark>>* marks) {
    LabelText label;
    const auto found = marks != nullptr ? marks->find(node.id) : decltype(marks->end())();
    if (marks != nullptr && found != marks->end()) {
        for (const auto& mark : found->second) {
            if (label.empty()) {
                label.add(mark.text);
            }
        }
    }
    if (label.empty()) {
        label.add(node.alt);
    }
    return label.take();
}

} // namespace

void NodeLabels::fill(std::vector<PDFNode>& nodes,
                      const std::vector<std::vector<ContentPart>>& parts, const MarkTexts& texts,
                      const std::map<std::string, std::vector<PDFMark>>* marks) {
    // Children follow their parent in the list, so walking it backwards labels them first.
    for (std::size_t i = nodes.size(); i-- > 0;) {
        auto& node = nodes[i];
        LabelText own;
        own.add(node.actualText);
        node.label = own.take();
        if (node.label.empty() && i < parts.size()) {
            node.label = contentText(nodes, parts[i], texts);
        }
        if (node.label.empty()) {
            node.label = describedText(node, marks);
        }
    }
}

} // namespace pelorin::engine
