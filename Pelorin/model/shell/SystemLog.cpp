#include "Pelorin/model/shell/SystemLog.h"

#include <syslog.h>

namespace pelorin {

void SyslogSystemLog::write(const std::string& line) {
    // The line is an argument, never the format, so a '%' in an error text is printed as is.
    syslog(LOG_USER | LOG_ERR, "%s", line.c_str());
}

} // namespace pelorin
