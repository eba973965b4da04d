// Page tools through the model as the application runs it, with the staged engine and the
// encrypted project store: a five-page document is reordered, trimmed and turned in the page tools
// state, and the copy becomes a new project while the source project stays as it was.

#include "Pelorin/model/tools/DocumentPageToolsHost.h"
#include "Pelorin/model/tools/PageToolsState.h"
#include "core/base/Hashing.h"
#include "core/pdf/PDFDocument.h"
#include "core/pdf/PageLayerServices.h"
#include "core/pdf/PageText.h"
#include "core/storage/ProjectStore.h"
#include "core/storage/SymmetricKey.h"
#include "tests/model_document/ApplicationModel.h"
#include "tests/support/PdfFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>

namespace pelorin::test {
namespace {

constexpr int pageCopyWait = 120'000;

// The first line of each page ("Page n") and the page's /Rotate.
std::vector<std::pair<std::string, long long>> shownPages(const SharedBytes& bytes) {
    PDFDocument document{bytes};
    std::vector<std::pair<std::string, long long>> pages;
    std::vector<QPDFObjectHandle> objects = document.objects().getAllPages();
    for (std::size_t index = 0; index < document.pageCount(); ++index) {
        QPDFObjectHandle rotate = objects[index].getKey("/Rotate");
        pages.emplace_back(PageText::lines(document, index).at(0).text,
                           rotate.isInteger() ? rotate.getIntValue() : 0);
    }
    return pages;
}

TEST(PageCopyEndToEnd, APlannedCopyBecomesANewProjectAndTheSourceStays) {
    const TemporaryFolder folder;
    const Bytes pdf = PdfFixture::untaggedText(5);
    folder.write("Five pages.pdf", std::string(pdf.begin(), pdf.end()));
    LocalEngine engine(stageFolder() / "lib/pelorin/resources", folder / "jobs",
                       PageLayerServices::engineServices());
    ProjectStore store(folder / "projects", [key = SymmetricKey::random()] { return key; });
    MemoryPreferencesBackend settings;
    ApplicationModel running{engine, store, settings};
    DocumentModel& model = running.model;

    model.startOpen(
        QUrl::fromLocalFile(QString::fromStdString((folder / "Five pages.pdf").string())));
    ASSERT_TRUE(waitFor([&] { return !model.busy(); }, pageCopyWait));
    ASSERT_EQ(model.error(), std::nullopt) << *model.error();
    ASSERT_TRUE(waitFor([&] { return model.saved(); }, pageCopyWait));
    const LocalProject source = *model.project();

    DocumentPageToolsHost host(model);
    int closes = 0;
    PageToolsState pages(host, [&] { ++closes; });
    ASSERT_TRUE(pages.rearranges());
    pages.select({5});
    pages.moveUp();
    pages.moveUp();
    pages.rotateRight();
    pages.select({2});
    pages.remove();
    pages.select({1});
    pages.rotateLeft();
    pages.create();
    EXPECT_EQ(closes, 1);

    ASSERT_TRUE(waitFor([&] { return model.notice() || model.error(); }, pageCopyWait));
    ASSERT_EQ(model.error(), std::nullopt) << *model.error();
    EXPECT_EQ(model.notice(), "New project created with your page changes. The original project "
                              "is still saved. Check bookmarks and links in Document navigation.");
    ASSERT_TRUE(waitFor([&] { return !model.busy(); }, pageCopyWait));
    const LocalProject& copy = *model.project();
    EXPECT_NE(copy.id, source.id);
    EXPECT_EQ(copy.filename, "Five pages - pages.pdf");
    ASSERT_TRUE(copy.derivedFrom);
    EXPECT_EQ(copy.derivedFrom->sourceProjectID, source.id);
    EXPECT_EQ(copy.inspection->pageCount, 4);
    using Page = std::pair<std::string, long long>;
    EXPECT_EQ(shownPages(copy.original),
              (std::vector<Page>{{"Page 1", 270}, {"Page 5", 90}, {"Page 3", 0}, {"Page 4", 0}}));

    const LocalProject stored = store.open(source.id).get();
    EXPECT_EQ(sha256(stored.original.view()), sha256(pdf));
    EXPECT_EQ(stored.inspection->pageCount, 5);
    EXPECT_EQ(stored.revision, source.revision);
    EXPECT_EQ(store.open(copy.id).get().inspection->sha256, copy.inspection->sha256);
}

} // namespace
} // namespace pelorin::test
