// Times the PDF canvas as the main window uses it:
//   bench_canvas first-page <file.pdf>
//       seconds from the start of the program to the first page painted from its rendering
//   bench_canvas paging <file.pdf> fit|200
//       pages through every page (each once its rendering is shown) and prints the longest stall
//       of the GUI thread in milliseconds (the most a 1 ms timer fired late), then the longest
//       time it spent on one event, which leaves out the waits for a processor that a busy
//       machine adds to the timer's lateness
// Run with a display or QT_QPA_PLATFORM=offscreen.

#include "Pelorin/ui/widgets/canvas/PDFCanvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

using namespace pelorin;

std::optional<SharedBytes> readFile(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    return SharedBytes(ByteView(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                static_cast<std::size_t>(data.size())));
}

CanvasContent content(const SharedBytes& bytes) {
    CanvasContent shown;
    shown.data = bytes;
    shown.identity = "benchmark";
    shown.projectId = Uuid::random();
    return shown;
}

// The application, timing how long the GUI thread spends on each event it delivers.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    qint64 longestEvent = 0;

    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth_;
            return handled;
        }
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        longestEvent = std::max(longestEvent, timer.nsecsElapsed());
        --depth_;
        return handled;
    }

private:
    int depth_ = 0;
};

// Notes the first paint of the canvas after its page's rendering arrived.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(PDFCanvas& canvas) {
        canvas.viewport()->installEventFilter(this);
        connect(&canvas, &PDFCanvas::pageImageShown, this, [this] { rendered_ = true; });
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (rendered_ && event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }

private:
    bool rendered_ = false;
};

int firstPage(QElapsedTimer& launch, const SharedBytes& bytes) {
    PDFCanvasState state;
    PDFCanvas canvas(state);
    canvas.resize(1000, 760);
    canvas.setContent(content(bytes));
    canvas.show();
    FirstPaint paint(canvas);
    QApplication::exec();
    std::printf("%.4f\n", static_cast<double>(launch.nsecsElapsed()) / 1e9);
    return 0;
}

int paging(TimedApplication& application, const SharedBytes& bytes, bool fit) {
    PDFCanvasState state;
    PDFCanvas canvas(state);
    canvas.resize(1000, 760);
    canvas.show();
    // The document opens in the background: unreadable bytes show no document and end the run.
    QObject::connect(&canvas, &PDFCanvas::documentShown, [&] {
        if (canvas.pageCount() == 0)
            QApplication::exit(1);
    });
    canvas.setContent(content(bytes));
    if (!fit)
        canvas.setScaleFactor(2);

    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last - 1'000'000);
        last = now;
    });
    QObject::connect(&canvas, &PDFCanvas::pageImageShown, [&] {
        // The clock starts once the first page shows: showing it is the launch, timed apart.
        if (!tick.isActive()) {
            last = clock.nsecsElapsed();
            application.longestEvent = 0;
            tick.start();
        }
        if (canvas.currentPageIndex() == canvas.pageCount() - 1)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        else
            QTimer::singleShot(0, &canvas, &PDFCanvas::goToNextPage);
    });
    if (QApplication::exec() != 0)
        return 1;
    // The timer's lateness, then the longest event alone.
    std::printf("%.3f %.3f\n", static_cast<double>(longest) / 1e6,
                static_cast<double>(application.longestEvent) / 1e6);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer launch;
    launch.start();
    TimedApplication application(argc, argv);
    const bool first = argc == 3 && std::strcmp(argv[1], "first-page") == 0;
    const bool pages = argc == 4 && std::strcmp(argv[1], "paging") == 0;
    if (!first && !pages) {
        std::fprintf(stderr, "Usage: bench_canvas first-page <file.pdf> | "
                             "paging <file.pdf> fit|200\n");
        return 2;
    }
    const std::optional<SharedBytes> bytes = readFile(argv[2]);
    if (!bytes) {
        std::fprintf(stderr, "The file cannot be read.\n");
        return 1;
    }
    return first ? firstPage(launch, *bytes)
                 : paging(application, *bytes, std::strcmp(argv[3], "fit") == 0);
}
