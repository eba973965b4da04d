// Typed edits kept for recovery after an interrupted run, and the marker that names their
// project.

#include "tests/model_document/ModelFixture.h"
#include "tests/model_document/ModelProjects.h"

namespace pelorin::test {
namespace {

// Drives the model's handling of typed edits that outlive an interrupted run. Such edits are held
// in two places that must agree: the project's own typedRecovery, and a preference whose value is
// the project's id as text. The tests seed the store or the marker, call
// checkForInterruptedSession() before openInterruptedProject(), and run settle() to finish queued
// work before they count saves.
const QString markerKey = QString::fromLatin1(DocumentModel::typedRecoveryKey);

// The save time is fixed, so two recoveries with the same title compare equal and the title alone
// tells them apart.
TypedEditRecovery typed(const std::string& title) {
    TypedEditRecovery recovery;
    recovery.title = title;
    recovery.savedAt = Date(800'000'100);
    return recovery;
}

class DocumentRecovery : public ModelFixture {
protected:
    std::optional<QVariant> marker() const { return preferences.value(markerKey); }
    void setMarker(const QString& value) { preferences.setValue(markerKey, value); }

    // The project's revision and modification time, which none of these operations changes.
    std::pair<std::uint64_t, Date> stamp() const {
        return {model.project()->revision, model.project()->modifiedAt};
    }
};

TEST_F(DocumentRecovery, TheMarkerAtStartNamesTheInterruptedProject) {
    const Uuid id = Uuid::random();
    // The lower-case row expects the same id, so reading the marker must ignore letter case. One
    // model serves all rows, so the last two also show that a new check drops the id found by the
    // one before.
    const std::vector<std::pair<std::optional<QString>, std::optional<Uuid>>> cases{
        {QString::fromStdString(id.text()), id},
        {QString::fromStdString(id.text()).toLower(), id},
        {QStringLiteral("not a project"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored.value_or(QStringLiteral("(none)")).toStdString());
        // Without this the last row, which stores nothing, would still see the marker of the row
        // before it.
        preferencesBackend.values.clear();
        if (stored)
            setMarker(*stored);
        model.checkForInterruptedSession();
        EXPECT_EQ(model.interruptedProject(), expected);
        EXPECT_EQ(marker(), stored ? std::optional<QVariant>(*stored) : std::nullopt)
            << "the marker itself stays";
    }
}

TEST_F(DocumentRecovery, OpeningTheInterruptedProjectOffersItsKeptEdits) {
    LocalProject project = currentProject();
    // The edits go straight into the stored copy, as a run that ended early would have left them.
    project.typedRecovery = typed("Typed title");
    store.stored[project.id] = project;
    setMarker(QString::fromStdString(project.id.text()));
    model.checkForInterruptedSession();
    model.openInterruptedProject();
    // Checked before settle(): the offer and the marker go as soon as opening is requested, while
    // the project itself arrives with the queued work.
    EXPECT_EQ(model.interruptedProject(), std::nullopt);
    EXPECT_EQ(marker(), std::nullopt);
    settle();
    ASSERT_TRUE(model.project());
    EXPECT_EQ(model.project()->id, project.id);
    EXPECT_EQ(model.recoveryOffer(), project.typedRecovery);
}

TEST_F(DocumentRecovery, AMarkerOfAMissingProjectIsForgottenWithTheOpensError) {
    setMarker(QString::fromStdString(Uuid::random().text()));
    model.checkForInterruptedSession();
    model.openInterruptedProject();
    settle();
    EXPECT_EQ(model.error(), "That project is not in the library.");
    EXPECT_EQ(marker(), std::nullopt);
    // A second check reads the preference afresh, which is what a new start would do.
    model.checkForInterruptedSession();
    EXPECT_EQ(model.interruptedProject(), std::nullopt) << "no offer after a restart";
    model.openInterruptedProject(); // nothing to open
    // No settle() comes before this, so an open that had been started would still show as busy.
    EXPECT_FALSE(model.busy());
}

TEST_F(DocumentRecovery, RecordingKeepsTheEditsQuietlyAndSetsTheMarker) {
    // With no project open there is no id to write, so the marker has to stay unset.
    model.recordTypedRecovery(typed("Lost without a project"));
    EXPECT_EQ(marker(), std::nullopt);
    openStored(currentProject());
    // From here the list holds only what the two recordings write, which gives the count of 2
    // below.
    store.saves.clear();
    const auto before = stamp();
    model.recordTypedRecovery(typed("First"));
    model.recordTypedRecovery(typed("Second"));
    settle();
    EXPECT_EQ(model.project()->typedRecovery, typed("Second"));
    EXPECT_EQ(stamp(), before);
    EXPECT_EQ(marker(), QVariant(QString::fromStdString(model.project()->id.text())));
    ASSERT_EQ(store.saves.size(), 2u);
    EXPECT_EQ(store.saves.back().typedRecovery, typed("Second"));
}

TEST_F(DocumentRecovery, DiscardingRemovesKeptEditsAndTheMarker) {
    openStored(currentProject());
    store.saves.clear();
    // A marker that does not belong to this project shows whether a discard with nothing kept
    // leaves the preference alone.
    setMarker(QStringLiteral("another project's marker"));
    model.discardTypedRecovery();
    settle();
    EXPECT_TRUE(store.saves.empty()) << "nothing kept: nothing changes";
    EXPECT_TRUE(marker());

    model.recordTypedRecovery(typed("Typed"));
    settle();
    // Drops the save made by the recording, so the one save left at the end is the discard's own.
    store.saves.clear();
    const auto before = stamp();
    model.discardTypedRecovery();
    settle();
    EXPECT_EQ(model.project()->typedRecovery, std::nullopt);
    EXPECT_EQ(stamp(), before);
    EXPECT_EQ(marker(), std::nullopt);
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(store.saves[0].typedRecovery, std::nullopt);
}

TEST_F(DocumentRecovery, DroppingForASaveWritesNothingItself) {
    openStored(currentProject());
    model.recordTypedRecovery(typed("Typed"));
    settle();
    store.saves.clear();
    const auto before = stamp();
    // The field and the marker change within the call; the settle() further down shows that no
    // write was queued behind it.
    model.dropTypedRecoveryForSave();
    EXPECT_EQ(model.project()->typedRecovery, std::nullopt);
    EXPECT_EQ(stamp(), before);
    EXPECT_EQ(marker(), std::nullopt);
    settle();
    EXPECT_TRUE(store.saves.empty());

    // Unlike discardTypedRecovery(), this call removes the marker even when the project keeps no
    // edits.
    setMarker(QStringLiteral("stale"));
    model.dropTypedRecoveryForSave(); // also without kept edits
    EXPECT_EQ(marker(), std::nullopt);
}

} // namespace
} // namespace pelorin::test
