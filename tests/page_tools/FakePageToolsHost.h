#pragma once

#include "Pelorin/model/tools/PageToolsHost.h"
#include "core/base/Bytes.h"
#include "core/model/PDFInspection.h"
#include "tests/support/HostWatchers.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::test {

// The open document as the page tools sheet sees it, in plain fields; it records the plans it was
// asked to copy.
class FakePageToolsHost final : public PageToolsHost {
public:
    std::optional<LocalProject> open;
    bool editable = true;
    std::vector<PagePlan> copies;

    const std::optional<LocalProject>& project() const override { return open; }
    bool canEdit() const override { return editable && open.has_value(); }
    void createPageCopy(const PagePlan& plan) override { copies.push_back(plan); }
    void watch(QObject& receiver, std::function<void()> changed) override {
        watchers.add(receiver, std::move(changed));
    }

    // Tells the watchers that something they read changed.
    void notify() { watchers.notify(); }

private:
    HostWatchers watchers;
};

// What the page tools read of a document: its page count, whether it is tagged, whether it has
// form fields, and its bytes (for thumbnails).
struct PagedDocument {
    std::int64_t pages = 10;
    bool tagged = false;
    bool fields = false;
    Bytes original = Bytes{'%', 'P', 'D', 'F'};
};

inline LocalProject pagedProject(const PagedDocument& document) {
    PDFInspection inspection;
    inspection.sha256 = std::string(64, 'a');
    inspection.pageCount = document.pages;
    if (document.tagged) {
        PDFNode node;
        node.id = "12 0";
        node.role = node.effectiveRole = "P";
        inspection.nodes.push_back(node);
    }
    if (document.fields) {
        PDFField field;
        field.id = "30 0";
        field.name = "name";
        field.kind = "Tx";
        inspection.forms.push_back(field);
    }
    return LocalProject::make("Report.pdf", SharedBytes(Bytes(document.original)),
                              std::move(inspection));
}

} // namespace pelorin::test
