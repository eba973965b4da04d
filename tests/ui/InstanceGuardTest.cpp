/*
 * Checks that one copy serves a runtime folder and that later copies hand their files to it over a
 * local socket. A guard first calls claim() to learn its role; the first then calls serve() and
 * emits requested for what arrives, while a later one calls forward(). Some tests use guards
 * inside this process, the others start the staged program as a child with private folders. A
 * guard that serves in the test thread needs that thread's event loop, so waiting must keep events
 * running.
 */
#include "Pelorin/ui/shell/InstanceGuard.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace pelorin::test {
namespace {

namespace fs = std::filesystem;

QString qt(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// A private runtime folder, as the session makes it.
class RuntimeFolder {
public:
    // Replaces the whole mode, leaving no permission for group or others.
    RuntimeFolder() { fs::permissions(temporary_.path(), fs::perms::owner_all); }
    fs::path path() const { return temporary_.path(); }
    // Only names the subfolder without creating it, so a first claim has to cope with its absence.
    QString pelorin() const { return qt(temporary_ / "pelorin"); }

private:
    TemporaryFolder temporary_;
};

// A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// as well.
void serveAsFirst(InstanceGuard& guard) {
    ASSERT_EQ(guard.claim(), InstanceGuard::Role::first);
    guard.serve();
}

TEST(InstanceGuardTest, TheFirstClaimServesAndALaterOneForwardsItsFilesToIt) {
    const RuntimeFolder runtime;
    InstanceGuard first(runtime.pelorin());
    ASSERT_NO_FATAL_FAILURE(serveAsFirst(first));
    QSignalSpy requested(&first, &InstanceGuard::requested);

    InstanceGuard later(runtime.pelorin());
    ASSERT_EQ(later.claim(), InstanceGuard::Role::later);
    // The space in the name and the web address must both survive the trip unchanged.
    const QList<QUrl> files{QUrl::fromLocalFile("/home/ada/one two.pdf"),
                            QUrl("https://example.org/x.pdf")};
    ASSERT_TRUE(later.forward(files));
    // wait() counts only a signal emitted while it runs. forward() must thus return without
    // waiting for `first`, which shares this thread and handles the request only now.
    ASSERT_TRUE(requested.wait(2000));
    EXPECT_EQ(requested.front().front().value<QList<QUrl>>(), files);
}

// Builds a request as a four-byte big-endian length and then the body. The declared length is
// separate from the real one so that a test can make them disagree; 5, for example, becomes the
// bytes 0, 0, 0, 5.
QByteArray framed(quint32 declared, const QByteArray& body) {
    QByteArray request(4, '\0');
    qToBigEndian(declared, request.data());
    return request + body;
}

TEST(InstanceGuardTest, OnlyWholeRequestsWithinTheLimitCountAndRelativeFilesAreLeftOut) {
    const RuntimeFolder runtime;
    InstanceGuard first(runtime.pelorin());
    ASSERT_NO_FATAL_FAILURE(serveAsFirst(first));
    QSignalSpy requested(&first, &InstanceGuard::requested);

    // Needs no help from `first`, whose events do not run here: the system accepts the connection
    // and holds the bytes. Disconnecting marks the end, so a request that is too short cannot be
    // completed later.
    const auto send = [&](const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        ASSERT_TRUE(socket.waitForBytesWritten(1000));
        socket.disconnectFromServer();
    };
    // The body is 42 bytes long: 16 for the relative file and 26 for the absolute one. Below, a
    // length over the limit, then 43 (one byte missing) and 41 (one byte too many) must be
    // dropped, and only 42 counts.
    const QByteArray kept = "file:report.pdf\nfile:///home/ada/kept.pdf\n";
    send(framed(InstanceGuard::maximumRequestBytes + 1, kept));
    send(framed(static_cast<quint32>(kept.size()) + 1, kept));
    send(framed(static_cast<quint32>(kept.size()) - 1, kept));
    send(framed(static_cast<quint32>(kept.size()), kept));
    ASSERT_TRUE(requested.wait(2000));
    // The wait above ends at the first signal, so this gives a wrongly accepted request time to
    // show up before the count.
    QTest::qWait(100);
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.front().front().value<QList<QUrl>>(),
              QList<QUrl>{QUrl::fromLocalFile("/home/ada/kept.pdf")});
}

TEST(InstanceGuardTest, AFolderOthersCouldReachIsNotUsedAndNoLockIsTaken) {
    const RuntimeFolder runtime;
    fs::create_directory(runtime.path() / "pelorin");
    // One extra bit, execute for the group, is enough to make the guard refuse the folder.
    fs::permissions(runtime.path() / "pelorin", fs::perms::owner_all | fs::perms::group_exec);
    InstanceGuard guard(runtime.pelorin());
    EXPECT_EQ(guard.claim(), InstanceGuard::Role::alone);
    EXPECT_FALSE(QFile::exists(guard.lockPath()));
}

// The staged program, run with private folders of its own and no display.
class PelorinProcesses : public ::testing::Test {
protected:
    RuntimeFolder runtime;
    TemporaryFolder home;
    // Must match the XDG_CACHE_HOME set in start(). Its initializer reads `home`, so it has to
    // stay declared after it.
    fs::path jobs = home / "cache/Pelorin/Jobs";

    void SetUp() override { fs::create_directories(home / "letters"); }

    // The caller owns the process; destroying a QProcess that still runs kills it, so a test that
    // ends early leaves no copy behind.
    std::unique_ptr<QProcess> start(const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", qt(home.path()));
        environment.insert("XDG_RUNTIME_DIR", qt(runtime.path()));
        environment.insert("XDG_CACHE_HOME", qt(home / "cache"));
        environment.insert("XDG_DATA_HOME", qt(home / "data"));
        environment.insert("XDG_CONFIG_HOME", qt(home / "config"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(environment);
        // Relative arguments are resolved against this folder, which SetUp() creates because a
        // process cannot start in a missing one.
        process->setWorkingDirectory(qt(home / "letters"));
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(qt(stageFolder() / "bin/pelorin"), arguments);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // Waits until a copy of Pelorin listens for later launches.
    bool serving() const {
        // Never claims, so it takes no lock; it only tells where the socket would be.
        const InstanceGuard probe(runtime.pelorin());
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(probe.socketPath()) && waited.elapsed() < 30000)
            QTest::qWait(50);
        return QFile::exists(probe.socketPath());
    }

    // Waits for the process to end while this thread goes on serving its own events.
    static bool finishes(QProcess& process, int milliseconds = 30000) {
        // QProcess::waitForFinished() would block this thread, and a guard serving in it could not
        // answer the very process being waited for.
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        // If the process has already ended, its signal may be past and the loop would run until
        // the timer. The result goes by the state, so running out of time gives false.
        if (process.state() != QProcess::NotRunning)
            loop.exec();
        return process.state() == QProcess::NotRunning;
    }
};

TEST_F(PelorinProcesses, ALaterLaunchHandsItsFileToTheFirstCopyAndLeavesItsJobsAlone) {
    InstanceGuard first(runtime.pelorin());
    ASSERT_NO_FATAL_FAILURE(serveAsFirst(first));
    QSignalSpy requested(&first, &InstanceGuard::requested);
    // Stands for a job of the serving copy, which a later launch must not clear away.
    fs::create_directories(jobs / "running-job");

    const auto later = start({"report.pdf"});
    ASSERT_TRUE(finishes(*later));
    EXPECT_EQ(later->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later->exitCode(), 0);
    // Checked without a further wait: the request must have been handled while finishes() ran the
    // event loop.
    ASSERT_EQ(requested.size(), 1);
    // The launch got only "report.pdf" and had to make it absolute itself, as the serving side
    // leaves relative files out. The file does not exist, so forwarding must not depend on that.
    EXPECT_EQ(requested.front().front().value<QList<QUrl>>(),
              QList<QUrl>{QUrl::fromLocalFile(qt(home / "letters/report.pdf"))});
    EXPECT_TRUE(fs::exists(jobs / "running-job"));
}

TEST_F(PelorinProcesses, TheFirstCopyClearsLeftoverJobsServesALaterLaunchAndQuitsOnSigterm) {
    fs::create_directories(jobs / "interrupted-job");
    const auto first = start({});
    ASSERT_TRUE(serving());
    // The socket is already there, so leftovers must be cleared before the copy starts to listen.
    EXPECT_FALSE(fs::exists(jobs / "interrupted-job"));

    // Created after the clearing, so only the later launch could wrongly remove it.
    fs::create_directories(jobs / "running-job");
    const auto later = start({"report.pdf"});
    ASSERT_TRUE(finishes(*later));
    EXPECT_EQ(later->exitCode(), 0);
    EXPECT_TRUE(fs::exists(jobs / "running-job"));
    EXPECT_EQ(first->state(), QProcess::Running);

    ::kill(static_cast<pid_t>(first->processId()), SIGTERM);
    ASSERT_TRUE(finishes(*first));
    // QProcess reports CrashExit for a program ended by a signal, so a normal exit shows that
    // SIGTERM was handled.
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit) << "SIGTERM took the quit path";
    EXPECT_EQ(first->exitCode(), 0);
}

TEST_F(PelorinProcesses, AfterACrashTheNextCopyTakesOverTheLockAndItsSocket) {
    const auto crashed = start({});
    ASSERT_TRUE(serving());
    ::kill(static_cast<pid_t>(crashed->processId()), SIGKILL);
    // SIGKILL cannot be caught, so the copy gets no chance to tidy up. Its end must be seen before
    // the next claim, or a living process could still hold the lock.
    ASSERT_TRUE(finishes(*crashed));

    InstanceGuard next(runtime.pelorin());
    ASSERT_NO_FATAL_FAILURE(serveAsFirst(next));
    QSignalSpy requested(&next, &InstanceGuard::requested);
    // Taking the lock is not enough: a new launch must also reach `next` through the socket at the
    // same path.
    const auto later = start({"report.pdf"});
    ASSERT_TRUE(finishes(*later));
    EXPECT_EQ(later->exitCode(), 0);
    EXPECT_EQ(requested.size(), 1);
}

} // namespace
} // namespace pelorin::test
