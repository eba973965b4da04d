#include "Pelorin/ui/shell/AppDelegate.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin::test {
namespace {

QUrl file(const char* path) {
    return QUrl::fromLocalFile(QString::fromLatin1(path));
}

struct Routing {
    std::string name;
    QList<QUrl> urls;
    std::optional<QUrl> opened;
};

class AppDelegateRoutingTest : public ::testing::TestWithParam<Routing> {};

TEST_P(AppDelegateRoutingTest, AnOpenRequestAsksForItsLastFileOnly) {
    OpenRequests requests;
    requests.setUrl(file("/home/ada/earlier.pdf"));
    AppDelegate delegate(requests, [] {});
    delegate.open(GetParam().urls);
    EXPECT_EQ(requests.url(), GetParam().opened);
}

const QUrl web("https://example.org/report.pdf");

INSTANTIATE_TEST_SUITE_P(
    Cases, AppDelegateRoutingTest,
    ::testing::Values(
        Routing{"ThreeFiles",
                {file("/a/one.pdf"), file("/a/two.pdf"), file("/a/three.pdf")},
                file("/a/three.pdf")},
        Routing{"AWebAddressThenAFile", {web, file("/a/one.pdf")}, file("/a/one.pdf")},
        Routing{"AFileThenAWebAddress", {file("/a/one.pdf"), web}, file("/a/one.pdf")},
        Routing{"WebAddressesOnly", {web, QUrl("mailto:ada@example.org")}, std::nullopt},
        Routing{"NothingAtAll", {}, std::nullopt}),
    [](const auto& param) { return param.param.name; });

struct Argument {
    std::string name;
    QString argument;
    QUrl url;
};

class LaunchRequestTest : public ::testing::TestWithParam<Argument> {};

TEST_P(LaunchRequestTest, NamesEveryFileByItsAbsolutePath) {
    const QList<QUrl> request =
        AppDelegate::launchRequest({GetParam().argument}, QStringLiteral("/home/ada/letters"));
    ASSERT_EQ(request.size(), 1);
    EXPECT_EQ(request.front(), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchRequestTest,
    ::testing::Values(
        Argument{"ARelativePath", "report.pdf", file("/home/ada/letters/report.pdf")},
        Argument{"APathUpwards", "../forms/tax form.pdf", file("/home/ada/forms/tax form.pdf")},
        Argument{"AnAbsolutePath", "/srv/shared/a#b.pdf", file("/srv/shared/a#b.pdf")},
        Argument{"ANameWithAColon", "Q3:summary.pdf", file("/home/ada/letters/Q3:summary.pdf")},
        Argument{"ANameLikeAnotherScheme", "mailto:ada.pdf",
                 file("/home/ada/letters/mailto:ada.pdf")},
        Argument{"AFileAddress", "file:///srv/shared/c.pdf", file("/srv/shared/c.pdf")},
        Argument{"AnUpperCaseFileAddress", "FILE:///srv/shared/c.pdf", file("/srv/shared/c.pdf")},
        Argument{"AWebAddress", "https://example.org/report.pdf", web}),
    [](const auto& param) { return param.param.name; });

} // namespace
} // namespace pelorin::test
