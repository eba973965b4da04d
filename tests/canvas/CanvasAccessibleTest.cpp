#include "Pelorin/ui/widgets/canvas/CanvasAccessible.h"

#include "tests/canvas/CanvasFixture.h"
#include "tests/support/PdfFixture.h"

#include <qpdf/QPDF.hh>

#include <gtest/gtest.h>

namespace pelorin::test {
namespace {

// The canvas as assistive technology reads it, through the accessibility layer.
class CanvasAccessibleTest : public CanvasFixture {
protected:
    // Shows `bytes` and waits until its first page's text is read.
    void showText(const Bytes& bytes) {
        CanvasContent content;
        content.data = SharedBytes(bytes);
        content.identity = std::to_string(bytes.size());
        show(content);
        waitForText();
    }
    void waitForText() const {
        ASSERT_TRUE(QTest::qWaitFor([&] { return canvas.shownText() != nullptr; }, 10'000));
    }
    QAccessibleInterface* accessible() { return QAccessible::queryAccessibleInterface(&canvas); }
    QString pageText() {
        QAccessibleTextInterface* text = accessible()->textInterface();
        return text->text(0, text->characterCount());
    }
};

TEST_F(CanvasAccessibleTest, ItsTextIsTheShownPageInReadingOrderWithoutArtifacts) {
    showText(PdfFixture::tagged());
    QAccessibleInterface* document = accessible();
    EXPECT_EQ(document->role(), QAccessible::Document);
    EXPECT_TRUE(document->state().readOnly);
    EXPECT_EQ(document->text(QAccessible::Description), "Page 1 of 2");
    EXPECT_EQ(pageText(), "Quarterly garden report\n"
                          "The garden grew well this quarter.\n"
                          "Harvest\n"
                          "Apples and pears were picked in September.\n"
                          "Remember to water the seedlings.")
        << "the page number is an artifact";

    // Characters lie where the page shows them, and a point of the page names its character.
    QAccessibleTextInterface* text = document->textInterface();
    const QRect first = text->characterRect(0);
    const QRect second = text->characterRect(1);
    EXPECT_TRUE(canvas.onScreen({72, 770, 450, 810}).contains(first));
    EXPECT_EQ(first.top(), second.top());
    EXPECT_LT(first.left(), second.left());
    EXPECT_EQ(text->offsetAtPoint(text->characterRect(30).center()), 30);
    EXPECT_EQ(text->characterRect(23), QRect()) << "the line feed after the heading";
    EXPECT_EQ(text->offsetAtPoint(canvas.onScreen({300, 100, 301, 101}).center()), -1);

    canvas.goToNextPage();
    EXPECT_EQ(pageText(), "") << "the previous page's text is gone at once";
    waitForText();
    EXPECT_TRUE(pageText().startsWith("Fruit\nCrates\nApples\n12\n"));
    EXPECT_EQ(document->text(QAccessible::Description), "Page 2 of 2");
}

TEST_F(CanvasAccessibleTest, LinksAreNamedChildrenThatPressOnlyToAPageOfThePdf) {
    showText(PdfFixture::links());
    QAccessibleInterface* document = accessible();
    ASSERT_EQ(document->childCount(), 2);
    QAccessibleInterface* web = document->child(0);
    QAccessibleInterface* inside = document->child(1);
    EXPECT_EQ(web->role(), QAccessible::Link);
    EXPECT_EQ(web->text(QAccessible::Name), "Visit the garden club online");
    EXPECT_EQ(web->text(QAccessible::Description), QString::fromUtf8(PdfFixture::linkUri));
    EXPECT_EQ(inside->text(QAccessible::Name), "Go to the second page");
    EXPECT_EQ(inside->text(QAccessible::Description), "Page 2");
    EXPECT_EQ(web->parent(), document);
    EXPECT_EQ(document->indexOfChild(inside), 1);
    EXPECT_EQ(document->childAt(inside->rect().center().x(), inside->rect().center().y()), inside);
    EXPECT_TRUE(web->rect().contains(document->textInterface()->characterRect(0)));
    ASSERT_TRUE(web->actionInterface());
    EXPECT_EQ(web->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});

    web->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(canvas.currentPageIndex(), 0) << "an address outside the PDF is not opened";
    EXPECT_TRUE(web->isValid());

    inside->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(canvas.currentPageIndex(), 1);
    EXPECT_FALSE(inside->isValid()) << "it belongs to the page left";
    waitForText();
    EXPECT_EQ(pageText(), "Second page");
    EXPECT_EQ(document->childCount(), 0);
}

TEST_F(CanvasAccessibleTest, ALinkWithoutTextUnderItIsNamedByItsDescriptionElseItsTarget) {
    // Both links moved where no text is drawn, the first above the second; the first one also
    // loses its description.
    showText(PdfFixture::edited(PdfFixture::links(), [](QPDF& pdf) {
        QPDFObjectHandle page = pdf.getAllPages().at(0);
        QPDFObjectHandle links = page.getKey("/Annots");
        for (int index = 0; index < 2; ++index) {
            QPDFObjectHandle link = links.getArrayItem(index);
            link.replaceKey("/Rect", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                         300, 340 - 40 * index, 400, 360 - 40 * index)));
            if (index == 0)
                link.removeKey("/Contents");
        }
    }));
    ASSERT_EQ(accessible()->childCount(), 2);
    EXPECT_EQ(accessible()->child(0)->text(QAccessible::Name),
              QString::fromUtf8(PdfFixture::linkUri));
    EXPECT_EQ(accessible()->child(1)->text(QAccessible::Name), "Go to the second page");
}

TEST_F(CanvasAccessibleTest, ItSaysWhileTheDocumentOpensAndWithoutOne) {
    EXPECT_EQ(accessible()->text(QAccessible::Description), "");
    EXPECT_EQ(pageText(), "");
    EXPECT_EQ(accessible()->childCount(), 0);
    CanvasContent content;
    content.data = SharedBytes(PdfFixture::untaggedText(2));
    content.identity = "two pages";
    canvas.setContent(content);
    EXPECT_TRUE(accessible()->state().busy);
    EXPECT_EQ(accessible()->text(QAccessible::Description), "Opening the PDF…");
    waitForText();
    EXPECT_FALSE(accessible()->state().busy);
    EXPECT_EQ(accessible()->text(QAccessible::Description), "Page 1 of 2");
}

} // namespace
} // namespace pelorin::test
