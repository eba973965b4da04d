#pragma once

#include <QTextBrowser>

namespace pelorin {

class StructureWorkspaceModel;

// The entries of the structure workspace's draft reading preview, as one selectable text: per
// row of the preview its role's name in a small secondary type, then its text (a heading's in
// the headline type), nothing for a group, or the missing text's placeholder in the warning
// colour; each entry indented by 8 points per level, at most 6 levels. The text is written again
// when the plan changes while it shows, and when the appearance changes.
class StructureDraftPreview final : public QTextBrowser {
    Q_OBJECT

public:
    static constexpr int indentPerLevel = 8;
    static constexpr int deepestLevel = 6;

    explicit StructureDraftPreview(StructureWorkspaceModel& workspace, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void planChanged();
    void rewrite();

    StructureWorkspaceModel& workspace_;
    // The plan changed while the preview was hidden.
    bool stale_ = true;
};

} // namespace pelorin
