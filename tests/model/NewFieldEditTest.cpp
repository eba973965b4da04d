#include "core/model/NewFieldEdit.h"

#include "core/base/LocalError.h"
#include "core/base/Uuid.h"

#include "tests/support/RecordJson.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pelorin {
namespace {

using test::BrokenDocument;

constexpr const char* requiredKeys =
    R"({"id":"F1","name":"email","label":"Email","kind":"text","page":1,"bounds":[10,20,110.5,40],)"
    R"("parent":"S1","required":true,"multiline":false})";

constexpr const char* everyKey =
    R"({"id":"F2","name":"colours","label":"Colours","kind":"list","page":2,"bounds":[0,0,50,80],)"
    R"("parent":"S1","required":false,"multiline":false,"options":["Red","Blue"],"value":"",)"
    R"("values":["Blue"],"multi_select":false,"format_hint":"","error_help":"Pick one"})";

TEST(NewFieldEdit, RoundTripsWithAndWithoutOptionalKeys) {
    const auto plain = test::expectRoundTrip<NewFieldEdit>(requiredKeys);
    EXPECT_FALSE(plain.options || plain.value || plain.multiSelect || plain.values ||
                 plain.formatHint || plain.errorHelp);
    EXPECT_EQ(plain.bounds, (std::vector<double>{10, 20, 110.5, 40}));
    const auto full = test::expectRoundTrip<NewFieldEdit>(everyKey);
    EXPECT_EQ(full.multiSelect, false);
    EXPECT_NE(plain, full);
}

TEST(NewFieldEdit, BoundsOfAnyLengthRead) {
    const auto three = test::readRecord<NewFieldEdit>(
        R"({"id":"F","name":"a","label":"","kind":"text","page":1,"bounds":[1,2,3],)"
        R"("parent":"S","required":false,"multiline":false})");
    EXPECT_EQ(three.bounds.size(), 3u);
}

TEST(NewFieldEdit, BrokenDocumentsFailAtTheirPath) {
    const auto without = [](const std::string& key) {
        auto value = json::parse(requiredKeys);
        value.erase(key);
        return value.dump();
    };
    const auto with = [](const std::string& key, const char* member) {
        auto value = json::parse(requiredKeys);
        value[key] = json::parse(member);
        return value.dump();
    };
    const BrokenDocument cases[] = {
        {"no id", without("id"), "id"},
        {"no multiline", without("multiline"), "multiline"},
        {"page as text", with("page", R"("1")"), "page"},
        {"fractional page", with("page", "1.5"), "page"},
        {"text in bounds", with("bounds", R"([1,"2",3,4])"), "bounds[1]"},
        {"number as required", with("required", "1"), "required"},
        {"number in options", with("options", R"(["a",1])"), "options[1]"},
        {"text multi_select", with("multi_select", R"("true")"), "multi_select"},
    };
    for (const auto& broken : cases)
        test::expectFailsAtPath<NewFieldEdit>(broken);
}

TEST(NewFieldEdit, CreateGivesEachControlAFreshUpperCaseId) {
    const auto make = [] {
        return NewFieldEdit::create("name", "Name", "text", 1, {1, 2, 3, 4}, "S", true, false);
    };
    const NewFieldEdit first = make();
    const NewFieldEdit second = make();
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first, second);
    ASSERT_TRUE(Uuid::parse(first.id));
    EXPECT_EQ(Uuid::parse(first.id)->text(), first.id);
    EXPECT_EQ(first.kind, "text");
    EXPECT_TRUE(first.required);
    EXPECT_FALSE(first.options || first.value || first.multiSelect || first.values ||
                 first.formatHint || first.errorHelp);
}

TEST(NewFieldEdit, CreateRefusesBoundsThatAreNotFinite) {
    for (double number : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(test::sentenceOf([&] {
                      NewFieldEdit::create("name", "Name", "text", 1, {1, 2, number, 4}, "S", true,
                                           false);
                  }),
                  "The new field's bounds must be finite numbers.")
            << number;
    }
}

TEST(NewFieldEdit, EqualityKeepsAbsentApartFromEmptyAndFalse) {
    const NewFieldEdit base = test::readRecord<NewFieldEdit>(requiredKeys);
    NewFieldEdit falseMultiSelect = base;
    falseMultiSelect.multiSelect = false;
    NewFieldEdit emptyOptions = base;
    emptyOptions.options.emplace();
    NewFieldEdit decomposedLabel = base;
    decomposedLabel.label = "E\xCC\x81mail";
    NewFieldEdit precomposedLabel = base;
    precomposedLabel.label = "\xC3\x89mail";
    NewFieldEdit otherName = base;
    otherName.name = "Email";
    EXPECT_NE(base, falseMultiSelect);
    EXPECT_NE(base, emptyOptions);
    EXPECT_EQ(decomposedLabel, precomposedLabel);
    EXPECT_NE(base, otherName);
}

} // namespace
} // namespace pelorin
