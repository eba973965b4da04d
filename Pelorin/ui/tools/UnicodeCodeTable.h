#pragma once

#include <QAbstractTableModel>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pelorin {

class SemanticDraft;

// The character codes of the selected font that pass the search, as a three-column table:
// "Code", "Original" (what the PDF yields now) and "Reviewed Unicode" (the drafted text, else the
// original), the last one editable while the font's Unicode map may be repaired. A view asks only
// for the rows it shows, so a font with thousands of codes costs no more than its visible rows.
class UnicodeCodeTable final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { code = 0, original = 1, reviewed = 2 };
    // The row's recovered-text source (a QString, empty when there is none).
    static constexpr int sourceRole = Qt::UserRole + 1;
    // Whether the cell shows a stand-in ("Unknown") rather than the PDF's text (a bool).
    static constexpr int placeholderRole = Qt::UserRole + 2;

    // `edited` runs after each accepted edit, so the sheet can follow the draft.
    UnicodeCodeTable(SemanticDraft& draft, std::function<void()> edited, QObject* parent = nullptr);

    // Rebuilds the rows from the selected font and the search.
    void reload();
    // The drafted texts changed outside the table: the shown cells read them again.
    void refreshTexts();
    // The font's index of the code shown in `row`.
    std::size_t codeIndex(int row) const { return rows_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    SemanticDraft& draft_;
    std::function<void()> edited_;
    std::vector<std::size_t> rows_;
};

} // namespace pelorin
