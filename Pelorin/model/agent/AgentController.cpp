/*
 * Keeps the on/off state of agent control and the connection token behind it. Setters emit their
 * signal only on a real change, and the larger operations are built from them. Switching on first
 * secures a token, then renews the generation and tells the document model; switching off undoes
 * the permissions and cancels a running agent job. Revoking is a switch-off followed by a new
 * token. Failures to read or store the token end up as the message shown to the user.
 */
#include "Pelorin/model/agent/AgentController.h"

#include "core/base/Hashing.h"
#include "core/base/RandomBytes.h"
#include "core/base/Text.h"
#include "core/storage/SecretItems.h"

namespace pelorin {

namespace {

// 32 random bytes are 256 bits; at 6 bits a character, unpadded base64url needs 43 characters.
constexpr std::size_t tokenLength = 43;

const char* const refusedSwitchOn =
    "Save your changes and let the current operation finish, then enable agent control.";

std::string connectionAccount() {
    return std::string(SecretItems::connectionTokenAccount);
}

// The view borrows the string's memory, so the token must outlive its use.
ByteView tokenBytes(const std::string& token) {
    return {reinterpret_cast<const std::uint8_t*>(token.data()), token.size()};
}

// A stored token is used only as it was made: 43 characters of one byte each, so that the
// intake's byte-exact comparison can ever match it.
std::optional<std::string> storedToken(const std::optional<Bytes>& item) {
    if (!item || item->size() != tokenLength)
        return std::nullopt;
    std::string text(item->begin(), item->end());
    // With the byte length already known to be 43, an equal grapheme count rules out multi-byte
    // characters: 41 ASCII letters and one "é" are 43 bytes but 42 graphemes.
    if (!Text::isValidUtf8(text) || Text::graphemeCount(text) != tokenLength)
        return std::nullopt;
    return text;
}

} // namespace

// The store reads the backend from the member, since the parameter has been moved from by then.
// This relies on services_ being declared before secure_.
AgentController::AgentController(AgentServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)),
      secure_(std::string(SecretItems::agentService), services_.secrets) {}

AgentController::~AgentController() = default;

void AgentController::setAllowContent(bool value) {
    if (allowContent_ == value)
        return;
    allowContent_ = value;
    emit allowContentChanged();
}

void AgentController::setShowControls(bool value) {
    if (showControls_ == value)
        return;
    showControls_ = value;
    emit showControlsChanged();
}

void AgentController::setMessage(std::optional<std::string> value) {
    if (message_ == value)
        return;
    message_ = std::move(value);
    emit messageChanged();
}

void AgentController::setListenerFailure(std::optional<std::string> value) {
    if (listenerFailure_ == value)
        return;
    listenerFailure_ = std::move(value);
    // The failure is stored first and its signal comes last, so listeners find control already
    // off. Clearing a failure does not switch control back on.
    if (listenerFailure_ && enabled_)
        setEnabled(false);
    emit listenerFailureChanged();
}

void AgentController::setEnabledState(bool value) {
    if (enabled_ == value)
        return;
    enabled_ = value;
    emit enabledChanged();
}

// Tries the cached token, then the keyring, then makes a new one. A stored item of the wrong form
// counts as absent and is overwritten, whereas a failing read throws before anything is written.
std::string AgentController::connectionToken() {
    if (token_)
        return *token_;
    if (auto stored = storedToken(secure_.read(connectionAccount()))) {
        token_ = std::move(stored);
        return *token_;
    }
    token_ = storeNewToken();
    return *token_;
}

std::string AgentController::storeNewToken() {
    const std::string token = base64URL(randomBytes(32));
    // Storing comes before returning: if it throws, the callers' assignment to token_ never
    // happens and the earlier value stays.
    secure_.write(connectionAccount(), tokenBytes(token));
    return token;
}

void AgentController::setEnabled(bool value) {
    if (value) {
        DocumentModel* model = editor_;
        // A listener failure takes precedence over the general refusal sentence, because saving or
        // waiting would not cure it.
        if (listenerFailure_ || model == nullptr || model->busy() || !model->saved()) {
            setMessage(listenerFailure_ ? *listenerFailure_ : refusedSwitchOn);
            // A switch bound to `enabled` shows the value it still has.
            emit enabledChanged();
            return;
        }
        try {
            // Called for its effect of making sure a token exists, before any state changes, so a
            // keyring error leaves control as it was.
            connectionToken();
        } catch (const std::exception& error) {
            setMessage(error.what());
            emit enabledChanged();
            return;
        }
        // Renewed before the signal goes out, so slots reacting to it already see the new
        // generation. This happens even if control was on already.
        generation_ = Uuid::random();
        setEnabledState(true);
        model->setAgentControlEnabled(true);
        model->setShowTools(false);
        model->setShowReview(false);
        setMessage("Agent control is on for this session. Pause it to edit manually. Document "
                   "content sharing is a separate choice.");
        return;
    }
    setEnabledState(false);
    setAllowContent(false);
    generation_ = Uuid::random();
    if (editor_) {
        editor_->setAgentControlEnabled(false);
        // Without an active agent job, a running document operation is left alone, as it is not
        // the agent's.
        if (activeJob_)
            editor_->cancel();
    }
    setMessage("Agent control is paused. You can edit the document yourself.");
}

void AgentController::revokeConnection() {
    // Control goes off before the token is replaced, so it stays off even when storing fails. The
    // pause message set here is then overwritten by one of the two below.
    setEnabled(false);
    try {
        token_ = storeNewToken();
    } catch (const std::exception& error) {
        setMessage(error.what());
        return;
    }
    setMessage("Previous connection settings are revoked. Export new settings to reconnect.");
}

} // namespace pelorin
