// SecureStore over the real Secret Service, run by run-in-keyring-session.sh in a private session.

#include "core/base/LocalError.h"
#include "core/storage/LibsecretBackend.h"
#include "core/storage/ProjectKeyProvider.h"
#include "core/storage/SecureStore.h"

#include "tests/storage/StorageTesting.h"
#include "tests/support/Sentence.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace pelorin {
namespace {

const char* const locked = "Unlock your keyring to access your saved work.";

// Each test keeps its items under a service of its own, so tests sharing a keyring never meet.
SecureStore storeFor(const std::string& service) {
    return SecureStore("io.pelorin.Pelorin.test." + service, std::make_shared<LibsecretBackend>());
}

// How many items the keyring holds for the store's account, found without SecureStore.
int itemCount(const SecureStore& store, const std::string& account) {
    GError* error = nullptr;
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("service"),
                        const_cast<char*>(store.service().c_str()));
    g_hash_table_insert(attributes, const_cast<char*>("account"),
                        const_cast<char*>(account.c_str()));
    GList* items = secret_service_search_sync(nullptr, nullptr, attributes, SECRET_SEARCH_ALL,
                                              nullptr, &error);
    g_hash_table_unref(attributes);
    if (error != nullptr) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
    }
    const int count = static_cast<int>(g_list_length(items));
    g_list_free_full(items, g_object_unref);
    return count;
}

// Runs `action` on the session's Secret Service, connected apart from SecureStore.
void onService(const std::function<void(SecretService*)>& action) {
    SecretService* service =
        secret_service_get_sync(SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, nullptr);
    ASSERT_NE(service, nullptr);
    action(service);
    g_object_unref(service);
}

TEST(Keyring, AnAccountNeverWrittenReadsAsNothing) {
    EXPECT_EQ(storeFor("absent").read("project-master-key"), std::nullopt);
}

TEST(Keyring, WritingCreatesThenReplacesOneItem) {
    const SecureStore store = storeFor("replace");
    Bytes key(32);
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i * 8);
    store.write("project-master-key", key);
    EXPECT_EQ(store.read("project-master-key"), key);
    store.write("project-master-key", Bytes{0, 255, 0});
    EXPECT_EQ(store.read("project-master-key"), (Bytes{0, 255, 0}));
    EXPECT_EQ(itemCount(store, "project-master-key"), 1);
}

TEST(Keyring, ServicesAndAccountsAreIsolated) {
    const SecureStore projects = storeFor("isolation.projects");
    const SecureStore agent = storeFor("isolation.agent");
    projects.write("connection-token", byteView("projects"));
    EXPECT_EQ(agent.read("connection-token"), std::nullopt);
    EXPECT_EQ(projects.read("other-account"), std::nullopt);
    agent.write("connection-token", byteView("agent"));
    EXPECT_EQ(projects.read("connection-token"),
              Bytes(byteView("projects").begin(), byteView("projects").end()));
}

TEST(Keyring, AddingAnExistingItemIsRefused) {
    LibsecretBackend backend;
    backend.add("io.pelorin.Pelorin.test.add", "account", byteView("first"));
    try {
        backend.add("io.pelorin.Pelorin.test.add", "account", byteView("second"));
        ADD_FAILURE() << "a second item was added";
    } catch (const SecretBackendError& error) {
        EXPECT_EQ(error.code(), SECRET_ERROR_ALREADY_EXISTS);
    }
    EXPECT_EQ(backend.read("io.pelorin.Pelorin.test.add", "account"),
              Bytes(byteView("first").begin(), byteView("first").end()));
}

// Processes that start together on a first run, each finding no key, end with one key between
// them: creation is serialised by the lock beside the projects folder and the keyring is read
// again under it.
TEST(Keyring, ProcessesRacingOnFirstRunMakeOneKey) {
    const test::TemporaryFolder folder;
    const std::string service = "io.pelorin.Pelorin.test.race";
    const std::string command = test::programBesideTest("test_keyring_race").string() + " '" +
                                (folder / "Pelorin" / "Projects").string() + "' '" +
                                (folder / "start").string() + "' " + service;
    std::vector<FILE*> contestants;
    for (int i = 0; i < 8; ++i)
        contestants.push_back(::popen(command.c_str(), "r"));
    test::writeBytes(folder / "start", {});
    std::set<std::string> keys;
    for (FILE* contestant : contestants) {
        ASSERT_NE(contestant, nullptr);
        char line[80] = {};
        const bool read = std::fgets(line, sizeof line, contestant) != nullptr;
        EXPECT_EQ(::pclose(contestant), 0);
        if (read)
            keys.insert(line);
    }
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_EQ(
        itemCount(SecureStore(service, std::make_shared<LibsecretBackend>()), "project-master-key"),
        1);
}

// A locked keyring must never read as "no key": that would make a new key and lose every project.
TEST(LockedKeyring, ReadsAndWritesFail) {
    const SecureStore store = storeFor("locked");
    store.write("project-master-key", Bytes(32, 7));

    onService([](SecretService* service) {
        SecretCollection* collection = secret_collection_for_alias_sync(
            service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr);
        ASSERT_NE(collection, nullptr);
        GList* objects = g_list_append(nullptr, collection);
        EXPECT_EQ(secret_service_lock_sync(service, objects, nullptr, nullptr, nullptr), 1);
        g_list_free(objects);
        g_object_unref(collection);
    });

    EXPECT_EQ(test::sentenceOf([&] { store.read("project-master-key"); }), locked);
    EXPECT_EQ(test::sentenceOf([&] { store.read("never-written"); }), locked);
    EXPECT_NE(test::sentenceOf([&] { store.write("never-written", Bytes{1}); }), "no failure");

    // Even with an empty projects folder, a locked keyring makes no new project key.
    const test::TemporaryFolder folder;
    const SecureStore projects = storeFor("locked.projects");
    EXPECT_EQ(test::projectFailureOf(
                  [&] { ProjectKeyProvider(projects, folder / "Pelorin" / "Projects")(); }),
              ProjectFailure::Kind::keychainUnavailable);
}

// Items made before the session lost its "default" alias (or before the alias moved to another
// collection) are still found, read and replaced: they must never look absent.
TEST(KeyringWithoutDefault, ExistingItemsAreStillFound) {
    const SecureStore store = storeFor("moved");
    store.write("project-master-key", Bytes(32, 9));

    onService([](SecretService* service) {
        ASSERT_TRUE(secret_service_set_alias_sync(service, SECRET_COLLECTION_DEFAULT, nullptr,
                                                  nullptr, nullptr));
    });

    EXPECT_EQ(store.read("project-master-key"), Bytes(32, 9));
    store.write("project-master-key", Bytes(32, 4));
    EXPECT_EQ(store.read("project-master-key"), Bytes(32, 4));
    EXPECT_EQ(itemCount(store, "project-master-key"), 1);
    EXPECT_EQ(store.read("never-written"), std::nullopt);
}

TEST(UnreachableKeyring, ReadsAndWritesFail) {
    const SecureStore store = storeFor("unreachable");
    EXPECT_EQ(test::sentenceOf([&] { store.read("project-master-key"); }), locked);
    EXPECT_NE(test::sentenceOf([&] { store.write("project-master-key", Bytes{1}); }), "no failure");
    const test::TemporaryFolder folder;
    EXPECT_EQ(test::projectFailureOf([&] { ProjectKeyProvider(store, folder / "Projects")(); }),
              ProjectFailure::Kind::keychainUnavailable);
}

} // namespace
} // namespace pelorin
