#include "Pelorin/ui/widgets/canvas/CanvasReader.h"

#include "tests/canvas/GatedOpener.h"
#include "tests/support/PdfFixture.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

class CanvasReaderTest : public ::testing::Test {
protected:
    GatedOpener gate{false};
    CanvasReader reader{gate.opener()};
    std::vector<std::shared_ptr<const CanvasDocument>> opened;
    const SharedBytes one{PdfFixture::untaggedText(1)};
    const SharedBytes two{PdfFixture::untaggedText(2)};
    const SharedBytes three{PdfFixture::untaggedText(3)};

    CanvasReaderTest() {
        QObject::connect(&reader, &CanvasReader::opened,
                         [this](std::shared_ptr<const CanvasDocument> document) {
                             opened.push_back(std::move(document));
                         });
    }

    // The page count of the document `bytes` opens into; 0 for none.
    int open(const SharedBytes& bytes) {
        opened.clear();
        reader.open(bytes);
        if (!QTest::qWaitFor([&] { return !opened.empty(); }, 10'000))
            return -1;
        return opened.back() ? opened.back()->pageCount() : 0;
    }
};

TEST_F(CanvasReaderTest, ParsesEachDocumentOnceAndKeepsTheLastTwo) {
    // Asked for again while it is parsed, a document is parsed once; the overtaken request
    // reports nothing.
    reader.open(one);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.parses() == 1; }, 10'000));
    reader.open(two);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.parses() == 2; }, 10'000));
    reader.open(one);
    QTest::qWait(100);
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 10'000));
    QTest::qWait(100);
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0]);
    EXPECT_EQ(opened[0]->pageCount(), 1);
    EXPECT_EQ(gate.parses(), 2);

    struct Step {
        const char* name;
        const SharedBytes& bytes;
        int pages;
        int parses;
    };
    const Step steps[] = {
        {"the other kept document", two, 2, 2},
        {"back to the first", one, 1, 2},
        {"a third document", three, 3, 3},
        {"the one that made room for it", two, 2, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(open(step.bytes), step.pages);
        EXPECT_EQ(gate.parses(), step.parses);
    }
    const std::uint64_t serial = opened.back()->serial();
    EXPECT_EQ(open(SharedBytes(PdfFixture::untaggedText(2))), 2);
    EXPECT_EQ(opened.back()->serial(), serial) << "equal bytes elsewhere are the same document";
    EXPECT_EQ(gate.parses(), 4);
    EXPECT_EQ(open(SharedBytes(PdfFixture::notPdf())), 0);
    EXPECT_EQ(open(SharedBytes(PdfFixture::empty())), 0);
}

TEST_F(CanvasReaderTest, ReadsAPageOfAKeptDocumentOnly) {
    gate.open();
    ASSERT_EQ(open(two), 2);
    const std::uint64_t serial = opened.back()->serial();
    std::vector<std::shared_ptr<const CanvasPageText>> read;
    QObject::connect(&reader, &CanvasReader::pageRead,
                     [&](std::shared_ptr<const CanvasPageText> text) { read.push_back(text); });
    reader.readPage(serial, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !read.empty(); }, 10'000));
    EXPECT_EQ(read[0]->document, serial);
    EXPECT_EQ(read[0]->page, 1);
    EXPECT_TRUE(read[0]->text.startsWith(QStringLiteral("Page 2\nThe quick brown fox")));

    read.clear();
    reader.readPage(serial, 2);
    reader.readPage(serial + 1000, 0);
    QTest::qWait(200);
    EXPECT_TRUE(read.empty()) << "no such page, no such document";
}

TEST(CanvasReader, GoingAwayWaitsForNoParse) {
    GatedOpener gate(false);
    QElapsedTimer clock;
    {
        CanvasReader reader(gate.opener());
        reader.open(SharedBytes(PdfFixture::untaggedText(1)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate.parses() == 1; }, 10'000));
        clock.start();
    }
    EXPECT_LT(clock.elapsed(), 2'000);
    gate.open();
}

} // namespace
} // namespace pelorin::test
