#include "Pelorin/model/document/DocumentModel.h"

#include <algorithm>

namespace pelorin {

void DocumentModel::saveResult(const LocalProject& copy, ResultChange apply,
                               std::function<void()> done, const Completion& completion,
                               const char* cancelledNotice) {
    LocalProject result = joinResult(project_, copy, apply, services_.clock);
    auto& store = services_.store;
    await(
        detached(services_.executor, [&store, result] { store.save(result); }), this,
        [this, copy, result, apply = std::move(apply), joinedAt = publishedProjects_,
         done = std::move(done), completion, cancelledNotice] {
            publishResult(copy, result, joinedAt, apply);
            done();
            finish(completion, nullptr, cancelledNotice);
        },
        [this, completion, cancelledNotice](std::exception_ptr failure) {
            finish(completion, std::move(failure), cancelledNotice);
        });
}

void DocumentModel::publishResult(LocalProject from, LocalProject saved, std::uint64_t joinedAt,
                                  const ResultChange& apply) {
    if (publishedProjects_ == joinedAt) {
        ++newestUpdate_;
        setProject(std::move(saved));
        setSaved(true);
        return;
    }
    // The project changed while the result was being saved (an update, working time, kept typed
    // edits), and that change's save may reach the store after it with the same revision. The
    // result joins the newer state as it joined the state it started from, one revision after
    // the saved result, and is saved behind that change.
    from.revision = std::max(from.revision, saved.revision);
    update(joinResult(project_, std::move(from), apply, services_.clock));
}

} // namespace pelorin
