/*
 * Puts a structured question to a local model server over HTTP and returns the JSON value the
 * model wrote. The URL and model name are read from the preferences into a locked copy, and each
 * call takes a snapshot of it, so a change in the preferences affects the next call and not one
 * under way. Both calls first turn the URL into a loopback base. The availability read then asks
 * for the model list, while a request does so only when no name is set, and posts the chat
 * completion afterwards. Cancellation leaves as CancellationError; other unsuccessful HTTP
 * outcomes and unreadable answers become LocalError.
 */
#include "Pelorin/model/drafting/LocalServerLanguageModel.h"

#include "Pelorin/model/drafting/BlockingHttpExchange.h"
#include "Pelorin/model/drafting/LanguageModelEndpoint.h"
#include "Pelorin/model/settings/Preferences.h"
#include "core/base/CancellationError.h"
#include "core/base/LocalError.h"
#include "core/json/JsonText.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

namespace {

constexpr const char* serverUnreachable = "The local language model could not be reached.";
constexpr const char* serverTooSlow = "The local language model did not answer in time.";
constexpr const char* answerTooLarge = "The local language model's answer was too large.";
constexpr const char* answerUnreadable = "The local language model's answer could not be read.";

// The member `key` of `reader`'s object, which must be a non-empty list.
const json::Value& nonEmptyList(const json::ObjectReader& reader, const char* key) {
    const json::Value* member = reader.find(key);
    if (member == nullptr || !member->is_array() || member->empty())
        throw json::JsonError(reader.path().key(key), "a non-empty list is required here");
    return *member;
}

// The ids of the models a server lists, in its order; throws json::JsonError unless the body is an
// object whose "data" is a list of objects with a text "id". An empty or missing list lists none.
std::vector<std::string> listedModels(const QByteArray& body) {
    const json::Value document = json::parse(std::string_view(body.constData(), body.size()));
    const json::ObjectReader list(document, json::Path());
    const json::Value* data = list.find("data");
    std::vector<std::string> ids;
    // A missing list gives no ids instead of an error, so chooseModel reports notReady. A "data"
    // of another kind throws, which it reports as unavailable.
    if (data == nullptr)
        return ids;
    const json::Path dataPath = list.path().key("data");
    if (!data->is_array())
        json::failKind(dataPath, *data, "a list");
    for (std::size_t index = 0; index < data->size(); ++index) {
        const json::Path modelPath = dataPath.index(index);
        const json::ObjectReader model((*data)[index], modelPath);
        // One entry without a text id throws and discards the ids already gathered.
        ids.push_back(model.required<std::string>("id"));
    }
    return ids;
}

// What a list of models means for a request: the model to ask, or the state that prevents it.
struct ModelChoice {
    LanguageModelAvailability availability = LanguageModelAvailability::unavailable;
    std::string model;
};

// Asks the server for its models and picks one. An empty `wanted` takes the first id; otherwise
// the id must match exactly. With the list a, b: empty gives a, "b" gives b, and "c" gives
// notReady with an empty model. Throws CancellationError when the exchange was cancelled.
ModelChoice chooseModel(const QUrl& base, const std::string& wanted,
                        std::chrono::milliseconds limit, const CancellationFlag* cancellation) {
    HttpExchange exchange;
    exchange.url = LanguageModelEndpoint::at(base, QStringLiteral("/v1/models"));
    exchange.cancellation = cancellation;
    exchange.timeLimit = limit;
    const HttpOutcome outcome = exchangeBlocking(exchange);
    if (outcome.ending == HttpOutcome::Ending::cancelled)
        throw CancellationError();
    ModelChoice choice;
    // Integer division keeps the hundreds digit, so 200 to 299 pass and 404 gives 4. The choice
    // returned here still has its initial state, unavailable.
    if (outcome.ending != HttpOutcome::Ending::answered || outcome.status / 100 != 2)
        return choice;
    std::vector<std::string> ids;
    try {
        ids = listedModels(outcome.body);
    } catch (const json::JsonError&) {
        // Not the interface of a model server: nothing there can be asked.
        return choice;
    }
    // The body was read as a model list, so the server counts as present; it stays notReady unless
    // an id fits.
    choice.availability = LanguageModelAvailability::notReady;
    for (const std::string& id : ids) {
        if (wanted.empty() || id == wanted) {
            choice.availability = LanguageModelAvailability::available;
            choice.model = id;
            break;
        }
    }
    return choice;
}

QByteArray chatCompletionBody(const LanguageModelRequest& request, const std::string& model) {
    json::OrderedValue body;
    body["model"] = model;
    body["messages"] = json::OrderedValue::array({
        {{"role", "system"}, {"content", request.instructions}},
        {{"role", "user"}, {"content", request.prompt}},
    });
    // Without greedy sampling the key is left out, so the server applies its own temperature.
    if (request.greedy)
        body["temperature"] = 0;
    body["max_tokens"] = request.maximumResponseTokens;
    // The answer must arrive as one JSON document, because answerContent parses the whole body at
    // once.
    body["stream"] = false;
    body["response_format"] = {
        {"type", "json_schema"},
        {"json_schema",
         {{"name", request.schemaName},
          {"strict", true},
          {"schema", json::OrderedValue(request.schema)}}},
    };
    return QByteArray::fromStdString(json::encode(body));
}

// The JSON value the model wrote as the first choice's message content.
json::Value answerContent(const QByteArray& body) {
    // `choices` and `message` refer into this value, so it has to live until the content has been
    // read.
    const json::Value document = json::parse(std::string_view(body.constData(), body.size()));
    const json::ObjectReader completion(document, json::Path());
    const json::Value& choices = nonEmptyList(completion, "choices");
    const json::Path choicesPath = completion.path().key("choices");
    const json::Path first = choicesPath.index(0);
    const json::Path messagePath = first.key("message");
    const json::ObjectReader choice(choices[0], first);
    const json::Value* message = choice.find("message");
    if (message == nullptr)
        throw json::JsonError(messagePath, "this required key is missing");
    const json::ObjectReader reader(*message, messagePath);
    // The content is a string that itself holds JSON, hence the second parse: the text {"a":1}
    // becomes an object with the member a. Prose around it makes the parse fail.
    return json::parse(reader.required<std::string>("content"));
}

} // namespace

LocalServerLanguageModel::LocalServerLanguageModel(Preferences& preferences,
                                                   std::chrono::milliseconds probeLimit)
    : preferences_(preferences), probeLimit_(probeLimit) {
    readPreferences();
    // The lambda captures `this` and the connection has no receiver object to end it, so the
    // destructor must disconnect it by this handle.
    followsPreferences_ = QObject::connect(&preferences, &Preferences::changed,
                                           [this](const QString&) { readPreferences(); });
}

LocalServerLanguageModel::~LocalServerLanguageModel() {
    QObject::disconnect(followsPreferences_);
}

void LocalServerLanguageModel::readPreferences() {
    const QString url = preferences_.value(QLatin1String(urlKey)).value_or(QVariant()).toString();
    const QString name =
        preferences_.value(QLatin1String(nameKey)).value_or(QVariant()).toString().trimmed();
    // Taken only after both preferences are read, so a worker waits just for the two assignments
    // and never sees a new URL with an old name.
    const std::lock_guard guard(lock_);
    settings_.url = url.trimmed().isEmpty() ? QString::fromLatin1(defaultURL) : url;
    settings_.name = name;
}

LocalServerLanguageModel::Settings LocalServerLanguageModel::settings() const {
    const std::lock_guard guard(lock_);
    return settings_;
}

LanguageModelAvailability LocalServerLanguageModel::availability() {
    const Settings current = settings();
    const auto base = LanguageModelEndpoint::loopbackBase(current.url);
    if (!base)
        return LanguageModelAvailability::unavailable;
    try {
        // No cancellation flag is passed, so the probe limit alone bounds this wait.
        return chooseModel(*base, current.name.toStdString(), probeLimit_, nullptr).availability;
    } catch (const std::exception&) {
        return LanguageModelAvailability::unavailable;
    }
}

json::Value LocalServerLanguageModel::respond(const LanguageModelRequest& request,
                                              const CancellationFlag& cancellation) {
    const Settings current = settings();
    const auto base = LanguageModelEndpoint::loopbackBase(current.url);
    if (!base)
        throw LocalError(*unavailableSentence(LanguageModelAvailability::unavailable));
    // A configured name is sent without consulting the model list, which saves a round trip; the
    // server's status then tells whether it took the request.
    std::string model = current.name.toStdString();
    if (model.empty()) {
        // This lookup shares the request's flag, so cancelling also stops it before anything is
        // posted.
        const ModelChoice choice = chooseModel(*base, model, probeLimit_, &cancellation);
        if (const auto refusal = unavailableSentence(choice.availability))
            throw LocalError(*refusal);
        model = choice.model;
    }

    HttpExchange exchange;
    exchange.url = LanguageModelEndpoint::at(*base, QStringLiteral("/v1/chat/completions"));
    exchange.jsonBody = chatCompletionBody(request, model);
    exchange.cancellation = &cancellation;
    const HttpOutcome outcome = exchangeBlocking(exchange);
    switch (outcome.ending) {
    case HttpOutcome::Ending::cancelled:
        throw CancellationError();
    case HttpOutcome::Ending::unreachable:
        throw LocalError(serverUnreachable);
    case HttpOutcome::Ending::timedOut:
        throw LocalError(serverTooSlow);
    case HttpOutcome::Ending::replyTooLarge:
        throw LocalError(answerTooLarge);
    case HttpOutcome::Ending::answered:
        break;
    }
    // Reached only when the server answered; the other endings have thrown above.
    if (outcome.status / 100 != 2) {
        throw LocalError("The local language model refused the request (HTTP status " +
                         std::to_string(outcome.status) + ").");
    }
    try {
        return answerContent(outcome.body);
    } catch (const json::JsonError&) {
        // Covers a malformed envelope as well as content that is not JSON; the parser's details
        // are replaced by one fixed sentence.
        throw LocalError(answerUnreadable);
    }
}

} // namespace pelorin
