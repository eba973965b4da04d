#include "core/storage/SecureStore.h"

#include "core/base/LocalError.h"

#include "tests/storage/MemorySecretBackend.h"

#include "tests/storage/StorageTesting.h"
#include "tests/support/Sentence.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

class SecureStoreTest : public ::testing::Test {
protected:
    std::shared_ptr<test::MemorySecretBackend> backend =
        std::make_shared<test::MemorySecretBackend>();
    SecureStore store{"io.pelorin.Pelorin.projects", backend};
};

TEST_F(SecureStoreTest, AbsentItemsReadAsNothingAndWritesCreateThenReplace) {
    EXPECT_EQ(store.read("project-master-key"), std::nullopt);
    store.write("project-master-key", Bytes{1, 2, 3});
    EXPECT_EQ(store.read("project-master-key"), (Bytes{1, 2, 3}));
    store.write("project-master-key", Bytes{4});
    EXPECT_EQ(store.read("project-master-key"), (Bytes{4}));
}

TEST_F(SecureStoreTest, ServicesDoNotSeeEachOthersItems) {
    const SecureStore agent("io.pelorin.Pelorin.agent", backend);
    store.write("shared-account", Bytes{1});
    EXPECT_EQ(agent.read("shared-account"), std::nullopt);
    agent.write("shared-account", Bytes{2});
    EXPECT_EQ(store.read("shared-account"), (Bytes{1}));
}

// A keyring that cannot be read is an error, never an absent item (which would make a new key).
TEST_F(SecureStoreTest, AnUnreadableKeyringIsAnError) {
    store.write("project-master-key", Bytes{1});
    backend->failReads = 2;
    EXPECT_EQ(test::sentenceOf([&] { store.read("project-master-key"); }),
              "Unlock your keyring to access your saved work.");
    EXPECT_EQ(test::sentenceOf([&] { store.read("never-written"); }),
              "Unlock your keyring to access your saved work.");
}

TEST_F(SecureStoreTest, WriteFailuresCarryTheirSentences) {
    backend->failUpdates = 2;
    EXPECT_EQ(test::sentenceOf([&] { store.write("account", Bytes{1}); }),
              "This computer could not update its secure storage.");
    backend->failUpdates.reset();

    // Another writer added the item between the update and the add: the add is not retried.
    backend->failAdds = test::MemorySecretBackend::alreadyExists;
    EXPECT_EQ(test::sentenceOf([&] { store.write("account", Bytes{1}); }),
              "This computer could not save the key securely (4).");
    backend->failAdds = -3;
    EXPECT_EQ(test::sentenceOf([&] { store.write("account", Bytes{1}); }),
              "This computer could not save the key securely (-3).");
    EXPECT_EQ(store.read("account"), std::nullopt);
}

// An existing item is updated in place and never reaches the add step.
TEST_F(SecureStoreTest, AnUpdatedItemNeverReachesTheAdd) {
    store.write("account", Bytes{1});
    backend->failAdds = 1;
    EXPECT_NO_THROW(store.write("account", Bytes{2}));
    EXPECT_EQ(store.read("account"), (Bytes{2}));
}

} // namespace
} // namespace pelorin
