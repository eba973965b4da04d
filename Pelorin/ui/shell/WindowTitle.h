#pragma once

#include <QString>

#include <optional>
#include <string>

namespace pelorin {

// The main window's title: "Pelorin" without a document, else the file name and whether its
// project is saved (the platform has no separate subtitle line).
struct WindowTitle {
    static QString text(const std::optional<std::string>& filename, bool saved);
    // A PDF shown while it is being opened: its file name alone, since nothing is saved yet.
    static QString opening(const std::string& filename);
};

} // namespace pelorin
