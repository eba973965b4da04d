#pragma once

#include <string>

namespace pelorin {

// The system log, for the few events that happen when no window can show them (quitting).
class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual void write(const std::string& line) = 0;
};

// syslog(3) under the application's identifier.
class SyslogSystemLog final : public SystemLog {
public:
    void write(const std::string& line) override;
};

} // namespace pelorin
