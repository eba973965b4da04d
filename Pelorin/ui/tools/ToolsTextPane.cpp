#include "Pelorin/model/tools/DocumentToolsModel.h"
#include "Pelorin/model/tools/DocumentToolsTexts.h"
#include "Pelorin/ui/tools/ToolsPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pelorin {

namespace {

// The Text & OCR tab: reads every page's text locally (extracted, or recognised on scanned
// pages), and shows one page's text at a time. Text from the PDF is corrected here; recognised
// pages are made of positioned lines and are reviewed in the recognised text sheet instead.
class ToolsTextPane final : public ToolsPane {
public:
    explicit ToolsTextPane(const ToolsPaneContext& context) : context_(context) {
        setObjectName(QStringLiteral("tools.text"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        column->addWidget(toolsHeading(tr("Text recognition"), this));
        column->addWidget(toolsMuted(
            tr("Extract existing text or recognize scans with Tesseract on this computer. Review "
               "positioned lines to create a searchable working copy before tagging. Mixed "
               "documents retain their existing text pages; rotated scans use the displayed page "
               "orientation."),
            this));

        auto* readRow = new QHBoxLayout;
        force_ = new QCheckBox(tr("Recognize every page with OCR"), this);
        force_->setObjectName(QStringLiteral("text.force"));
        connect(force_, &QCheckBox::toggled, this,
                [this](bool on) { context_.model.setForceOCR(on); });
        readRow->addWidget(force_);
        readRow->addStretch(1);
        read_ = toolsButton(QString(), "text.read", this);
        connect(read_, &QPushButton::clicked, this, [this] {
            context_.model.readText();
            context_.changed();
        });
        readRow->addWidget(read_);
        column->addLayout(readRow);

        pages_ = new QWidget(this);
        auto* pagesColumn = new QVBoxLayout(pages_);
        pagesColumn->setContentsMargins(0, 0, 0, 0);
        pagesColumn->setSpacing(14);
        picker_ = new QComboBox(pages_);
        picker_->setObjectName(QStringLiteral("text.page"));
        picker_->setAccessibleName(tr("Page"));
        connect(picker_, &QComboBox::activated, this, [this](int index) {
            context_.model.selectPage(picker_->itemData(index).toString().toLongLong());
            context_.changed();
        });
        pagesColumn->addWidget(picker_);
        editor_ = new QPlainTextEdit(pages_);
        editor_->setObjectName(QStringLiteral("text.editor"));
        editor_->setAccessibleName(tr("Page text for review"));
        editor_->setFixedHeight(240);
        editor_->setTabChangesFocus(true);
        connect(editor_, &QPlainTextEdit::textChanged, this,
                [this] { context_.model.setTranscript(editor_->toPlainText().toStdString()); });
        pagesColumn->addWidget(editor_);

        auto* actions = new QHBoxLayout;
        review_ = toolsButton(tr("Review positioned OCR…"), "text.review", pages_);
        connect(review_, &QPushButton::clicked, this,
                [this] { context_.present(ToolsNestedSheet::recognisedText); });
        actions->addWidget(review_);
        save_ = toolsButton(tr("Save text correction"), "text.save", pages_);
        connect(save_, &QPushButton::clicked, this, [this] {
            context_.model.saveTextCorrection();
            context_.changed();
        });
        actions->addWidget(save_);
        auto* original = toolsButton(tr("Show original page"), "text.original", pages_);
        connect(original, &QPushButton::clicked, this, [this] {
            context_.model.showOriginalPage();
            context_.leave();
        });
        actions->addWidget(original);
        actions->addStretch(1);
        export_ = toolsButton(tr("Export text…"), "text.export", pages_);
        connect(export_, &QPushButton::clicked, this,
                [this] { context_.model.host().exportTranscript(); });
        actions->addWidget(export_);
        pagesColumn->addLayout(actions);
        column->addWidget(pages_);
    }

    void refresh() override {
        DocumentToolsModel& model = context_.model;
        const bool busy = model.host().busy();
        const std::optional<LocalProject>& project = model.project();
        const bool transcript = project && project->transcript;
        {
            const QSignalBlocker quiet(force_);
            force_->setChecked(model.forceOCR());
        }
        read_->setText(transcript ? tr("Read text again") : tr("Read text locally"));
        read_->setEnabled(!busy);
        pages_->setVisible(transcript);
        if (!transcript)
            return;
        std::vector<std::pair<QString, QString>> entries;
        for (const TranscriptPage& page : project->transcript->pages)
            entries.emplace_back(QString::fromStdString(DocumentToolsTexts::pageEntry(page)),
                                 QString::number(page.page));
        toolsFillCombo(*picker_, entries, QString::number(model.page()));
        const QString text = QString::fromStdString(model.transcript());
        if (editor_->toPlainText() != text) {
            const QSignalBlocker quiet(editor_);
            editor_->setPlainText(text);
        }
        const bool positioned = model.positioned();
        editor_->setEnabled(!positioned);
        review_->setVisible(positioned);
        save_->setVisible(!positioned);
        review_->setEnabled(!busy);
        save_->setEnabled(!busy);
        export_->setEnabled(!busy);
    }

private:
    ToolsPaneContext context_;
    QCheckBox* force_ = nullptr;
    QPushButton* read_ = nullptr;
    QWidget* pages_ = nullptr;
    QComboBox* picker_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
    QPushButton* review_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* export_ = nullptr;
};

} // namespace

ToolsPane* makeToolsTextPane(const ToolsPaneContext& context) {
    return new ToolsTextPane(context);
}

} // namespace pelorin
