// Agent control switches and the connection token.

#include "tests/agent_controller/AgentFixture.h"

#include <functional>
#include <memory>

namespace pelorin::test {
namespace {

// Drives one agent controller over test doubles and checks what turns control on, keeps it off or
// ends it. After a step, the tests compare the switch, the message shown, the document model's own
// flag and the token in the secret store, since these have to agree. Requests built by the fixture
// carry whatever token is stored at that moment, so an envelope made earlier shows whether an old
// token still works. Queued job turns wait for runTurns, which lets a test switch control off
// before a job's work goes on.
class AgentControllerState : public AgentFixture {
protected:
    // Puts raw bytes under the same two names that storedToken reads, so a test can plant an item
    // the controller did not make.
    void storeItem(const std::string& bytes) {
        doubles.secrets->add(
            "io.pelorin.Pelorin.agent", "connection-token",
            ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
};

TEST_F(AgentControllerState, SwitchingOnNeedsAnIdleSavedDocumentModel) {
    const std::string refusal =
        "Save your changes and let the current operation finish, then enable agent control.";
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // A failed ASSERT inside one of these lambdas returns from that lambda only; the rest of the
    // case still runs.
    const Case cases[] = {
        {"no document model yet", [] {}},
        {"busy",
         [this] {
             agents.setEditor(&model);
             model.startRecognition(false);
             ASSERT_TRUE(model.busy());
         }},
        {"unsaved",
         [this] {
             agents.setEditor(&model);
             LocalProject changed = *model.project();
             changed.rename("changed.pdf", clock);
             model.update(changed);
             ASSERT_FALSE(model.saved());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a freshly opened project with no editor handed over, so nothing the previous
        // case arranged can cause this refusal.
        openStored(currentProject());
        agents.setEditor(nullptr);
        c.arrange();
        int springs = 0;
        // The signal has to fire even though the value stays false: a bound switch has already
        // moved and needs a reason to read the value again.
        QObject::connect(&agents, &AgentController::enabledChanged, [&springs] { ++springs; });
        agents.setEnabled(true);
        EXPECT_FALSE(agents.enabled());
        EXPECT_EQ(springs, 1) << "a switch bound to it springs back";
        EXPECT_EQ(agents.message(), refusal);
        EXPECT_EQ(storedToken(), "") << "no token is made for a refused switch";
        EXPECT_FALSE(model.agentControlEnabled());
        settle();
        // The slot holds a reference to this iteration's counter, so it must be gone before the
        // counter goes out of scope and the next case emits again.
        QObject::disconnect(&agents, &AgentController::enabledChanged, nullptr, nullptr);
    }
}

// Agents cannot reach this copy (another copy serves them, or the socket could not be made):
// control stays off and no settings are handed out, each refusal saying why.
TEST_F(AgentControllerState, AnUnreachableCopyKeepsControlOffAndExportsNothing) {
    const std::string failure = "Another running copy serves agents.";
    openStored(currentProject());
    switchOn();
    agents.setListenerFailure(failure);
    EXPECT_FALSE(agents.enabled()) << "a failure after switching on switches off";
    EXPECT_FALSE(model.agentControlEnabled());

    agents.setEnabled(true);
    EXPECT_FALSE(agents.enabled());
    EXPECT_EQ(agents.message(), failure);
    // Clears the text left by the refused switch-on, so the same text below can only come from the
    // export.
    agents.setMessage(std::nullopt);
    agents.exportConfiguration(false);
    EXPECT_FALSE(doubles.panels.chosen) << "no save panel";
    EXPECT_EQ(agents.message(), failure);

    agents.setListenerFailure(std::nullopt);
    agents.setEnabled(true);
    EXPECT_TRUE(agents.enabled());
}

TEST_F(AgentControllerState, HoldsTheDocumentModelWeakly) {
    auto other = std::make_unique<DocumentModel>(
        DocumentServices{engine, store, panels, preferences, systemLog, clock, executor,
                         diagnostics, FileSystem::real(), recognition});
    // The controller is given a plain pointer and the model is then destroyed; editor() must turn
    // null by itself, with no call to setEditor.
    agents.setEditor(other.get());
    other.reset();
    EXPECT_EQ(agents.editor(), nullptr);
    agents.setEnabled(true);
    EXPECT_FALSE(agents.enabled()) << "no document model to put under agent control";
    agents.setEnabled(false); // nothing left to change or cancel
    // The refused switch-on made no token, so this call makes and stores one. The request below
    // then carries a real token and gets as far as the missing document model instead of carrying
    // an empty one.
    agents.connectionToken();
    EXPECT_EQ(code(call("pelorin_status")), "app_starting");
}

TEST_F(AgentControllerState, SwitchingOnMakesOneTokenAndClosesTheToolSheets) {
    openStored(currentProject());
    model.setShowTools(true);
    model.setShowReview(true);
    switchOn();
    EXPECT_TRUE(model.agentControlEnabled());
    EXPECT_FALSE(model.showTools());
    EXPECT_FALSE(model.showReview());
    EXPECT_EQ(agents.message(), "Agent control is on for this session. Pause it to edit "
                                "manually. Document content sharing is a separate choice.");
    const std::string token = storedToken();
    EXPECT_EQ(token.size(), 43u);
    // The search gives npos only if all 43 characters are letters, digits, hyphens or underscores.
    EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                      "0123456789-_"),
              std::string::npos);

    // Sharing is turned on first so that a second switch-on which reset it would be noticed.
    agents.setAllowContent(true);
    agents.setEnabled(true);
    EXPECT_TRUE(agents.enabled()) << "a second switch-on succeeds";
    EXPECT_TRUE(agents.allowContent()) << "and leaves content sharing alone";
    EXPECT_EQ(storedToken(), token);
    EXPECT_EQ(agents.connectionToken(), token);
}

TEST_F(AgentControllerState, AStoredTokenIsUsedOnlyAsItWasMade) {
    const std::string good(43, 'a');
    struct Case {
        const char* name;
        std::string stored;
        bool kept;
    };
    // The fourth item is 43 bytes long, so its length passes and only the encoding check can
    // reject it. The last has 41 + 1 + 1 = 43 characters but 41 + 2 + 1 = 44 bytes. Its final "a"
    // is a separate literal because a hex escape takes in every hex digit that follows, and "a" is
    // one.
    const Case cases[] = {
        {"43 characters", good, true},
        {"42 characters", std::string(42, 'a'), false},
        {"44 characters", std::string(44, 'a'), false},
        {"not UTF-8", std::string(42, 'a') + "\xff", false},
        // 43 characters in more than 43 bytes could never match a request's token.
        {"43 characters, 44 bytes", std::string(41, 'a') + "\xc3\xa9" + "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New doubles and a new controller for each case, so the token comes from the planted item
        // and not from an earlier case.
        AgentDoubles fresh;
        fresh.secrets->add(
            "io.pelorin.Pelorin.agent", "connection-token",
            ByteView(reinterpret_cast<const std::uint8_t*>(c.stored.data()), c.stored.size()));
        AgentController controller{fresh.services()};
        const std::string token = controller.connectionToken();
        // Checks both directions: a usable item comes back unchanged, and an unusable one must not
        // come back at all.
        EXPECT_EQ(token == c.stored, c.kept);
        EXPECT_EQ(token.size(), 43u);
        const auto item = fresh.secrets->read("io.pelorin.Pelorin.agent", "connection-token");
        EXPECT_EQ(std::string(item->begin(), item->end()), token) << "a replacement is stored";
    }
}

TEST_F(AgentControllerState, ALockedKeyringKeepsControlOffAndTheItemUntouched) {
    openStored(currentProject());
    // This text is not 43 characters long, so a successful read would lead to its replacement.
    // Finding it intact afterwards shows that a failed read is not treated as a bad token.
    storeItem("unreadable while locked");
    doubles.secrets->failReads = 2;
    // The steps of switchOn are written out here because that helper asserts that switching on
    // succeeds.
    agents.setEditor(&model);
    agents.setEnabled(true);
    EXPECT_FALSE(agents.enabled());
    EXPECT_FALSE(model.agentControlEnabled());
    EXPECT_EQ(agents.message(), "Unlock your keyring to access your saved work.");
    // Must come before storedToken, which reads through the same double.
    doubles.secrets->failReads.reset();
    EXPECT_EQ(storedToken(), "unreadable while locked");
}

TEST_F(AgentControllerState, SwitchingOffEndsSharingAndCancelsOnlyARunningJob) {
    openStored(currentProject());
    switchOn();
    agents.setAllowContent(true);
    agents.setEnabled(false);
    EXPECT_FALSE(agents.enabled());
    EXPECT_FALSE(agents.allowContent());
    EXPECT_FALSE(model.agentControlEnabled());
    EXPECT_EQ(agents.message(), "Agent control is paused. You can edit the document yourself.");

    // A validation running as a job: switching off kills it and the job ends cancelled.
    switchOn();
    // The evidence is made from the same bytes as the output, so the two halves of the prepared
    // result match.
    engine.prepared = std::pair(SharedBytes(byteView("%PDF-1.7 out")),
                                evidenceFor(*model.project(), "%PDF-1.7 out"));
    const json::Value started =
        agents.beginCallback("pelorin_validate", "Claude", [this](DocumentModel::Completion done) {
            model.startValidation(std::move(done));
        });
    // Control goes off before runTurns, so the cancellation is already in place when the queued
    // turns run.
    agents.setEnabled(false);
    runTurns();
    EXPECT_EQ(engine.calls, 1);
    switchOn();
    // The job's record outlives the switch-off: its identifier still finds it once control is on
    // again.
    EXPECT_EQ(poll(started["job_id"])["status"], "cancelled");
}

TEST_F(AgentControllerState, RevokingReplacesTheTokenUnlessItCannotBeStored) {
    openStored(currentProject());
    switchOn();
    // Built before revoking, because envelope copies the token stored at the time of the call;
    // built later, it would carry the new one.
    const json::Value before = envelope("pelorin_status");
    agents.setAllowContent(true);
    agents.revokeConnection();
    EXPECT_FALSE(agents.enabled());
    EXPECT_FALSE(agents.allowContent());
    EXPECT_EQ(agents.message(),
              "Previous connection settings are revoked. Export new settings to reconnect.");
    EXPECT_EQ(code(send(before)), "connection_denied");
    // This envelope is new and so holds the replacement token. The reply reports control as off,
    // since revoking switched it off, but it is a status and not a denial.
    EXPECT_EQ(call("pelorin_status")["enabled"], false) << "the new token is accepted";

    // When the new token cannot be stored, the one in use stays valid.
    const json::Value current = envelope("pelorin_status");
    doubles.secrets->failUpdates = 1;
    agents.revokeConnection();
    EXPECT_EQ(agents.message(), "This computer could not update its secure storage.");
    doubles.secrets->failUpdates.reset();
    switchOn();
    // The envelope from before the failed revocation is accepted, so the controller did not move
    // to a token it could not store.
    EXPECT_EQ(send(current)["enabled"], true);
}

} // namespace
} // namespace pelorin::test
