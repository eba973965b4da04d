#include "Pelorin/model/tools/DocumentToolsModel.h"
#include "Pelorin/model/tools/DocumentToolsTexts.h"
#include "Pelorin/ui/tools/ToolsPane.h"
#include "core/model/PDFInspection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pelorin {

namespace {

QVBoxLayout* smallPaneColumn(QWidget& pane, int spacing) {
    auto* column = new QVBoxLayout(&pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// The Navigation tab: asks for the tag structure as every page's tab order, and points to the
// navigation editor for bookmarks and page labels.
class ToolsNavigationPane final : public ToolsPane {
public:
    explicit ToolsNavigationPane(const ToolsPaneContext& context) : context_(context) {
        setObjectName(QStringLiteral("tools.navigation"));
        QVBoxLayout* column = smallPaneColumn(*this, 16);
        column->addWidget(toolsHeading(tr("Help readers find their way."), this));
        order_ = new QCheckBox(tr("Use the tag structure for page tab order"), this);
        order_->setObjectName(QStringLiteral("navigation.order"));
        connect(order_, &QCheckBox::toggled, this, [this](bool on) {
            context_.model.setTabOrder(on);
            context_.changed();
        });
        column->addWidget(order_);
        column->addWidget(toolsMuted(tr("Every link and form still needs a correct tag "
                                        "association. Test the actual keyboard sequence after "
                                        "export."),
                                     this, true));
        auto* divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        divider->setForegroundRole(QPalette::Mid);
        column->addWidget(divider);
        column->addWidget(
            toolsMuted(tr("Use Document → Document navigation to edit hierarchical bookmarks and "
                          "printed page labels. Existing destinations are preserved unless you "
                          "explicitly replace them."),
                       this));
    }

    void refresh() override {
        const QSignalBlocker quiet(order_);
        order_->setChecked(context_.model.tabOrder());
        order_->setEnabled(context_.model.canSetTabOrder());
    }

private:
    ToolsPaneContext context_;
    QCheckBox* order_ = nullptr;
};

// The Contrast tab: the WCAG 2 contrast of one colour pair typed as hexadecimal sRGB, and the
// way into the colour workspace for the real repair.
class ToolsContrastPane final : public ToolsPane {
public:
    explicit ToolsContrastPane(const ToolsPaneContext& context) : context_(context) {
        setObjectName(QStringLiteral("tools.contrast"));
        QVBoxLayout* column = smallPaneColumn(*this, 18);
        column->addWidget(toolsHeading(tr("Check a color pair."), this));
        fix_ = toolsButton(tr("Check and fix contrast…"), "contrast.fix", this);
        connect(fix_, &QPushButton::clicked, this,
                [this] { context_.present(ToolsNestedSheet::colors); });
        column->addWidget(fix_, 0, Qt::AlignLeft);
        column->addWidget(toolsMuted(
            tr("Enter six-digit sRGB colors from the source document or a trusted color "
               "inspector. This measures one pair; it does not inspect the whole PDF or change "
               "its colors."),
            this));
        auto* row = new QHBoxLayout;
        foreground_ = colorField(tr("Foreground hex"), tr("Foreground six-digit hexadecimal color"),
                                 "contrast.foreground", context_.model.foreground());
        background_ = colorField(tr("Background hex"), tr("Background six-digit hexadecimal color"),
                                 "contrast.background", context_.model.background());
        connect(foreground_, &QLineEdit::textEdited, this, [this](const QString& text) {
            context_.model.setForeground(text.toStdString());
            refresh();
        });
        connect(background_, &QLineEdit::textEdited, this, [this](const QString& text) {
            context_.model.setBackground(text.toStdString());
            refresh();
        });
        row->addWidget(foreground_);
        row->addWidget(background_);
        column->addLayout(row);

        invalid_ = toolsMuted(tr("Enter two valid colors, for example 15201C and F6F6F0."), this);
        invalid_->setObjectName(QStringLiteral("contrast.invalid"));
        column->addWidget(invalid_);
        result_ = new QWidget(this);
        auto* resultColumn = new QVBoxLayout(result_);
        resultColumn->setContentsMargins(0, 0, 0, 0);
        ratio_ = new QLabel(result_);
        ratio_->setObjectName(QStringLiteral("contrast.ratio"));
        QFont big = ratio_->font();
        big.setPointSize(27); // 36 px
        big.setWeight(QFont::DemiBold);
        ratio_->setFont(big);
        resultColumn->addWidget(ratio_);
        normal_ = new QLabel(result_);
        normal_->setObjectName(QStringLiteral("contrast.normal"));
        resultColumn->addWidget(normal_);
        large_ = new QLabel(result_);
        large_->setObjectName(QStringLiteral("contrast.large"));
        resultColumn->addWidget(large_);
        resultColumn->addWidget(toolsMuted(
            tr("Large text: at least 18 pt, or 14 pt bold. Check exceptions, images, gradients, "
               "transparency and actual rendered colors before recording a review."),
            result_, true));
        column->addWidget(result_);
    }

    QLineEdit* colorField(const QString& placeholder, const QString& name, const char* object,
                          const std::string& value) {
        auto* field = new QLineEdit(QString::fromStdString(value), this);
        field->setObjectName(QString::fromLatin1(object));
        field->setPlaceholderText(placeholder);
        field->setAccessibleName(name);
        return field;
    }

    void refresh() override {
        fix_->setEnabled(context_.model.host().canEdit());
        const auto measured =
            DocumentToolsTexts::contrast(context_.model.foreground(), context_.model.background());
        invalid_->setVisible(!measured);
        result_->setVisible(measured.has_value());
        if (!measured)
            return;
        ratio_->setText(QString::fromStdString(measured->ratio));
        normal_->setText(measured->normalMet ? tr("✓ Normal text meets 4.5:1")
                                             : tr("! Normal text needs more contrast"));
        large_->setText(measured->largeMet ? tr("✓ Large text and meaningful graphics meet 3:1")
                                           : tr("! Large text and graphics need more contrast"));
    }

private:
    ToolsPaneContext context_;
    QPushButton* fix_ = nullptr;
    QLineEdit* foreground_ = nullptr;
    QLineEdit* background_ = nullptr;
    QLabel* invalid_ = nullptr;
    QWidget* result_ = nullptr;
    QLabel* ratio_ = nullptr;
    QLabel* normal_ = nullptr;
    QLabel* large_ = nullptr;
};

// The Standard tab: sets or preserves the PDF/UA identification in the document metadata,
// offering the part that fits the file's PDF version.
class ToolsStandardPane final : public ToolsPane {
public:
    explicit ToolsStandardPane(const ToolsPaneContext& context) : context_(context) {
        setObjectName(QStringLiteral("tools.standard"));
        QVBoxLayout* column = smallPaneColumn(*this, 18);
        column->addWidget(toolsHeading(tr("PDF/UA identification metadata"), this));
        column->addWidget(toolsMuted(
            tr("PDF/UA requires an identifier in the document metadata. Set it explicitly when "
               "preparing a document for that standard. This declaration alone does not make a "
               "PDF accessible or prove conformance."),
            this));
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(tr("Metadata"), this));
        picker_ = new QComboBox(this);
        picker_->setObjectName(QStringLiteral("standard.metadata"));
        picker_->setAccessibleName(tr("Metadata"));
        connect(picker_, &QComboBox::activated, this, [this](int index) {
            context_.model.choosePdfuaPart(picker_->itemData(index).toString().toLongLong());
            context_.changed();
        });
        row->addWidget(picker_, 1);
        column->addLayout(row);
        version_ = new QLabel(this);
        version_->setObjectName(QStringLiteral("standard.version"));
        version_->setWordWrap(true);
        column->addWidget(version_);
        column->addWidget(toolsMuted(
            tr("Before distributing it as conforming, resolve every machine failure and complete "
               "the applicable accessibility and reader checks on the exact output. The report "
               "keeps unknowns and failures visible even when identification metadata is "
               "present."),
            this));
    }

    void refresh() override {
        DocumentToolsModel& model = context_.model;
        const std::optional<LocalProject>& project = model.project();
        if (!project)
            return;
        const std::int64_t part = model.offeredPdfuaPart();
        toolsFillCombo(
            *picker_,
            {{tr("Preserve existing identification"), QStringLiteral("0")},
             {QString::fromStdString(DocumentToolsTexts::pdfuaEntry(part)), QString::number(part)}},
            QString::number(model.pdfuaSelection()));
        picker_->setEnabled(model.host().canEdit());
        version_->setText(QString::fromStdString(
            DocumentToolsTexts::versionLine(project->inspection->pdfVersion)));
    }

private:
    ToolsPaneContext context_;
    QComboBox* picker_ = nullptr;
    QLabel* version_ = nullptr;
};

} // namespace

ToolsPane* makeToolsNavigationPane(const ToolsPaneContext& context) {
    return new ToolsNavigationPane(context);
}

ToolsPane* makeToolsContrastPane(const ToolsPaneContext& context) {
    return new ToolsContrastPane(context);
}

ToolsPane* makeToolsStandardPane(const ToolsPaneContext& context) {
    return new ToolsStandardPane(context);
}

} // namespace pelorin
