#include "Pelorin/ui/shell/OpenRequests.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelorin::test {
namespace {

using Delivered = std::vector<std::optional<QUrl>>;

TEST(OpenRequestsTest, ALateSubscriberReceivesTheStandingRequestAtOnceAndThenEachNewOne) {
    OpenRequests requests;
    const QUrl first = QUrl::fromLocalFile("/home/ada/first.pdf");
    const QUrl second = QUrl::fromLocalFile("/home/ada/second.pdf");
    requests.setUrl(first);
    requests.setUrl(second);
    EXPECT_EQ(requests.url(), second);

    QObject window;
    Delivered delivered;
    requests.subscribe(&window, [&](const std::optional<QUrl>& url) { delivered.push_back(url); });
    EXPECT_EQ(delivered, Delivered{second});

    // The same file asked for again is a new request; a request without a file is passed on too.
    requests.setUrl(second);
    requests.setUrl(std::nullopt);
    EXPECT_EQ(delivered, (Delivered{second, second, std::nullopt}));
    EXPECT_EQ(requests.url(), std::nullopt);
}

TEST(OpenRequestsTest, NothingIsDeliveredToASubscriberThatIsGone) {
    OpenRequests requests;
    int deliveries = 0;
    {
        QObject window;
        requests.subscribe(&window, [&](const std::optional<QUrl>&) { ++deliveries; });
    }
    requests.setUrl(QUrl::fromLocalFile("/home/ada/report.pdf"));
    EXPECT_EQ(deliveries, 1);
}

} // namespace
} // namespace pelorin::test
