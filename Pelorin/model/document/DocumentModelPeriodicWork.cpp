#include "Pelorin/model/document/DocumentModel.h"

#include <QPointer>

#include <algorithm>
#include <limits>

namespace pelorin {

namespace {

// Working time never wraps, whatever a project file holds.
std::int64_t addSeconds(std::int64_t total, std::int64_t seconds) {
    return total > std::numeric_limits<std::int64_t>::max() - seconds ? total : total + seconds;
}

} // namespace

void DocumentModel::runPeriodicWork(PeriodicTimer& timer, const UserActivity& activity,
                                    std::function<void()> autosaveTypedEdits) {
    // The loop's own state: the clock of its previous cycle and the seconds added since the last
    // quiet save, whichever project they went to.
    struct Loop {
        ActiveWorkClock clock;
        std::int64_t unsaved = 0;
    };
    auto loop = std::make_shared<Loop>();
    QPointer<DocumentModel> model(this);
    timer.start(periodicInterval,
                [model, loop, &activity, autosave = std::move(autosaveTypedEdits)] {
                    if (model)
                        model->periodicCycle(loop->clock, loop->unsaved, activity, autosave);
                });
}

void DocumentModel::periodicCycle(ActiveWorkClock& clock, std::int64_t& unsaved,
                                  const UserActivity& activity,
                                  const std::function<void()>& autosaveTypedEdits) {
    if (autosaveTypedEdits)
        autosaveTypedEdits();
    const std::int64_t seconds = clock.tick(services_.clock.now(), activity.applicationActive(),
                                            activity.idleSeconds(), busy_);
    if (seconds < 1 || !project_)
        return;
    LocalProject copy = *project_;
    ActiveWorkRecord record = copy.activeWork.value_or(ActiveWorkRecord{});
    record.seconds = addSeconds(record.seconds, seconds);
    copy.activeWork = record;
    setProject(std::move(copy));
    unsaved += seconds;
    if (unsaved > workSaveThreshold && !busy_ && !agentJobActive) {
        saveQuietly();
        unsaved = 0;
    }
}

void DocumentModel::setWorkPreferences(std::optional<std::int64_t> baselineMinutes,
                                       bool includeInReports) {
    if (!project_)
        return;
    LocalProject copy = *project_;
    ActiveWorkRecord record = copy.activeWork.value_or(ActiveWorkRecord{});
    record.baselineMinutes.reset();
    if (baselineMinutes)
        record.baselineMinutes = std::clamp<std::int64_t>(*baselineMinutes, 0, baselineLimit);
    record.includeInReports = includeInReports;
    copy.activeWork = record;
    publishQuietly(std::move(copy));
}

} // namespace pelorin
