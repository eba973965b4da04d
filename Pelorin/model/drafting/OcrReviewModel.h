#pragma once

// Qt first: the meta-object compiler cannot read <compare> before Qt's own headers.
#include <QObject>

#include "core/model/LocalTranscript.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLocale;
class QString;

namespace pelorin {

class DocumentModel;

// The review sheet of recognised text without its widgets: the person compares each recognised
// line with the scan, corrects its text and box, confirms it, and finally asks for the searchable
// copy, which carries only confirmed lines. The sheet keeps the selection and an editable copy of
// the selected line (the draft); everything else is read from the document model on every
// question, and every correction is written through it. A draft is written when the person
// confirms, saves it as unreviewed, moves to another line or presses Done; any other closing
// forgets it.
class OcrReviewModel final : public QObject {
    Q_OBJECT

public:
    // One line of the list with the page it lies on.
    struct Entry {
        std::int64_t page = 0;
        OCRLine line;
    };
    // The four numbers of a line's box, as fractions of the displayed page.
    enum class Coordinate { left, bottom, width, height };

    static constexpr const char* title = "Review recognized text";
    static constexpr const char* invalidLine =
        "Enter the line text and a position inside this page.";
    static constexpr const char* unconfirmedLines =
        "Confirm every line before creating the searchable copy.";
    // The longest line text, in user-perceived characters.
    static constexpr std::size_t lineLimit = 10'000;
    // How far past the page's edge a box may reach, for the rounding of recognised boxes.
    static constexpr double edgeTolerance = 0.00001;

    // `dismiss` closes the sheet.
    OcrReviewModel(DocumentModel& editor, std::function<void()> dismiss, QObject* parent = nullptr);

    // The sheet is shown: the first line is selected and loaded.
    void start();

    // Every line of every recognised page, in page order and, within a page, in the order read.
    std::vector<Entry> lines() const;
    // The page of the selected line; 1 without one.
    std::int64_t selectedPage() const;
    std::size_t confirmedCount() const;
    // "<confirmed> of <lines> lines confirmed · compare every word and position with the scan".
    std::string summary() const;
    // The warning of a PDF/A claim that the copy's new fonts and text can break; none without a
    // claim.
    std::optional<std::string> pdfaLine() const;
    // "Page <n> · <whole percent>% recognition confidence".
    static std::string rowCaption(const Entry& entry);

    bool canEdit() const;
    // Every line is confirmed (and there is one) while editing is open.
    bool canCreate() const;

    const std::optional<Uuid>& selected() const { return selected_; }
    const std::optional<OCRLine>& draft() const { return draft_; }
    const std::optional<std::string>& error() const { return error_; }

    // The list's selection moved to `id`: the line left is written first when it changed. When
    // it cannot be written the selection stays on it, with the error, and `selectionRestored`
    // tells the list to show it again.
    void select(std::optional<Uuid> id);
    // Typing: the draft takes the value and is no longer confirmed. Nothing without a draft.
    void setText(std::string text);
    void setCoordinate(Coordinate which, double fraction);

    void confirm();
    void saveUnreviewed();
    // Done and Escape: writes a changed draft and closes, or stays with the error.
    void done();
    // Writes a changed draft, then hands the confirmed lines to the document model for the copy
    // and closes.
    void createSearchableCopy();

    // Writes the draft of line `id` (the selected line when none) through the document model
    // when `confirm` or `force` is set or it differs from the stored line; a written line is
    // confirmed exactly when `confirm` is set. False, with the error, when the draft fails the
    // checks and nothing is written; true otherwise.
    bool save(bool confirm, std::optional<Uuid> id, bool force);

    // Whether a line's text and box may be written.
    static bool acceptable(const OCRLine& line);

    // A box fraction as the percentage the fields show: one fractional digit in `locale`.
    static QString percentText(double fraction, const QLocale& locale);
    // The fraction a typed percentage stands for; none when the text is no number in `locale`.
    static std::optional<double> percentFraction(const QString& typed, const QLocale& locale);

signals:
    // Anything the sheet shows may have changed.
    void changed();
    // Only the draft changed, by typing: the stored lines, the selection and the error did not.
    void draftEdited();
    // A move away from an unwritable draft was undone: the list shows `selected` again.
    void selectionRestored();

private:
    void load();
    // The first entry of line `id`.
    std::optional<Entry> find(const Uuid& id) const;

    DocumentModel& editor_;
    std::function<void()> dismiss_;
    std::optional<Uuid> selected_;
    std::optional<OCRLine> draft_;
    std::optional<std::string> error_;
};

} // namespace pelorin
