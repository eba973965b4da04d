#include "Pelorin/ui/widgets/rows/RowActions.h"

#include <QAccessibleWidget>
#include <QListWidget>
#include <QPointer>

namespace pelorin {

namespace {

constexpr const char* holderName = "pelorin.row-actions";

// Where a list keeps the actions of its rows.
class RowActionsHolder final : public QObject {
public:
    RowActionsHolder(std::vector<RowAction> actions, QListWidget& list)
        : QObject(&list), actions(std::move(actions)) {
        setObjectName(QString::fromLatin1(holderName));
    }

    const std::vector<RowAction> actions;
};

RowActionsHolder* holderOf(const QListWidget& list) {
    return dynamic_cast<RowActionsHolder*>(
        list.findChild<QObject*>(QString::fromLatin1(holderName), Qt::FindDirectChildrenOnly));
}

// One row: valid while its list holds that many rows.
class RowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(QListWidget& list, int row) : list_(&list), row_(row) {}

    bool isValid() const override { return item() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text kind) const override {
        const QListWidgetItem* row = item();
        if (!row)
            return {};
        switch (kind) {
        case QAccessible::Name: {
            const QString named = row->data(Qt::AccessibleTextRole).toString();
            return named.isEmpty() ? row->text() : named;
        }
        case QAccessible::Description:
            return row->data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        QListWidgetItem* row = item();
        if (!row)
            return {};
        const QRect shown = list_->visualItemRect(row);
        return QRect(list_->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        QListWidgetItem* row = item();
        if (!row) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = row->isSelected();
        state.focused = list_->hasFocus() && list_->currentItem() == row;
        state.active = list_->currentItem() == row;
        state.disabled = !(row->flags() & Qt::ItemIsEnabled) || !list_->isEnabled();
        state.offscreen = !list_->viewport()->rect().intersects(list_->visualItemRect(row));
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        QStringList names{setFocusAction()};
        if (const RowActionsHolder* holder = list_ ? holderOf(*list_) : nullptr)
            for (const RowAction& action : holder->actions)
                names << action.name;
        return names;
    }
    void doAction(const QString& name) override {
        QListWidgetItem* row = item();
        if (!row)
            return;
        if (name == setFocusAction()) {
            list_->setCurrentItem(row);
            list_->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (const RowActionsHolder* holder = holderOf(*list_))
            for (const RowAction& action : holder->actions)
                if (action.name == name)
                    return action.run(*row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QListWidgetItem* item() const { return list_ ? list_->item(row_) : nullptr; }

    QPointer<QListWidget> list_;
    int row_;
};

// The list, whose children are its rows in order.
class RowListAccessible final : public QAccessibleWidget {
public:
    explicit RowListAccessible(QListWidget* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~RowListAccessible() override { forget(); }

    QListWidget& list() const { return *static_cast<QListWidget*>(widget()); }

    int childCount() const override { return list().count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= list().count())
            return nullptr;
        // Rows are made when first asked for and forgotten when the rows change.
        if (list().count() != static_cast<int>(rows_.size())) {
            forget();
            rows_.assign(static_cast<std::size_t>(list().count()), 0);
        }
        QAccessible::Id& id = rows_[static_cast<std::size_t>(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new RowAccessible(list(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t index = 0; index < rows_.size(); ++index)
            if (rows_[index] != 0 && QAccessible::accessibleInterface(rows_[index]) == child)
                return static_cast<int>(index);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = list().viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = list().indexAt(at);
        return index.isValid() ? child(index.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return list().hasFocus() && list().currentRow() >= 0 ? child(list().currentRow()) : nullptr;
    }

private:
    void forget() const {
        for (const QAccessible::Id id : rows_)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
        rows_.clear();
    }

    mutable std::vector<QAccessible::Id> rows_;
};

QAccessibleInterface* rowListFactory(const QString& className, QObject* object) {
    auto* list =
        className == QLatin1String("QListWidget") ? qobject_cast<QListWidget*>(object) : nullptr;
    return list && holderOf(*list) ? new RowListAccessible(list) : nullptr;
}

} // namespace

void offerRowActions(QListWidget& list, std::vector<RowAction> actions) {
    static const bool installed = [] {
        QAccessible::installFactory(rowListFactory);
        return true;
    }();
    (void)installed;
    new RowActionsHolder(std::move(actions), list);
}

} // namespace pelorin
