/*
 * Runs LocalServerLanguageModel over real HTTP against FakeModelServer, checking which addresses
 * it contacts, what it sends and how it judges the replies. Tests put the address and model name
 * in Preferences, which the model reads anew on each call. availability() asks for /v1/models;
 * respond() posts to /v1/chat/completions, asking for the list first when no name is set. The fake
 * server works in the test thread's event loop, so that loop must run while a request is pending:
 * the model's blocking wait does this in the same thread, and waitUntil does it when a worker
 * makes the call.
 */
#include "Pelorin/model/drafting/LocalServerLanguageModel.h"

#include "Pelorin/model/drafting/LanguageModelEndpoint.h"

#include "Pelorin/model/settings/Preferences.h"
#include "core/base/CancellationError.h"
#include "core/bridge/CancellationFlag.h"
#include "core/json/JsonText.h"
#include "tests/language_model/FakeModelServer.h"
#include "tests/model_document/ModelDoubles.h"
#include "tests/support/Sentence.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pelorin {
namespace {

using namespace test;
using Availability = LanguageModelAvailability;

// Expected when a reply with status 200 and an acceptable size holds no usable JSON answer.
constexpr const char* unreadable = "The local language model's answer could not be read.";

QByteArray modelList(std::initializer_list<const char*> ids) {
    // Starting from an explicit array makes an empty list come out as [], where a default value
    // would come out as null and no longer be a list.
    json::Value data = json::Value::array();
    for (const char* id : ids)
        data.push_back({{"id", id}, {"object", "model"}});
    return QByteArray::fromStdString(json::Value{{"object", "list"}, {"data", data}}.dump());
}

// Wraps content as the message of a single choice. A usable answer is JSON text inside the content
// string, so it is parsed twice: the body first, then the content. Taking a JSON value lets a test
// pass null in place of text.
QByteArray completion(const json::Value& content) {
    const json::Value message{{"role", "assistant"}, {"content", content}};
    return QByteArray::fromStdString(
        json::Value{{"choices", json::Value::array({{{"index", 0}, {"message", message}}})}}
            .dump());
}

LanguageModelRequest describeRequest() {
    LanguageModelRequest request;
    request.instructions = "Describe the image from the evidence.";
    request.prompt = "Evidence as data:\nText in the image: Sales";
    request.schemaName = "DraftedDescription";
    request.schema = {{"type", "object"},
                      {"properties", {{"description", {{"type", "string"}}}}},
                      {"required", {"description"}}};
    request.maximumResponseTokens = 300;
    return request;
}

// A port on which nothing listens: bound for a moment and then released.
quint16 closedPort() {
    QTcpServer probe;
    // No port is given, so the system picks a free one.
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Runs the event loop of the test thread until `done` holds or five seconds pass.
bool waitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asks once more, so a condition that came true during the last pass counts even when the
    // deadline has gone by.
    return done();
}

class LocalServerLanguageModelTest : public ::testing::Test {
protected:
    // Writes both values each time, so a call without a name clears the one an earlier call left.
    void pointAt(const QString& url, const QString& name = {}) {
        preferences.setValue(QLatin1String(LocalServerLanguageModel::urlKey), url);
        preferences.setValue(QLatin1String(LocalServerLanguageModel::nameKey), name);
    }

    // Must stay above preferences, which is built on it: members are made in this order and
    // destroyed in reverse.
    MemoryPreferencesBackend store;
    Preferences preferences{store};
};

// notReady means that the server gave a proper list without a suitable model; unavailable means
// that no such list could be had. An empty name accepts a list with any model in it, while "b"
// needs an entry with that id.
TEST_F(LocalServerLanguageModelTest, AvailabilityFollowsWhatTheServerLists) {
    const QByteArray models = "/v1/models";
    const struct {
        const char* name;
        std::function<void(FakeModelServer&)> script;
        // The address, with %1 for the server's port; the model's name.
        QString url;
        QString model;
        Availability expected;
    } cases[] = {
        {"a model listed, none named", [&](auto& s) { s.answer(models, 200, modelList({"a"})); },
         "http://127.0.0.1:%1", "", Availability::available},
        {"the named model listed",
         [&](auto& s) {
             s.answer(models, 200, modelList({"a", "b"}));
         },
         "http://127.0.0.1:%1", "b", Availability::available},
        {"no model listed", [&](auto& s) { s.answer(models, 200, modelList({})); },
         "http://127.0.0.1:%1", "", Availability::notReady},
        {"the named model missing", [&](auto& s) { s.answer(models, 200, modelList({"a"})); },
         "http://127.0.0.1:%1", "b", Availability::notReady},
        {"localhost resolves to loopback",
         [&](auto& s) { s.answer(models, 200, modelList({"a"})); }, "http://localhost:%1", "",
         Availability::available},
        {"a trailing slash", [&](auto& s) { s.answer(models, 200, modelList({"a"})); },
         "http://127.0.0.1:%1/", "", Availability::available},
        {"a server error", [&](auto& s) { s.answer(models, 500, "{}"); }, "http://127.0.0.1:%1", "",
         Availability::unavailable},
        {"not a list of models", [&](auto& s) { s.answer(models, 200, "<html></html>"); },
         "http://127.0.0.1:%1", "", Availability::unavailable},
        {"models not in a list", [&](auto& s) { s.answer(models, 200, R"({"data":{"id":"a"}})"); },
         "http://127.0.0.1:%1", "", Availability::unavailable},
        {"not http", [&](auto& s) { s.answer(models, 200, modelList({"a"})); },
         "ftp://127.0.0.1:%1", "", Availability::unavailable},
    };
    for (const auto& row : cases) {
        FakeModelServer server;
        ASSERT_TRUE(server.listening());
        row.script(server);
        // The port is known only once the server listens, so each row holds a pattern that is
        // completed here.
        pointAt(row.url.arg(server.port()), row.model);
        EXPECT_EQ(LocalServerLanguageModel(preferences).availability(), row.expected) << row.name;
    }

    FakeModelServer silent;
    // This server reads the request and never replies, so the call ends through the 300 ms limit
    // given below, which also keeps the test short.
    silent.answer(models, FakeModelServer::Answer{200, {}, true, {}});
    pointAt(silent.url());
    EXPECT_EQ(LocalServerLanguageModel(preferences, std::chrono::milliseconds(300)).availability(),
              Availability::unavailable)
        << "silent past the time limit";

    pointAt(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    EXPECT_EQ(LocalServerLanguageModel(preferences).availability(), Availability::unavailable)
        << "nothing listening";
}

TEST_F(LocalServerLanguageModelTest, ARedirectIsNotFollowed) {
    FakeModelServer elsewhere;
    elsewhere.answer("/v1/models", 200, modelList({"a"}));
    FakeModelServer server;
    // The target would list a model, so following the redirect would give available and leave a
    // request on record there. Checking the address in the preferences does not cover where a
    // reply points, so the client has to stop at the 302.
    server.answer("/v1/models",
                  FakeModelServer::Answer{
                      302, {}, false, "Location: " + elsewhere.url().toUtf8() + "/v1/models\r\n"});
    pointAt(server.url());
    EXPECT_EQ(LocalServerLanguageModel(preferences).availability(), Availability::unavailable);
    EXPECT_TRUE(elsewhere.received().empty());
}

TEST_F(LocalServerLanguageModelTest, IPv6LoopbackIsAccepted) {
    FakeModelServer server(QHostAddress::LocalHostIPv6);
    if (!server.listening())
        GTEST_SKIP() << "this computer has no IPv6 loopback";
    server.answer("/v1/models", 200, modelList({"a"}));
    // The brackets keep the colons of the IPv6 address apart from the one before the port.
    pointAt(server.url(QStringLiteral("[::1]")));
    EXPECT_EQ(LocalServerLanguageModel(preferences).availability(), Availability::available);
}

TEST_F(LocalServerLanguageModelTest, EveryReadAsksAgainAndFollowsThePreferences) {
    FakeModelServer server;
    server.answer("/v1/models", 200, modelList({}));
    pointAt(server.url());
    // The same object is used through all the changes below, so a remembered list or address would
    // show up as a stale result.
    LocalServerLanguageModel model(preferences);
    EXPECT_EQ(model.availability(), Availability::notReady);

    server.answer("/v1/models", 200, modelList({"llama"}));
    EXPECT_EQ(model.availability(), Availability::available);

    pointAt(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    EXPECT_EQ(model.availability(), Availability::unavailable);
    // The first two reads made one request each; the third went to the closed port.
    EXPECT_EQ(server.received().size(), 2U);

    preferences.remove(QLatin1String(LocalServerLanguageModel::urlKey));
    EXPECT_EQ(LocalServerLanguageModel(preferences).availability(),
              model.availability()); // the default address, whatever listens there
}

TEST_F(LocalServerLanguageModelTest, AnAddressOffThisComputerIsNeverContacted) {
    std::optional<QHostAddress> own;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        // The last match is kept, and any would do: the server only needs an address of this
        // computer that is not loopback.
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
            own = address;
    }
    if (!own)
        GTEST_SKIP() << "this computer has no address besides loopback";
    // The server listens on that address and would answer properly, so for the first URL below
    // only the client's own check can produce the refusal.
    FakeModelServer server(*own);
    ASSERT_TRUE(server.listening());
    server.answer("/v1/models", 200, modelList({"a"}));
    server.answer("/v1/chat/completions", 200, completion(R"({"description":"x"})"));

    // Loopback is required, so even this computer's own network address is refused. The other two
    // are a host name under the reserved .invalid domain and a loopback address that carries a
    // user name.
    for (const QString& url : {server.url(own->toString()),
                               QStringLiteral("http://pelorin.invalid:%1").arg(server.port()),
                               QStringLiteral("http://user@127.0.0.1:%1").arg(server.port())}) {
        pointAt(url, QStringLiteral("a"));
        LocalServerLanguageModel model(preferences);
        EXPECT_EQ(model.availability(), Availability::unavailable) << url.toStdString();
        CancellationFlag flag;
        EXPECT_EQ(sentenceOf([&] { model.respond(describeRequest(), flag); }),
                  "The on-device model is unavailable on this computer.")
            << url.toStdString();
    }
    // The server learns of connections through the event loop, so pending ones are handled before
    // the count is read; otherwise one could go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connections(), 0);
}

// The Settings window keeps only an address of this form, and says this sentence otherwise.
TEST(LanguageModelEndpoint, RefusesByFormEveryAddressOffThisComputer) {
    for (const char* kept : {"", "  ", "http://127.0.0.1:11434", "https://[::1]:8080/v1/",
                             "http://LOCALHOST:8080", "http://127.5.5.5"})
        EXPECT_EQ(LanguageModelEndpoint::refusal(QString::fromLatin1(kept)), std::nullopt) << kept;
    for (const char* refused : {"http://192.168.1.2:11434", "ftp://127.0.0.1",
                                "http://user@127.0.0.1:80", "http://127.0.0.1/?model=a",
                                "http://pelorin.invalid", "127.0.0.1:11434", "not an address"})
        EXPECT_EQ(LanguageModelEndpoint::refusal(QString::fromLatin1(refused)),
                  LanguageModelEndpoint::refusedAddress)
            << refused;
}

TEST_F(LocalServerLanguageModelTest, SendsOneStructuredRequestFromAWorkerThread) {
    FakeModelServer server;
    server.answer("/v1/models", 200, modelList({"first", "second"}));
    server.answer("/v1/chat/completions", 200, completion(R"({"description":"A chart."})"));
    pointAt(server.url());
    LocalServerLanguageModel model(preferences);
    const LanguageModelRequest request = describeRequest();

    std::optional<json::Value> answer;
    // respond blocks its thread, so the worker waits while the test thread keeps the server's
    // event loop going in waitUntil. Blocking the test thread with QThread::wait instead would
    // leave the server unable to answer.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        CancellationFlag flag;
        answer = model.respond(request, flag);
    }));
    worker->start();
    ASSERT_TRUE(waitUntil([&] { return worker->isFinished(); }));
    // Read only after the worker has finished, so the two threads do not use answer at the same
    // time.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, json::Value({{"description", "A chart."}}));

    // No name is set, so the list is fetched first and its first entry, "first", becomes the model
    // in the post.
    ASSERT_EQ(server.received().size(), 2U);
    EXPECT_EQ(server.received()[0].method + " " + server.received()[0].path, "GET /v1/models");
    const auto& post = server.received()[1];
    EXPECT_EQ(post.method + " " + post.path, "POST /v1/chat/completions");
    const json::Value body = json::parse(post.body.toStdString());
    EXPECT_EQ(body["model"], "first");
    EXPECT_EQ(body["messages"],
              json::Value::array({{{"role", "system"}, {"content", request.instructions}},
                                  {{"role", "user"}, {"content", request.prompt}}}));
    // describeRequest does not set greedy, so this also depends on the default of that field.
    EXPECT_EQ(body["temperature"], 0);
    EXPECT_EQ(body["max_tokens"], 300);
    EXPECT_EQ(body["response_format"]["type"], "json_schema");
    EXPECT_EQ(body["response_format"]["json_schema"]["name"], "DraftedDescription");
    EXPECT_EQ(body["response_format"]["json_schema"]["strict"], true);
    EXPECT_EQ(body["response_format"]["json_schema"]["schema"], request.schema);

    // With a name set the list is not fetched: the count rises from two to three, and the third
    // request is the post itself. This call can run in the test thread because respond's own wait
    // runs the event loop.
    pointAt(server.url(), QStringLiteral("second"));
    CancellationFlag flag;
    model.respond(request, flag);
    ASSERT_EQ(server.received().size(), 3U);
    EXPECT_EQ(json::parse(server.received()[2].body.toStdString())["model"], "second");
}

TEST_F(LocalServerLanguageModelTest, AnAnswerThatCannotBeUsedFailsWithASentence) {
    const struct {
        const char* name;
        int status;
        QByteArray body;
        // The size is judged before the content: 2 << 20 is 2,097,152 blanks, twice a mebibyte,
        // which would count as unreadable if they were parsed first. A refusal by the server
        // reports the HTTP status but not the server's own message.
        std::string sentence;
    } cases[] = {
        {"the schema refused", 400, R"({"error":{"message":"unsupported schema"}})",
         "The local language model refused the request (HTTP status 400)."},
        {"content that is not JSON", 200, completion("A chart."), unreadable},
        {"content null", 200, completion(nullptr), unreadable},
        {"no choices", 200, R"({"choices":[]})", unreadable},
        {"no message", 200, R"({"choices":[{"index":0}]})", unreadable},
        {"not JSON at all", 200, "A chart.", unreadable},
        {"over a mebibyte", 200, QByteArray(2 << 20, ' '),
         "The local language model's answer was too large."},
    };
    for (const auto& row : cases) {
        FakeModelServer server;
        server.answer("/v1/chat/completions", row.status, row.body);
        // The name keeps respond from asking for the list, which this server has not been given
        // and would answer with 404.
        pointAt(server.url(), QStringLiteral("m"));
        LocalServerLanguageModel model(preferences);
        CancellationFlag flag;
        EXPECT_EQ(sentenceOf([&] { model.respond(describeRequest(), flag); }), row.sentence)
            << row.name;
    }

    pointAt(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()), QStringLiteral("m"));
    CancellationFlag flag;
    EXPECT_EQ(
        sentenceOf([&] { LocalServerLanguageModel(preferences).respond(describeRequest(), flag); }),
        "The local language model could not be reached.");
}

TEST_F(LocalServerLanguageModelTest, CancellingAbortsTheRequestItWaitsFor) {
    FakeModelServer server;
    // The server stays silent, so respond is still waiting when the flag is set.
    server.answer("/v1/chat/completions", FakeModelServer::Answer{200, {}, true, {}});
    pointAt(server.url(), QStringLiteral("m"));
    LocalServerLanguageModel model(preferences);
    CancellationFlag flag;
    // Cancelling starts from the arrival of the request and comes 100 ms later, so it falls within
    // the wait. A flag set before the call would test the unsent case further down instead.
    server.onRequest = [&](const auto&) { QTimer::singleShot(100, [&] { flag.cancel(); }); };

    EXPECT_THROW(model.respond(describeRequest(), flag), CancellationError);
    // The server hears of the closed connection through the event loop, perhaps after respond has
    // thrown, so the count is waited for. It rises only when a connection ends unanswered, which
    // shows that the request was really dropped.
    EXPECT_TRUE(waitUntil([&] { return server.abandoned() == 1; }));

    // A request whose flag is already set is not sent.
    EXPECT_THROW(model.respond(describeRequest(), flag), CancellationError);
    // The one request is from the first call; the flag stays set, so the second call throws
    // without sending.
    EXPECT_EQ(server.received().size(), 1U);
}

} // namespace
} // namespace pelorin
