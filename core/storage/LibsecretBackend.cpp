#include "core/storage/LibsecretBackend.h"

#include <libsecret/secret.h>

#include <memory>

namespace pelorin {

namespace {

struct ObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct TableRelease {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct ValueRelease {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};

using Service = std::unique_ptr<SecretService, ObjectRelease>;
using Collection = std::unique_ptr<SecretCollection, ObjectRelease>;
using Item = std::unique_ptr<SecretItem, ObjectRelease>;
using Attributes = std::unique_ptr<GHashTable, TableRelease>;
using Value = std::unique_ptr<SecretValue, ValueRelease>;

// Throws the store's error, or one with `code` and `detail` when the store gave none.
[[noreturn]] void fail(GError* error, int code, const char* detail) {
    if (error != nullptr) {
        code = error->code;
        g_error_free(error);
    }
    throw SecretBackendError(code, detail);
}

const SecretSchema* schema() {
    static const SecretSchema instance = [] {
        SecretSchema made{};
        made.name = "io.pelorin.Pelorin.SecureStore";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &instance;
}

// The lookup attributes; the table refers to the two texts, which must outlive it.
Attributes attributes(const std::string& service, const std::string& account) {
    Attributes table(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(table.get(), const_cast<char*>("service"),
                        const_cast<char*>(service.c_str()));
    g_hash_table_insert(table.get(), const_cast<char*>("account"),
                        const_cast<char*>(account.c_str()));
    return table;
}

Service connect() {
    GError* error = nullptr;
    const auto flags = static_cast<SecretServiceFlags>(SECRET_SERVICE_OPEN_SESSION |
                                                       SECRET_SERVICE_LOAD_COLLECTIONS);
    Service service(secret_service_get_sync(flags, nullptr, &error));
    if (!service)
        fail(error, SECRET_ERROR_PROTOCOL, "The Secret Service could not be reached.");
    return service;
}

// The unlocked default collection, or null when the session has none.
Collection defaultCollection(SecretService* service) {
    GError* error = nullptr;
    Collection collection(secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
    if (error != nullptr)
        fail(error, 0, "The default keyring could not be found.");
    if (collection && secret_collection_get_locked(collection.get())) {
        fail(nullptr, SECRET_ERROR_IS_LOCKED, "The default keyring is locked.");
    }
    return collection;
}

// The item in the collection, or null when there is none. A locked item is an error.
Item findItem(SecretCollection* collection, const std::string& service, const std::string& account,
              SecretSearchFlags flags) {
    GError* error = nullptr;
    const Attributes lookup = attributes(service, account);
    GList* found =
        secret_collection_search_sync(collection, schema(), lookup.get(), flags, nullptr, &error);
    if (error != nullptr)
        fail(error, 0, "The keyring could not be searched.");
    if (found == nullptr)
        return nullptr;
    Item item(SECRET_ITEM(g_object_ref(found->data)));
    g_list_free_full(found, g_object_unref);
    if (secret_item_get_locked(item.get())) {
        fail(nullptr, SECRET_ERROR_IS_LOCKED, "The keyring item is locked.");
    }
    return item;
}

Value secretValue(ByteView secret) {
    const gchar* data = secret.empty() ? "" : reinterpret_cast<const gchar*>(secret.data());
    return Value(
        secret_value_new(data, static_cast<gssize>(secret.size()), "application/octet-stream"));
}

} // namespace

std::optional<Bytes> LibsecretBackend::read(const std::string& service,
                                            const std::string& account) {
    const Service connection = connect();
    const Collection collection = defaultCollection(connection.get());
    if (!collection)
        return std::nullopt;
    const Item item = findItem(collection.get(), service, account, SECRET_SEARCH_LOAD_SECRETS);
    if (!item)
        return std::nullopt;
    const Value value(secret_item_get_secret(item.get()));
    if (!value)
        fail(nullptr, SECRET_ERROR_PROTOCOL, "The keyring item could not be read.");
    gsize length = 0;
    const auto* bytes =
        reinterpret_cast<const std::uint8_t*>(secret_value_get(value.get(), &length));
    return Bytes(bytes, bytes + length);
}

bool LibsecretBackend::update(const std::string& service, const std::string& account,
                              ByteView secret) {
    const Service connection = connect();
    const Collection collection = defaultCollection(connection.get());
    if (!collection)
        return false;
    const Item item = findItem(collection.get(), service, account, SECRET_SEARCH_NONE);
    if (!item)
        return false;
    GError* error = nullptr;
    if (!secret_item_set_secret_sync(item.get(), secretValue(secret).get(), nullptr, &error)) {
        fail(error, 0, "The keyring item could not be updated.");
    }
    return true;
}

void LibsecretBackend::add(const std::string& service, const std::string& account,
                           ByteView secret) {
    const Service connection = connect();
    const Collection collection = defaultCollection(connection.get());
    if (!collection)
        fail(nullptr, SECRET_ERROR_NO_SUCH_OBJECT, "There is no default keyring.");
    if (findItem(collection.get(), service, account, SECRET_SEARCH_NONE)) {
        fail(nullptr, SECRET_ERROR_ALREADY_EXISTS, "The keyring item already exists.");
    }
    GError* error = nullptr;
    const Attributes lookup = attributes(service, account);
    const std::string label = "Pelorin " + account;
    const Item created(secret_item_create_sync(collection.get(), schema(), lookup.get(),
                                               label.c_str(), secretValue(secret).get(),
                                               SECRET_ITEM_CREATE_NONE, nullptr, &error));
    if (!created)
        fail(error, 0, "The keyring item could not be created.");
}

} // namespace pelorin
