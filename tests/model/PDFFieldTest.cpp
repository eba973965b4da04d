#include "core/model/PDFField.h"

#include "tests/support/RecordJson.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

TEST(PDFField, ButtonStatesAbsentAndEmptyStayDistinct) {
    const auto absent = test::readRecord<PDFField>(
        R"({"id":"f1","name":"agree","kind":"Btn","label":"","editable":true})");
    EXPECT_FALSE(absent.buttonStates);
    EXPECT_EQ(test::writeRecord(absent),
              R"({"id":"f1","name":"agree","kind":"Btn","label":"","editable":true})");

    const auto empty = test::readRecord<PDFField>(
        R"({"id":"f1","name":"agree","kind":"Btn","label":"","editable":true,)"
        R"("button_states":[],"selected_state":null})");
    ASSERT_TRUE(empty.buttonStates);
    EXPECT_TRUE(empty.buttonStates->empty());
    EXPECT_FALSE(empty.selectedState);
    EXPECT_EQ(test::writeRecord(empty),
              R"({"id":"f1","name":"agree","kind":"Btn","label":"","editable":true,)"
              R"("button_states":[]})");
}

TEST(PDFField, BrokenFieldsFailAtTheirPath) {
    const test::BrokenDocument cases[] = {
        {"no label", R"({"id":"f","name":"n","kind":"Tx","editable":true})", "label"},
        {"editable as number", R"({"id":"f","name":"n","kind":"Tx","label":"","editable":1})",
         "editable"},
        {"state as number",
         R"({"id":"f","name":"n","kind":"Btn","label":"","editable":true,"button_states":[1]})",
         "button_states[0]"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<PDFField>(broken);
}

} // namespace
} // namespace pelorin
