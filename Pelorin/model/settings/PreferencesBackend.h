#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace pelorin {

// Where the user's preferences are kept: QSettings in the application, memory in tests.
class PreferencesBackend {
public:
    virtual ~PreferencesBackend() = default;
    virtual std::optional<QVariant> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
};

} // namespace pelorin
