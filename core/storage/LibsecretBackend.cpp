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

// True when some collection of the service is locked, so it may hold an item a search cannot see.
bool anyCollectionLocked(SecretService* service) {
    GList* collections = secret_service_get_collections(service);
    bool locked = false;
    for (GList* entry = collections; entry != nullptr; entry = entry->next)
        locked = locked || secret_collection_get_locked(SECRET_COLLECTION(entry->data));
    g_list_free_full(collections, g_object_unref);
    return locked;
}

// The item, wherever it lives in the service (the default collection may have moved since it
// was made, or the session may have no default at all), or null when the service certainly holds
// none. A locked item, or no item while a collection is locked, is an error: the keyring cannot
// answer, so the item is unavailable rather than absent.
Item findItem(SecretService* service, const std::string& serviceName, const std::string& account,
              SecretSearchFlags flags) {
    GError* error = nullptr;
    const Attributes lookup = attributes(serviceName, account);
    GList* found = secret_service_search_sync(
        service, schema(), lookup.get(), static_cast<SecretSearchFlags>(flags | SECRET_SEARCH_ALL),
        nullptr, &error);
    if (error != nullptr)
        fail(error, 0, "The keyring could not be searched.");
    Item item;
    bool locked = false;
    for (GList* entry = found; entry != nullptr; entry = entry->next) {
        locked = locked || secret_item_get_locked(SECRET_ITEM(entry->data));
        if (!item)
            item.reset(SECRET_ITEM(g_object_ref(entry->data)));
    }
    g_list_free_full(found, g_object_unref);
    if (locked || (!item && anyCollectionLocked(service)))
        fail(nullptr, SECRET_ERROR_IS_LOCKED, "The keyring item is locked.");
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
    const Item item = findItem(connection.get(), service, account, SECRET_SEARCH_LOAD_SECRETS);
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
    const Item item = findItem(connection.get(), service, account, SECRET_SEARCH_NONE);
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
    if (findItem(connection.get(), service, account, SECRET_SEARCH_NONE)) {
        fail(nullptr, SECRET_ERROR_ALREADY_EXISTS, "The keyring item already exists.");
    }
    const Collection collection = defaultCollection(connection.get());
    if (!collection)
        fail(nullptr, SECRET_ERROR_NO_SUCH_OBJECT, "There is no default keyring.");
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
