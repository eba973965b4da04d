/*
 * Wraps the real file system so that a test can make a chosen step fail on demand. Each call first
 * looks its operation up in a shared table and then either throws or passes through to the real
 * one. Files made by createNew are wrapped as well, since writing, syncing and closing happen on
 * the file; files opened for reading are handed out as they are, so opening them can be made to
 * fail but not reading them.
 */
#pragma once

#include "core/storage/FileSystem.h"

#include <cerrno>
#include <map>
#include <system_error>

namespace pelorin::test {

// The real file system, except that each operation named with `fail` throws the platform error
// given instead of running: a way to provoke the failures that running as root never shows.
class FaultyFileSystem final : public FileSystem {
public:
    enum class Operation {
        createNew,
        openRegular,
        write,
        sync,
        close,
        rename,
        syncFolder,
        remove,
        createFolders,
        list
    };

    // The failure lasts until recover is called, and naming an operation again replaces its error.
    // Recovering one that is not failing does nothing.
    void fail(Operation operation, int error = EIO) { failing_[operation] = error; }
    void recover(Operation operation) { failing_.erase(operation); }

    std::unique_ptr<WritableFile> createNew(const std::filesystem::path& path) override {
        // The check comes before the real call, here and in each method below, so an injected
        // failure leaves the disk as it was.
        check(Operation::createNew);
        return std::make_unique<File>(*this, real().createNew(path));
    }
    std::unique_ptr<ReadableFile> openRegular(const std::filesystem::path& path,
                                              std::uint64_t maximumSize) override {
        check(Operation::openRegular);
        return real().openRegular(path, maximumSize);
    }
    void rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        check(Operation::rename);
        real().rename(from, to);
    }
    void syncFolder(const std::filesystem::path& folder) override {
        check(Operation::syncFolder);
        real().syncFolder(folder);
    }
    void remove(const std::filesystem::path& path) override {
        check(Operation::remove);
        real().remove(path);
    }
    std::vector<FolderEntry> list(const std::filesystem::path& folder) override {
        check(Operation::list);
        return real().list(folder);
    }
    void createFolders(const std::filesystem::path& folder) override {
        check(Operation::createFolders);
        real().createFolders(folder);
    }

private:
    // Consults the owner's table on each call, so a failure set after the file was created still
    // takes effect.
    class File final : public WritableFile {
    public:
        File(FaultyFileSystem& owner, std::unique_ptr<WritableFile> file)
            : owner_(owner), file_(std::move(file)) {}
        void write(ByteView bytes) override {
            owner_.check(Operation::write);
            file_->write(bytes);
        }
        void sync() override {
            owner_.check(Operation::sync);
            file_->sync();
        }
        void close() override {
            // When this throws, the real file has not been closed; it is released only when the
            // wrapper is destroyed.
            owner_.check(Operation::close);
            file_->close();
        }

    private:
        // A plain reference: the FaultyFileSystem must outlive the files it created.
        FaultyFileSystem& owner_;
        std::unique_ptr<WritableFile> file_;
    };

    void check(Operation operation) const {
        const auto found = failing_.find(operation);
        if (found != failing_.end()) {
            // Carries an errno value in the generic category, so callers can compare it with
            // std::errc.
            throw std::system_error(found->second, std::generic_category(), "injected failure");
        }
    }

    std::map<Operation, int> failing_;
};

} // namespace pelorin::test
