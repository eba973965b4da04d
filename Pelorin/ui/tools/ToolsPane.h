#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace pelorin {

class DocumentToolsModel;

// The sheets the document tools present over themselves.
enum class ToolsNestedSheet { recognisedText, colors, formBuilder };

// What a tab of the document tools may do besides editing the tools' state: ask the sheet to
// redraw after an action, present a sheet over it, leave without keeping typed values, or tell
// assistive technology what an action changed out of sight.
struct ToolsPaneContext {
    DocumentToolsModel& model;
    std::function<void()> changed;
    std::function<void(ToolsNestedSheet)> present;
    std::function<void()> leave;
    std::function<void(const std::string&)> announce;
};

// One tab of the document tools: built once, redrawn from the tools' state and the project.
class ToolsPane : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    virtual void refresh() = 0;
};

// The shared pieces of the tabs: a heading line, an explanation in the muted colour (callout or
// caption size), and a button that never takes Return from a text field.
QLabel* toolsHeading(const QString& text, QWidget* parent);
QLabel* toolsMuted(const QString& text, QWidget* parent, bool caption = false);
QPushButton* toolsButton(const QString& text, const char* name, QWidget* parent);
// Keeps `combo`'s entries as (title, value) and selects `current` without signalling.
void toolsFillCombo(QComboBox& combo, const std::vector<std::pair<QString, QString>>& entries,
                    const QString& current);

ToolsPane* makeToolsTextPane(const ToolsPaneContext& context);
ToolsPane* makeToolsFormsPane(const ToolsPaneContext& context);
ToolsPane* makeToolsLinksPane(const ToolsPaneContext& context);
ToolsPane* makeToolsNavigationPane(const ToolsPaneContext& context);
ToolsPane* makeToolsContrastPane(const ToolsPaneContext& context);
ToolsPane* makeToolsStandardPane(const ToolsPaneContext& context);

} // namespace pelorin
