#pragma once

#include "Pelorin/model/tools/FormBuilderHost.h"
#include "core/base/LocalError.h"
#include "tests/model_document/ModelProjects.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace pelorin::test {

// A host that holds a project and records every list it is asked to store. It validates as the
// document model does and stores what passes, so saves can be refused for real reasons.
class FakeFormBuilderHost final : public FormBuilderHost {
public:
    std::optional<LocalProject> open;
    bool editable = true;
    std::vector<std::vector<NewFieldEdit>> applied;

    const std::optional<LocalProject>& project() const override { return open; }
    bool canEdit() const override { return open && editable; }
    void applyNewFields(std::vector<NewFieldEdit> fields) override {
        applied.push_back(fields);
        if (!canEdit())
            throw LocalError("Editing is not available.");
        NewFieldEdit::validate(fields, *open->inspection, open->edits.structure);
        PDFEdits edits = open->edits;
        edits.newFields = fields.empty() ? std::nullopt : std::optional(std::move(fields));
        open->change(edits);
        changed();
    }
    void watch(QObject& receiver, std::function<void()> notify) override {
        watchers.emplace_back(&receiver, std::move(notify));
    }
    // The project or whether editing is open changed.
    void changed() {
        for (auto& [receiver, notify] : watchers)
            notify();
    }

private:
    std::vector<std::pair<QObject*, std::function<void()>>> watchers;
};

// A tagged three-page project: a document container "1 0" over a section "2 0" holding a
// paragraph.
inline LocalProject formProject() {
    PDFNode root = node("1 0", "Document");
    root.children = {"2 0"};
    return currentProject({root, node("2 0", "Sect", "1 0"), node("3 0", "P", "2 0")});
}

// `project` whose PDF already has text fields with the given full names.
inline LocalProject withExistingFields(LocalProject project,
                                       const std::vector<std::string>& names) {
    PDFInspection inspection = *project.inspection;
    for (const std::string& name : names) {
        PDFField field;
        field.id = "f-" + name;
        field.name = name;
        field.kind = "Tx";
        field.editable = true;
        inspection.forms.push_back(std::move(field));
    }
    project.inspection = std::move(inspection);
    return project;
}

} // namespace pelorin::test
