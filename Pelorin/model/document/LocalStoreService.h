#pragma once

#include "Pelorin/model/document/StoreService.h"
#include "core/storage/ProjectStore.h"

namespace pelorin {

// The store service of the application: ProjectStore, whose calls run in order on its own
// worker; each call here waits for its turn there.
class LocalStoreService final : public StoreService {
public:
    explicit LocalStoreService(ProjectStore& store) : store_(store) {}

    void save(const LocalProject& project) override { store_.save(project).get(); }
    LocalProject open(const Uuid& id) override { return store_.open(id).get(); }
    std::optional<LocalProject> recoverLatest() override { return store_.recoverLatest().get(); }

private:
    ProjectStore& store_;
};

} // namespace pelorin
