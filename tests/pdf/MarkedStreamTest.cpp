/*
 * Checks how a content stream is rewritten with an MP marker in front of the operands of the
 * operators it follows. Each test passes a short literal stream to MarkedStream::build and then
 * looks at the rewritten text, at the list of followed operators with their positions, or at the
 * exception thrown when the limit in the last argument is passed.
 */
#include "core/pdf/internal/MarkedStream.h"

#include "tests/pdf/QpdfOperators.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(MarkedStream, putsAMarkerBeforeTheOperandsOfEachFollowedOperator) {
    const std::string content = "q 1 0 0 rg BT /F1 12 Tf (A)Tj ET Q BI /W 1 /H 1 /CS /G /BPC 8 ID "
                                "\x80 EI 10 10 m 20 20 l S";
    auto stream =
        MarkedStream::build(QPDFObjGen(7, 0), content, QPDFObjectHandle::newNull(), "mk.3.", 6);

    ASSERT_TRUE(stream.indexed);
    EXPECT_EQ(stream.id, QPDFObjGen(7, 0));
    // Positions count from 0 over all operators, followed or not, and BI, ID and EI take one each:
    // q is 0, rg is 1 and S, the thirteenth, is 12.
    EXPECT_EQ(stream.operatorCount, 13u);
    std::vector<std::string> followed;
    for (const auto& op : stream.operators) {
        followed.push_back(std::string(op.name) + "@" + std::to_string(op.index));
    }
    EXPECT_EQ(followed, (std::vector<std::string>{"rg@1", "BT@2", "Tj@4", "ET@5", "BI@7", "S@12"}));
    // The number in a marker's name counts followed operators only, so Tj, operator 4 of the
    // stream, gets marker 2.
    EXPECT_NE(stream.content.find("/mk.3.0 MP\n1 0 0 rg"), std::string::npos);
    EXPECT_NE(stream.content.find("/mk.3.2 MP\n(A)Tj"), std::string::npos);
    EXPECT_NE(stream.content.find("/mk.3.4 MP\nBI /W 1"), std::string::npos);
    EXPECT_EQ(test::QpdfOperators::ofContent(stream.content),
              (std::vector<std::string>{"q", "MP", "rg", "MP", "BT", "Tf", "MP", "Tj", "MP", "ET",
                                        "Q", "MP", "BI", "ID", "EI", "m", "l", "MP", "S"}));
}

TEST(MarkedStream, refusesMoreFollowedOperatorsThanItsLimit) {
    const std::string content = "0 g 0 0 1 1 re f 1 g 0 0 1 1 re f"; // four followed operators
    // Only g and f are followed here, not re. Exactly as many as the limit still builds; one more
    // throws.
    EXPECT_EQ(
        MarkedStream::build(QPDFObjGen(1, 0), content, QPDFObjectHandle::newNull(), "mk.0.", 4)
            .operators.size(),
        4u);
    EXPECT_THROW(
        MarkedStream::build(QPDFObjGen(1, 0), content, QPDFObjectHandle::newNull(), "mk.0.", 3),
        ContentTooLarge);
}

TEST(MarkedStream, resolvesMarkedContentPropertiesInlineAndNamed) {
    auto resources =
        QPDFObjectHandle::parse("<< /Properties << /MC0 << /MCID 3 /ActualText (Named) >> >> >>");
    auto stream = MarkedStream::build(
        QPDFObjGen(1, 0),
        "/P <</MCID 0>> BDC EMC /Span /MC0 BDC EMC /Artifact BMC EMC /X 1 2 BDC EMC", resources,
        "mk.0.", 100);

    ASSERT_EQ(stream.operators.size(), 7u); // the malformed BDC is not followed
    EXPECT_EQ(stream.operators[0].nameOperand, "P");
    EXPECT_EQ(stream.operators[0].mcid, 0);
    EXPECT_EQ(stream.operators[2].nameOperand, "Span");
    EXPECT_EQ(stream.operators[2].mcid, 3);
    EXPECT_EQ(stream.operators[2].actualText, "Named");
    EXPECT_EQ(stream.operators[4].nameOperand, "Artifact");
    EXPECT_FALSE(stream.operators[4].mcid);
    EXPECT_EQ(stream.operators[6].kind, OperatorKind::endMarked);
    // The malformed BDC still takes position 6, so the EMC after it is 7 although it is entry 6 of
    // the list.
    EXPECT_EQ(stream.operators[6].index, 7u);
}

} // namespace
} // namespace pelorin
