#pragma once

#include <QObject>

#include <functional>

namespace pelorin {

// Which columns of the workspace show: all of them, or the detail column alone (sidebar hidden).
enum class Columns { all, detailOnly };

// Makes room in the window before the inspector column opens, and again when the sidebar is
// shown or hidden. Opening: the window is widened at once and the column shown one turn of the
// event loop later; closing hides the column at once and leaves the window as it is.
class ColumnRoom final : public QObject {
    Q_OBJECT

public:
    using MakeRoom = std::function<void(bool inspector)>;
    using ShowInspector = std::function<void(bool shown)>;

    ColumnRoom(MakeRoom makeRoom, ShowInspector showInspector, QObject* parent = nullptr);

    bool inspectorShown() const { return inspectorShown_; }
    // The model's wish for the inspector, when it changes and once when the content first shows.
    void setShowInspector(bool wanted);
    void setColumns(Columns columns);

private:
    void show(bool shown);

    MakeRoom makeRoom_;
    ShowInspector showInspector_;
    bool wanted_ = false;
    bool inspectorShown_ = false;
    Columns columns_ = Columns::all;
};

} // namespace pelorin
