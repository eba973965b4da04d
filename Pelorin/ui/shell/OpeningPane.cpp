#include "Pelorin/ui/shell/OpeningPane.h"

#include "Pelorin/model/document/DocumentModel.h"
#include "Pelorin/ui/widgets/TextStyle.h"
#include "Pelorin/ui/widgets/WrappingLabel.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace pelorin {

OpeningPane::OpeningPane(DocumentModel& editor, const QString& name, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setAccessibleName(name);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(8);
    stack->addStretch(1);
    auto* progress = new QProgressBar(this);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(48, 8);
    progress->setAccessibleName(tr("Working"));
    stack->addWidget(progress, 0, Qt::AlignHCenter);
    // The stage line is the model's own text, shown as it stands.
    stage_ = wrappingLabel(QString::fromStdString(editor_.stage()), this);
    stage_->setAlignment(Qt::AlignHCenter);
    TextStyle::secondaryCaption(*stage_);
    stack->addWidget(stage_);
    stack->addStretch(1);
    connect(&editor_, &DocumentModel::stageChanged, this,
            [this] { stage_->setText(QString::fromStdString(editor_.stage())); });
}

} // namespace pelorin
