/*
 * Lists the operators of a content stream with qpdf's parser and uses the lists to check the
 * operator references in a PageContent. A reference gives an object number, a generation and a
 * position among that object's operators. mismatches looks up each name through at, which relies
 * on of to parse an object on first use and keep its names in streams_.
 */
#include "tests/pdf/QpdfOperators.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <set>

namespace pelorin::test {

namespace {

// Keeps operators and skips operands, so a name's place in the list is its operator index: "0 g
// /F1 12 Tf" gives g at 0 and Tf at 1. The vector belongs to the caller and must outlive the
// collector.
class NameCollector : public QPDFObjectHandle::ParserCallbacks {
public:
    explicit NameCollector(std::vector<std::string>& names) : names_(names) {}
    void handleObject(QPDFObjectHandle object) override {
        if (object.isOperator()) {
            names_.push_back(object.getOperatorValue());
        }
    }
    void handleEOF() override {}

private:
    std::vector<std::string>& names_;
};

using Names = std::set<std::string>;

} // namespace

std::vector<std::string> QpdfOperators::ofContent(const std::string& content) {
    // A new stream needs an owning document, so an empty one is made just for the parse.
    QPDF scratch;
    scratch.emptyPDF();
    std::vector<std::string> names;
    NameCollector collector(names);
    QPDFObjectHandle::parseContentStream(scratch.newStream(content), &collector);
    return names;
}

const std::vector<std::string>& QpdfOperators::of(const OperatorRef& ref) {
    // Only the object number is the key, so a later call with another generation gets the same
    // list. Map entries stay put when others are added, which keeps returned references valid.
    auto [found, added] = streams_.try_emplace(ref.stream);
    if (added) {
        auto object = qpdf_.getObjectByID(ref.stream, ref.generation);
        NameCollector collector(found->second);
        if (object.isStream()) {
            QPDFObjectHandle::parseContentStream(object, &collector);
        } else {
            // A page is a dictionary whose contents may span several streams; they are parsed as
            // one, so indexes run on across them.
            QPDFPageObjectHelper(object).parseContents(&collector);
        }
    }
    return found->second;
}

std::string QpdfOperators::at(const OperatorRef& ref) {
    const auto& names = of(ref);
    if (ref.index < 0 || static_cast<std::size_t>(ref.index) >= names.size()) {
        return {};
    }
    return names[static_cast<std::size_t>(ref.index)];
}

std::vector<std::string> QpdfOperators::mismatches(const PageContent& content) {
    std::vector<std::string> found;
    auto check = [&](const char* what, const OperatorRef& ref, const Names& allowed) {
        if (ref.index < 0) {
            return; // an unindexed stream
        }
        auto name = at(ref);
        // An index past the end yields an empty name, which is in no allowed set and is therefore
        // reported.
        if (!allowed.contains(name)) {
            found.push_back(std::string(what) + " names '" + name + "' at " +
                            std::to_string(ref.stream) + "/" + std::to_string(ref.index));
        }
    };
    auto checkPageOperator = [&](const OperatorRef& op, const OperatorRef& pageOperator,
                                 const char* what) {
        // When the two references differ, the item was not drawn directly by the page's own
        // operator, so the page must name the Do that led to it.
        if (!(op == pageOperator)) {
            check(what, pageOperator, {"Do"});
        }
    };
    for (const auto& run : content.runs) {
        check("text run", run.op, {"Tj", "TJ", "'", "\""});
        check("text object", run.textObject, {"BT"});
        checkPageOperator(run.op, run.pageOperator, "run page operator");
    }
    for (const auto& path : content.paths) {
        check("path", path.op, {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "sh"});
        checkPageOperator(path.op, path.pageOperator, "path page operator");
    }
    for (const auto& image : content.images) {
        check("image", image.op, {"Do", "BI"});
        checkPageOperator(image.op, image.pageOperator, "image page operator");
    }
    for (const auto& setting : content.colorSettings) {
        check("colour setting", setting.op, {setting.operatorName});
        checkPageOperator(setting.op, setting.pageOperator, "colour page operator");
    }
    for (const auto& entry : content.markedContent) {
        check("marked content", entry.op, {"BDC", "BMC"});
    }
    return found;
}

} // namespace pelorin::test
