#pragma once

#include "core/pdf/PageContent.h"

#include <qpdf/QPDF.hh>

#include <map>
#include <string>
#include <vector>

namespace pelorin::test {

// The operators of content streams as qpdf's own parser reports them (pages through
// QPDFPageObjectHelper::parseContents, forms through QPDFObjectHandle::parseContentStream),
// independent of the page layer's tokenizer: the reference for operator ids.
class QpdfOperators {
public:
    explicit QpdfOperators(QPDF& qpdf) : qpdf_(qpdf) {}

    // The operator names of decoded content.
    static std::vector<std::string> ofContent(const std::string& content);

    // The operator names of the page or form XObject `ref` names (its index is not used).
    const std::vector<std::string>& of(const OperatorRef& ref);

    // The name of the operator `ref` names; empty when there is no such operator.
    std::string at(const OperatorRef& ref);

    // Checks that every id in `content` names an operator of the right kind: text runs name
    // Tj, TJ, ' or "; paths name painting operators or sh; images Do or BI; colour settings
    // their own operator; marked-content entries BDC or BMC; text objects BT; page operators
    // the item's own operator or a Do. Returns a description of each mismatch.
    std::vector<std::string> mismatches(const PageContent& content);

private:
    QPDF& qpdf_;
    std::map<int, std::vector<std::string>> streams_;
};

} // namespace pelorin::test
