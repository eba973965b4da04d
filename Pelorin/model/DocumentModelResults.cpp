#include "Pelorin/model/DocumentModel.h"

namespace pelorin {

void DocumentModel::saveResult(const LocalProject& copy, ResultChange apply,
                               std::function<void()> done, const Completion& completion,
                               const char* cancelledNotice) {
    LocalProject result = joinResult(project_, copy, apply, services_.clock);
    auto& store = services_.store;
    await(
        detached(services_.executor, [&store, result] { store.save(result); }), this,
        [this, result, apply = std::move(apply), joinedAt = publishedProjects_,
         done = std::move(done), completion, cancelledNotice] {
            publishResult(result, joinedAt, apply);
            done();
            finish(completion, nullptr, cancelledNotice);
        },
        [this, completion, cancelledNotice](std::exception_ptr failure) {
            finish(completion, std::move(failure), cancelledNotice);
        });
}

void DocumentModel::publishResult(LocalProject saved, std::uint64_t joinedAt,
                                  const ResultChange& apply) {
    if (publishedProjects_ == joinedAt) {
        ++newestUpdate_;
        setProject(std::move(saved));
        setSaved(true);
        return;
    }
    // The project changed while the result was being saved (an update, working time, kept typed
    // edits), and that change's save may reach the store after it with the same revision. The
    // result joins the newer state as one more revision, saved behind that change.
    update(joinResult(project_, std::move(saved), apply, services_.clock));
}

} // namespace pelorin
