#include "Pelorin/model/document/DocumentModel.h"

#include <QString>

namespace pelorin {

namespace {

QString markerKey() {
    return QString::fromLatin1(DocumentModel::typedRecoveryKey);
}

} // namespace

void DocumentModel::checkForInterruptedSession() {
    const auto marker = services_.preferences.value(markerKey());
    setInterruptedProject(marker ? Uuid::parse(marker->toString().toStdString()) : std::nullopt);
}

void DocumentModel::openInterruptedProject() {
    if (!interruptedProject_)
        return;
    const Uuid id = *interruptedProject_;
    setInterruptedProject(std::nullopt);
    // Forgotten before the open, whatever its outcome: a project that cannot be opened is not
    // offered again, while its kept edits stay in its file.
    services_.preferences.remove(markerKey());
    openProject(id);
}

void DocumentModel::recordTypedRecovery(TypedEditRecovery recovery) {
    if (!project_)
        return;
    LocalProject copy = *project_;
    copy.recordTypedRecovery(std::move(recovery));
    publishQuietly(std::move(copy));
    services_.preferences.setValue(markerKey(), QString::fromStdString(project_->id.text()));
}

void DocumentModel::discardTypedRecovery() {
    if (!project_ || !project_->typedRecovery)
        return;
    LocalProject copy = *project_;
    copy.clearTypedRecovery();
    publishQuietly(std::move(copy));
    services_.preferences.remove(markerKey());
}

void DocumentModel::dropTypedRecoveryForSave() {
    if (!project_)
        return;
    LocalProject copy = *project_;
    copy.clearTypedRecovery();
    setProject(std::move(copy));
    services_.preferences.remove(markerKey());
}

void DocumentModel::publishQuietly(LocalProject changed) {
    setProject(std::move(changed));
    saveQuietly();
}

} // namespace pelorin
