#pragma once

// A real encrypted library in a temporary folder, its key in a memory keyring, beside the model
// of `Base`.

#include "core/storage/ProjectKeyProvider.h"
#include "core/storage/ProjectStore.h"
#include "tests/model_document/ModelProjects.h"
#include "tests/storage/MemorySecretBackend.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace pelorin::test {

// A library of its own; `Base` gives the model and its clock.
template <class Base> class LibraryFixture : public Base {
protected:
    const std::shared_ptr<MemorySecretBackend> backend = std::make_shared<MemorySecretBackend>();
    const SecureStore keyring{"io.pelorin.Pelorin.projects", backend};
    const TemporaryFolder home;
    const std::filesystem::path directory = home / "Projects";
    ProjectStore library{directory, ProjectKeyProvider(keyring, directory)};

    LocalProject stored(const std::string& name, bool archived = false) {
        LocalProject project = currentProject({}, name);
        if (archived)
            project.setArchived(true, this->clock);
        library.save(project).get();
        return project;
    }
    void junk(const std::string& fileName) {
        std::ofstream(directory / fileName) << "not a project";
    }
};

} // namespace pelorin::test
