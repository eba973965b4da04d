#pragma once

#include "Pelorin/model/settings/PreferencesBackend.h"

#include <QObject>

namespace pelorin {

// The user's preferences, with a signal for every change so that whoever shows one follows it.
class Preferences final : public QObject {
    Q_OBJECT

public:
    explicit Preferences(PreferencesBackend& backend, QObject* parent = nullptr)
        : QObject(parent), backend_(backend) {}

    std::optional<QVariant> value(const QString& key) const { return backend_.value(key); }
    // Stores the value; `changed` follows only when it differs from the stored one.
    void setValue(const QString& key, const QVariant& value);
    // Forgets the key; `changed` follows only when it was set.
    void remove(const QString& key);

signals:
    void changed(const QString& key);

private:
    PreferencesBackend& backend_;
};

} // namespace pelorin
