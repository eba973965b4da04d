#pragma once

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace pelorin {

class NavigationModel;

// The "Bookmarks" mode of the navigation editor: the bookmark draft as an indented list beside
// the selected bookmark's title, parent and destination, and the buttons that propose bookmarks
// from headings, add, reorder and remove them. A thin view over NavigationModel.
class BookmarkEditor final : public QWidget {
    Q_OBJECT

public:
    // Indentation of a list row per level, in pixels.
    static constexpr int indentPerLevel = 12;
    // The item data role that holds a list row's indentation.
    static constexpr int indentRole = Qt::UserRole + 1;

    BookmarkEditor(NavigationModel& model, QWidget* parent = nullptr);

    // Shows the model's state; called by the sheet whenever it changes.
    void refresh();

    QListWidget* list() const { return list_; }
    QWidget* form() const { return form_; }
    QLineEdit* titleField() const { return title_; }
    QComboBox* parentPicker() const { return parentPicker_; }
    QCheckBox* destinationSwitch() const { return destination_; }
    QLabel* preservedNote() const { return preserved_; }
    QSpinBox* pageStepper() const { return page_; }
    QComboBox* tagPicker() const { return tag_; }
    QPushButton* proposeButton() const { return propose_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* earlierButton() const { return earlier_; }
    QPushButton* laterButton() const { return later_; }
    QPushButton* removeButton() const { return remove_; }

private:
    QWidget* makeForm();
    QWidget* makeButtons();
    void refreshList();
    void refreshForm();
    // The row's indentation and the level it tells a screen reader, for an entry at `depth`.
    static void showLevel(QListWidgetItem& item, std::int64_t depth);

    // What each row of the list shows, to change only the rows that differ.
    struct ShownRow {
        std::string id;
        std::string title;
        std::int64_t level = -1;
    };

    NavigationModel& model_;
    std::vector<ShownRow> shown_;
    QListWidget* list_ = nullptr;
    QWidget* form_ = nullptr;
    QLineEdit* title_ = nullptr;
    QComboBox* parentPicker_ = nullptr;
    QCheckBox* destination_ = nullptr;
    QLabel* preserved_ = nullptr;
    QSpinBox* page_ = nullptr;
    QComboBox* tag_ = nullptr;
    QPushButton* propose_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* earlier_ = nullptr;
    QPushButton* later_ = nullptr;
    QPushButton* remove_ = nullptr;
};

} // namespace pelorin
