// The level A rules of PDF/A on the tagged fixture: each row changes the catalog or the structure
// tree in one way and must fail exactly its rule of the flavour on top of what the unchanged
// tagged fixture fails there.

#include "tests/validator/PdfaFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin::validator {
namespace {

using test::PdfFixture;
using namespace PdfaFixtures;

// The tagged fixture with `key` of its catalog set to `value` (PDF syntax).
Bytes taggedWithCatalogEntry(const std::string& key, const std::string& value) {
    return PdfFixture::edited(PdfFixture::tagged(), [&](QPDF& pdf) {
        pdf.getRoot().replaceKey(key, QPDFObjectHandle::parse(value));
    });
}

// The tagged fixture with the role map of its structure tree set to `roleMap` (PDF syntax).
Bytes taggedWithRoleMap(const std::string& roleMap) {
    return PdfFixture::edited(PdfFixture::tagged(), [&](QPDF& pdf) {
        pdf.getRoot()
            .getKey("/StructTreeRoot")
            .replaceKey("/RoleMap", QPDFObjectHandle::parse(roleMap));
    });
}

Bytes taggedWithoutStructureTree() {
    return PdfFixture::edited(PdfFixture::tagged(),
                              [](QPDF& pdf) { pdf.getRoot().removeKey("/StructTreeRoot"); });
}

TEST(PdfaStructureRules, EachChangeFailsExactlyItsRule) {
    const RuleCase cases[] = {
        {"content not marked", [] { return taggedWithCatalogEntry("/MarkInfo", "<< >>"); }, "1a",
         "6.8.2.2-1"},
        {"content marked false",
         [] { return taggedWithCatalogEntry("/MarkInfo", "<< /Marked false >>"); }, "2a",
         "6.7.2.2-1"},
        {"no structure tree", taggedWithoutStructureTree, "1a", "6.8.3.3-1"},
        {"no structure tree", taggedWithoutStructureTree, "3a", "6.7.3.3-1"},
        {"non-standard type without a mapping", [] { return taggedWithRoleMap("<< >>"); }, "1a",
         "6.8.3.4-1"},
        {"non-standard type without a mapping", [] { return taggedWithRoleMap("<< >>"); }, "2a",
         "6.7.3.4-1"},
        {"circular mapping",
         [] { return taggedWithRoleMap("<< /Callout /P /Aside /Box /Box /Aside >>"); }, "1a",
         "6.8.3.4-2"},
        {"circular mapping",
         [] { return taggedWithRoleMap("<< /Callout /P /Aside /Box /Box /Aside >>"); }, "3a",
         "6.7.3.4-2"},
        {"standard type remapped", [] { return taggedWithRoleMap("<< /Callout /P /Span /P >>"); },
         "2a", "6.7.3.4-3"},
        {"language subtag with a digit", [] { return taggedWithCatalogEntry("/Lang", "(es-419)"); },
         "1a", "6.8.4-1"},
        {"language tag with a digit first", [] { return taggedWithCatalogEntry("/Lang", "(1en)"); },
         "2a", "6.7.4-1"},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(addedFailures(c.bytes(), c.flavour, PdfFixture::tagged()),
                  std::set<std::string>{c.rule})
            << c.change << " (" << c.flavour << ")";
    }
}

// The empty text says the language is unknown; RFC 3066 allows digits after the first subtag,
// RFC 1766 does not.
TEST(PdfaStructureRules, LanguageIdentifiersOfEachPart) {
    EXPECT_TRUE(
        addedFailures(taggedWithCatalogEntry("/Lang", "()"), "1a", PdfFixture::tagged()).empty());
    EXPECT_TRUE(
        addedFailures(taggedWithCatalogEntry("/Lang", "()"), "2a", PdfFixture::tagged()).empty());
    EXPECT_TRUE(
        addedFailures(taggedWithCatalogEntry("/Lang", "(es-419)"), "3a", PdfFixture::tagged())
            .empty());
}

} // namespace
} // namespace pelorin::validator
