#include "platform/FileSwap.h"
#include "platform/Latin1File.h"
#include "platform/PathResolver.h"
#include "platform/SingleInstance.h"
#include "support/FilePermissions.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void resolverMatchesExistingNamesWithoutCase()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Cache/DataSheet")));
        QFile f(dir.path() + QStringLiteral("/Cache/DataSheet/IBM_Abs.Sh"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        const QString real = dir.path() + QStringLiteral("/Cache/DataSheet/IBM_Abs.Sh");
        QCOMPARE(resolvePath(dir.path() + QStringLiteral("\\Cache\\DataSheet\\IBM_ABS.Sh")), real);
        QCOMPARE(resolvePath(dir.path() + QStringLiteral("/cache/datasheet/ibm_abs.sh")), real);
        QCOMPARE(resolvePath(dir.path() + QStringLiteral("\\Cache/DataSheet\\\\IBM_Abs.Sh")), real);
        // Separators at the ends: a folder asked for with a trailing one, the root, nothing.
        QCOMPARE(resolvePath(dir.path() + QStringLiteral("\\cache\\DATASHEET\\")), dir.path() + QStringLiteral("/Cache/DataSheet"));
        QCOMPARE(resolvePath(QStringLiteral("\\\\")), QStringLiteral("/"));
        QCOMPARE(resolvePath(QString()), QString());
        // A name that does not exist keeps its spelling, below the real folders.
        QCOMPARE(resolvePath(dir.path() + QStringLiteral("\\CACHE\\News\\IBM.txt")),
                 dir.path() + QStringLiteral("/Cache/News/IBM.txt"));
        // An exact match wins over another spelling of the same name.
        QFile g(dir.path() + QStringLiteral("/Cache/DataSheet/IBM_ABS.Sh"));
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.close();
        QCOMPARE(resolvePath(dir.path() + QStringLiteral("/Cache/DataSheet/IBM_ABS.Sh")),
                 dir.path() + QStringLiteral("/Cache/DataSheet/IBM_ABS.Sh"));
    }

    // The resolver keeps each folder's names, and still answers as a
    // listing would: after a file comes or goes through the program's own
    // helpers, and after one comes from outside them.
    void resolverFollowsTheFolderAsItChanges()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/Cache/DataSheet");
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Cache/DataSheet")));
        const QString asked = dir.path() + QStringLiteral("\\cache\\datasheet\\ibm_it.sh");
        QCOMPARE(resolvePath(asked), folder + QStringLiteral("/ibm_it.sh"));

        // Written by another program under another spelling.
        QFile outside(folder + QStringLiteral("/IBM_it.Sh"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();
        QCOMPARE(resolvePath(asked), folder + QStringLiteral("/IBM_it.Sh"));

        // Written by the program: into the one file, whatever the spelling.
        QVERIFY(savePageFile(asked, "page"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("IBM_it.Sh")});

        // A second spelling from outside: the one a sorted listing gives
        // first answers, and the other once the program removed the first.
        QFile second(folder + QStringLiteral("/IBM_IT.Sh"));
        QVERIFY(second.open(QIODevice::WriteOnly));
        second.close();
        QCOMPARE(resolvePath(asked), folder + QStringLiteral("/IBM_IT.Sh"));
        QVERIFY(removeFile(asked));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/IBM_IT.Sh")));
        QCOMPARE(resolvePath(asked), folder + QStringLiteral("/IBM_it.Sh"));

        // Removed from outside: the name asked for is kept again.
        QVERIFY(QFile::remove(folder + QStringLiteral("/IBM_it.Sh")));
        QCOMPARE(resolvePath(asked), folder + QStringLiteral("/ibm_it.sh"));
    }

    // A cache folder changed step by step, by the program and from outside
    // it: each look-up answers as a fresh listing would. A folder the system
    // watches is listed once, and again only when another folder takes its
    // path; one it does not watch answers the same.
    void resolverIndexFollowsEveryChange_data()
    {
        QTest::addColumn<bool>("watched");
        QTest::newRow("watched") << true;
        QTest::newRow("not watched") << false;
    }

    void resolverIndexFollowsEveryChange()
    {
        QFETCH(bool, watched);
        setFolderWatching(watched);
        const auto restore = qScopeGuard([] { setFolderWatching(true); });
        QTemporaryDir dir;
        const QString f = dir.path() + QStringLiteral("/Cache");
        QVERIFY(QDir().mkpath(f));
        const auto in = [&](const char *name) { return f + QLatin1Char('/') + QLatin1String(name); };
        const auto outside = [&](const char *name) { return QFile(in(name)).open(QIODevice::WriteOnly); };
        const auto move = [&](const char *from, const char *to) { return QFile::rename(in(from), in(to)); };
        const auto gone = [&](const char *name) { return QFile::remove(in(name)); };
        const auto own = [&](const char *name) { return savePageFile(f + QStringLiteral("\\") + QLatin1String(name), "p"); };
        struct Step
        {
            const char *what;
            std::function<bool()> change;
            const char *asked, *found;
            quint64 listings; // where watched
            bool noDescriptorLeft = false; // looked up with no file descriptor to spare
        };
        const Step steps[] = {
            {"a miss", [] { return true; }, "ibm_it.sh", "ibm_it.sh", 1},
            {"the same miss again", [] { return true; }, "ibm_it.sh", "ibm_it.sh", 0},
            {"made outside at once after a miss", [&] { return outside("IBM_it.Sh"); }, "ibm_it.sh", "IBM_it.Sh", 0},
            {"the program's write, another spelling", [&] { return own("ibm_IT.SH"); }, "IBM_IT.sh", "IBM_it.Sh", 0},
            {"the program's new page", [&] { return own("msft_ee.sh"); }, "MSFT_EE.SH", "msft_ee.sh", 0},
            {"a second later, a write and a miss",
             [&] {
                 QTest::qSleep(1100);
                 return own("acme_qr.sh");
             },
             "none.sh", "none.sh", 0},
            {"renamed outside to other letters", [&] { return move("IBM_it.Sh", "IBM_IT.SH"); }, "ibm_it.sh", "IBM_IT.SH", 0},
            {"a second spelling from outside", [&] { return outside("ibm_IT.sh"); }, "Ibm_It.Sh", "IBM_IT.SH", 0},
            {"the first spelling deleted outside", [&] { return gone("IBM_IT.SH"); }, "Ibm_It.Sh", "ibm_IT.sh", 0},
            {"two names traded outside",
             [&] {
                 return outside("QQQ.sh") && ::renameat2(AT_FDCWD, QFile::encodeName(in("QQQ.sh")).constData(), AT_FDCWD,
                                                         QFile::encodeName(in("ibm_IT.sh")).constData(), RENAME_EXCHANGE) == 0;
             },
             "IBM_IT.SH", "ibm_IT.sh", 0},
            {"the other traded name", [] { return true; }, "qqq.SH", "QQQ.sh", 0},
            {"made outside, then looked up by a child process",
             [&] {
                 const pid_t child = fork();
                 if (child == 0)
                     _exit(resolvePath(in("CHILD.sh")).isEmpty());
                 int status = 1;
                 return outside("Child.sh") && child > 0 && waitpid(child, &status, 0) == child && status == 0;
             },
             "child.sh", "Child.sh", 0},
            {"deleted outside", [&] { return gone("ibm_IT.sh"); }, "IBM_IT.SH", "IBM_IT.SH", 0},
            {"another folder in its place",
             [&] { return QDir(f).rename(f, f + QStringLiteral(".old")) && QDir().mkpath(f) && outside("Zed.sh"); },
             "zed.SH", "Zed.sh", 1},
            {"a name the old one holds", [] { return true; }, "MSFT_EE.sh", "MSFT_EE.sh", 0},
            {"another folder, listed with no descriptor left",
             [&] { return QDir(f).rename(f, f + QStringLiteral(".2")) && QDir().mkpath(f) && outside("Fd.sh"); }, "fd.SH",
             "fd.SH", 1, true},
            {"the same with descriptors again", [] { return true; }, "fd.SH", "Fd.sh", 1},
            {"a copy of a whole cache made outside, more than the system's queue holds",
             [&] {
                 QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
                 const int queued = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 16384;
                 for (int i = 0; i <= queued; ++i)
                     if (!QFile(in("P") + QString::number(i) + QStringLiteral(".Sh")).open(QIODevice::WriteOnly))
                         return false;
                 return outside("Last.Sh");
             },
             "LAST.sh", "Last.Sh", 1},
        };
        for (const Step &step : steps) {
            const quint64 before = folderListings();
            QVERIFY2(step.change(), step.what);
            rlimit files {};
            QVERIFY(getrlimit(RLIMIT_NOFILE, &files) == 0);
            const rlimit kept = files;
            if (step.noDescriptorLeft) {
                const int lowest = ::open("/dev/null", O_RDONLY); // the lowest number free
                QVERIFY(lowest >= 0 && ::close(lowest) == 0);
                files.rlim_cur = rlim_t(lowest);
                QVERIFY(setrlimit(RLIMIT_NOFILE, &files) == 0);
            }
            const QString found = resolvePath(f + QStringLiteral("\\") + QLatin1String(step.asked));
            QVERIFY(setrlimit(RLIMIT_NOFILE, &kept) == 0);
            QVERIFY2(found == in(step.found), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(step.what), found)));
            if (watched)
                QVERIFY2(folderListings() - before == step.listings,
                         qPrintable(QStringLiteral("%1: %2 listings").arg(QLatin1String(step.what)).arg(folderListings() - before)));
        }
    }

    // The names' index answers as a fresh listing of the folder would,
    // however the hashes of the names meet: a folder changed step by step
    // from outside the program and by it, names differing only in letter
    // case (beyond ASCII too), some changes read while the program waits,
    // with whole hashes, with three bits of them and with one hash for all.
    // The folder is watched, so it is listed only when the test asks for it.
    void resolverNamesAnswerAsAListing_data()
    {
        QTest::addColumn<quint64>("mask");
        QTest::newRow("whole hashes") << ~quint64(0);
        QTest::newRow("three bits") << quint64(7);
        QTest::newRow("one hash for every name") << quint64(0);
    }

    void resolverNamesAnswerAsAListing()
    {
        QFETCH(quint64, mask);
        setNameHashMask(mask);
        const auto restore = qScopeGuard([] { setNameHashMask(~quint64(0)); });
        QTemporaryDir dir;
        const QString f = dir.path() + QStringLiteral("/Cache");
        QVERIFY(QDir().mkpath(f));
        const auto in = [&](const QString &name) { return f + QLatin1Char('/') + name; };
        // As a listing answers: the name as asked where it is so on disk,
        // else the first spelling of it in a sorted listing, else as asked.
        const auto listed = [&](const QString &asked) {
            QStringList same;
            for (const QString &n : QDir(f).entryList(QDir::Files | QDir::Hidden))
                if (n.toCaseFolded() == asked.toCaseFolded())
                    same << n;
            std::sort(same.begin(), same.end());
            return in(same.isEmpty() || same.contains(asked) ? asked : same.first());
        };
        const QStringList stems = {QStringLiteral("ibm_it.sh"), QStringLiteral("Acme_QR.Sh"),
                                   QStringLiteral("\u00c4rger_ais.sh"), QStringLiteral("\u212a.sh"),
                                   QStringLiteral("k.SH"), QStringLiteral("x"), QStringLiteral("LONG_NAME_OF_A_PAGE_ABS.SH"),
                                   QStringLiteral("Qaaa_abs"), QStringLiteral("ibm_it.sh.backup")};
        QRandomGenerator random(93);
        const auto spelling = [&] {
            QString s = stems[random.bounded(int(stems.size()))];
            for (QChar &c : s)
                c = random.bounded(2) ? c.toUpper() : c.toLower();
            return s;
        };
        const auto existing = [&] {
            const QStringList names = QDir(f).entryList(QDir::Files);
            return names.isEmpty() ? spelling() : names[random.bounded(int(names.size()))];
        };
        // More name endings (from the last "_") than a folder keeps once, read back whole.
        const QString e = dir.path() + QStringLiteral("/Endings");
        QVERIFY(QDir().mkpath(e));
        const auto page = [](int i) { return QStringLiteral("P%1_Ab%1.Sh").arg(i); };
        for (int i = 0; i < 300; ++i)
            QVERIFY(QFile(e + QLatin1Char('/') + page(i)).open(QIODevice::WriteOnly));
        for (int i = 0; i < 300; ++i)
            for (const QString &asked : {page(i).toUpper(), page(i).toLower()})
                QCOMPARE(resolvePath(e + QLatin1Char('\\') + asked), e + QLatin1Char('/') + page(i));
        QCOMPARE(resolvePath(f + QStringLiteral("\\none")), in(QStringLiteral("none")));
        quint64 listings = folderListings();
        for (int step = 0; step < 300; ++step) {
            if (step % 60 == 59) {
                setNameHashMask(mask); // the folder listed again as it now stands
                ++listings;
            }
            const QString name = spelling();
            const char *what[] = {"made outside", "removed outside", "renamed outside", "the program's write",
                                  "the program's removal", "nothing"};
            const int change = random.bounded(6);
            switch (change) {
            case 0:
                QVERIFY(QFile(in(name)).open(QIODevice::WriteOnly));
                break;
            case 1:
                QFile::remove(in(existing()));
                break;
            case 2:
                QFile::rename(in(existing()), in(name));
                break;
            case 3:
                QVERIFY(savePageFile(f + QStringLiteral("\\") + name, "p"));
                break;
            case 4:
                removeFile(f + QStringLiteral("\\") + name);
                break;
            }
            if (random.bounded(2))
                QCoreApplication::processEvents(); // the program waits a moment
            const QString asked = spelling();
            const QString found = resolvePath(f + QStringLiteral("\\") + asked);
            QVERIFY2(found == listed(asked), qPrintable(QStringLiteral("step %1 (%2 %3): %4 for %5, a listing gives %6")
                                                             .arg(step).arg(QLatin1String(what[change]), name, found, asked,
                                                                            listed(asked))));
        }
        QCOMPARE(folderListings(), listings);
    }

    // While the program waits, another program's writes to a watched folder
    // are read as they come: a copy of a whole cache, more names than the
    // system's queue holds, made in steps with the event loop running
    // between them, is known at the next look-up without a listing; its
    // names take at most 64 bytes each. The names have more endings than
    // the folder keeps once: those past the first are kept whole, and read
    // alike when the folder is then listed.
    void resolverReadsChangesWhileIdle()
    {
        QTemporaryDir dir;
        const QString f = dir.path() + QStringLiteral("/Cache");
        QVERIFY(QDir().mkpath(f));
        QCOMPARE(resolvePath(f + QStringLiteral("\\P0.sh")), f + QStringLiteral("/P0.sh"));
        const quint64 listings = folderListings();
        QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
        const int queued = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 16384;
        const int files = queued + 1000;
        const auto name = [](int i) { return QStringLiteral("P%1_%2.Sh").arg(i).arg(i % 400); };
        for (int i = 0; i < files; ++i) {
            const int fd = ::open(QFile::encodeName(f + QLatin1Char('/') + name(i)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0 && ::close(fd) == 0);
            if (i % 1000 == 999)
                QCoreApplication::processEvents();
        }
        const auto answersEach = [&] {
            for (int i : {0, 254, 255, 256, 399, 400, 655, files - 1})
                QCOMPARE(resolvePath(f + QLatin1Char('\\') + name(i).toLower()), f + QLatin1Char('/') + name(i));
            QCOMPARE(resolvePath(f + QStringLiteral("\\p1_2.sh")), f + QStringLiteral("/p1_2.sh"));
        };
        answersEach();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(folderListings(), listings);
        QVERIFY2(folderIndexBytes() <= quint64(64) * quint64(files),
                 qPrintable(QStringLiteral("%1 bytes for %2 names").arg(folderIndexBytes()).arg(files)));
        setNameHashMask(~quint64(0)); // listed again
        answersEach();
        QCOMPARE(folderListings(), listings + 1);
    }

    // A cached page replaces the old one whole, shorter or longer; a write
    // that fails (the disk full) leaves the old page and no part of the new.
    void pageWritesAreWholeOrNone()
    {
        QTemporaryDir dir;
        const QString page = dir.path() + QStringLiteral("/IBM_it.Sh");
        QVERIFY(savePageFile(page, QByteArray(3000, 'a')));
        const auto inode = [&] {
            struct stat st;
            return ::stat(QFile::encodeName(page).constData(), &st) == 0 ? st.st_ino : 0;
        };
        const ino_t first = inode();
        QVERIFY(savePageFile(page, "short"));
        QCOMPARE(readBinaryFile(page).value(), QByteArray("short"));
        QVERIFY(inode() != first); // written beside the old page and renamed over it
        {
            FileSizeLimit full(1024);
            QVERIFY(!savePageFile(page, QByteArray(4096, 'b')));
            QVERIFY(!savePageFile(dir.path() + QStringLiteral("/New.Sh"), QByteArray(4096, 'c')));
        }
        QCOMPARE(readBinaryFile(page).value(), QByteArray("short"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("IBM_it.Sh")});
        QVERIFY(!savePageFile(dir.path() + QStringLiteral("/no/such/folder/x"), "x"));
    }

    // Files replaced again and again in one folder (pages, the set after
    // every stock): each holds exactly its newest bytes whether they grew or
    // shrank, keeps its own permissions, and after the first round the
    // folder's files stay the same files (none made, none freed). A spare
    // that is another file's second name is not written through; a write
    // the disk cannot take, or a folder in the file's place, fails with the
    // reason and leaves the old file as it was.
    void swappedFilesHoldTheirNewestBytes()
    {
        QTemporaryDir dir;
        const QByteArray a = QFile::encodeName(dir.path() + QStringLiteral("/a.Sh"));
        const QByteArray b = QFile::encodeName(dir.path() + QStringLiteral("/b.dat"));
        const auto inode = [](const QByteArray &path) {
            struct stat st;
            return ::stat(path.constData(), &st) == 0 ? st.st_ino : 0;
        };
        const auto mode = [](const QByteArray &path) {
            struct stat st;
            return ::stat(path.constData(), &st) == 0 ? st.st_mode & 07777 : 0;
        };
        QCOMPARE(swapInFile(a, QByteArray(5000, 'a')), 0);
        QCOMPARE(swapInFile(b, "b"), 0);
        QVERIFY(::chmod(a.constData(), 0600) == 0 && ::chmod(b.constData(), 0644) == 0);
        QList<ino_t> files;
        for (int round = 0; round < 8; ++round) {
            const QByteArray toA = QByteArray(round % 2 ? 40 : 7000, char('0' + round));
            const QByteArray toB = QByteArray(round % 3 ? 9000 : 3, char('A' + round));
            QCOMPARE(swapInFile(a, toA, {.reserveRoom = round % 2 == 0}), 0);
            QCOMPARE(swapInFile(b, toB), 0);
            QCOMPARE(readBinaryFile(QString::fromLocal8Bit(a)).value(), toA);
            QCOMPARE(readBinaryFile(QString::fromLocal8Bit(b)).value(), toB);
            QCOMPARE(mode(a), 0600u);
            QCOMPARE(mode(b), 0644u);
            QList<ino_t> now{inode(a), inode(b), inode(spareFileFor(a))};
            std::sort(now.begin(), now.end());
            if (round > 0)
                QCOMPARE(now, files);
            files = now;
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("a.Sh"), QStringLiteral("b.dat")}));

        const QByteArray other = QFile::encodeName(dir.path() + QStringLiteral("/other"));
        QCOMPARE(swapInFile(other, "other's bytes"), 0);
        QVERIFY(::unlink(spareFileFor(a).constData()) == 0 && ::link(other.constData(), spareFileFor(a).constData()) == 0);
        QCOMPARE(swapInFile(a, "through a linked spare"), 0);
        QCOMPARE(readBinaryFile(QString::fromLocal8Bit(a)).value(), QByteArray("through a linked spare"));
        QCOMPARE(readBinaryFile(QString::fromLocal8Bit(other)).value(), QByteArray("other's bytes"));

        const QByteArray kept = readBinaryFile(QString::fromLocal8Bit(b)).value();
        {
            FileSizeLimit full(4096);
            QCOMPARE(swapInFile(b, QByteArray(20000, 'x')), EFBIG);
            QCOMPARE(swapInFile(b, QByteArray(20000, 'x'), {.reserveRoom = true}), EFBIG);
        }
        QCOMPARE(swapInFile(b, "x", {.fault = ENOSPC}), ENOSPC);
        QCOMPARE(readBinaryFile(QString::fromLocal8Bit(b)).value(), kept);

        const QByteArray folder = QFile::encodeName(dir.path() + QStringLiteral("/folder"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder/inside")));
        QVERIFY(swapInFile(folder, "not over a folder") != 0);
        QVERIFY(QDir(QString::fromLocal8Bit(folder)).exists(QStringLiteral("inside")));
        QVERIFY(!QFile::exists(QString::fromLocal8Bit(folder) + QStringLiteral(".part")));
    }

    // Where the file system cannot trade two names (the exchange refused as
    // not supported), the spare is renamed over the file instead: the file
    // holds the new bytes whole, with its permissions, and the next write
    // makes a spare again. Any other failure of the exchange fails the save
    // with its reason and leaves the old file.
    void swapFallsBackToARenameWhereNamesCannotBeTraded()
    {
        QTemporaryDir dir;
        const QByteArray file = QFile::encodeName(dir.path() + QStringLiteral("/Set0.dat"));
        QCOMPARE(swapInFile(file, "first"), 0);
        QVERIFY(::chmod(file.constData(), 0640) == 0);
        for (const int refused : {EINVAL, ENOSYS, EOPNOTSUPP}) {
            const QByteArray bytes = "after " + QByteArray::number(refused);
            QCOMPARE(swapInFile(file, bytes, {.exchangeFault = refused}), 0);
            QCOMPARE(readBinaryFile(QString::fromLocal8Bit(file)).value(), bytes);
            QVERIFY(!QFile::exists(QString::fromLocal8Bit(spareFileFor(file))));
            struct stat st {};
            QVERIFY(::stat(file.constData(), &st) == 0 && (st.st_mode & 07777) == 0640);
        }
        QCOMPARE(swapInFile(file, "kept out", {.exchangeFault = EIO}), EIO);
        QCOMPARE(readBinaryFile(QString::fromLocal8Bit(file)).value(), QByteArray("after ") + QByteArray::number(EOPNOTSUPP));
        QCOMPARE(swapInFile(file, "traded"), 0);
        QCOMPARE(readBinaryFile(QString::fromLocal8Bit(file)).value(), QByteArray("traded"));
        QVERIFY(QFile::exists(QString::fromLocal8Bit(spareFileFor(file))));
    }

    // A copy killed while it writes a cached page leaves the old page or
    // the whole new one, never a mix of the two or a page padded out.
    void killDuringAPageWriteLeavesAWholePage()
    {
        QTemporaryDir dir;
        const QString page = dir.path() + QStringLiteral("/IBM_it.Sh");
        const QByteArray small(1 << 20, 'a'), large(3 << 20, 'b');
        QVERIFY(savePageFile(page, small));
        for (int kill = 0; kill < 12; ++kill) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                for (int i = 0;; ++i)
                    savePageFile(page, i % 2 ? small : large);
            }
            // Long enough to be writing, not so long that the writes are many.
            QThread::usleep(20000 + 7000 * kill);
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            const QByteArray left = readBinaryFile(page).value_or(QByteArray("<missing>"));
            QVERIFY2(left == small || left == large,
                     qPrintable(QStringLiteral("kill %1: %2 bytes").arg(kill).arg(left.size())));
        }
    }

    void latin1BytesRoundTrip()
    {
        QTemporaryDir dir;
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b)); // includes NUL and Ctrl-Z
        const QString path = dir.path() + QStringLiteral("\\all.bin");
        QVERIFY(saveFileAtomically(path, all));
        const auto text = readLatin1File(path);
        QVERIFY(text.has_value());
        QCOMPARE(text->size(), 256);
        QCOMPARE(toLatin1Bytes(*text), all);
        // A page longer than one read, ending inside the last one.
        const QByteArray page = all.repeated(300);
        QVERIFY(saveFileAtomically(path, page));
        QCOMPARE(toLatin1Bytes(readLatin1File(path).value()), page);
        QCOMPARE(toLatin1Bytes(QStringLiteral("a\u20acb")), QByteArray("a?b"));
        QVERIFY(!readLatin1File(dir.path() + QStringLiteral("/missing")).has_value());
    }

    void appendAndAtomicSave()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/log.txt");
        QVERIFY(appendLatin1File(path, QStringLiteral("one\r\n")));
        QVERIFY(appendLatin1File(path, QStringLiteral("two\r\n")));
        QCOMPARE(readLatin1File(path).value(), QStringLiteral("one\r\ntwo\r\n"));

        QVERIFY(saveLatin1File(path, QStringLiteral("new")));
        QCOMPARE(readLatin1File(path).value(), QStringLiteral("new"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("log.txt")});
        // A save that cannot happen keeps the old file.
        QVERIFY(!saveLatin1File(dir.path() + QStringLiteral("/no/such/folder/x"), QStringLiteral("x")));
        QCOMPARE(readLatin1File(path).value(), QStringLiteral("new"));
    }

    // A disk that fills up during the write: the save is refused with the
    // reason, the old file stays byte for byte and no temporary file is left.
    void saveCutShortByAFullDiskKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Set0.dat");
        const QByteArray old(3000, 'o');
        QVERIFY(saveFileAtomically(path, old));
        const QByteArray bigger(16362, 'n');

        const int refused = inChildWithFileLimit(4096, [&] {
            QString why;
            if (saveFileAtomically(path, bigger, &why))
                return 1;
            return why.isEmpty() ? 2 : 0;
        });
        QCOMPARE(refused, 0);
        QCOMPARE(readBinaryFile(path).value(), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Set0.dat")});

        // With room enough the same save goes through.
        QCOMPARE(inChildWithFileLimit(65536, [&] { return saveFileAtomically(path, bigger) ? 0 : 1; }), 0);
        QCOMPARE(readBinaryFile(path).value(), bigger);
    }

    // A file kept as a symbolic link (the set file linked into a folder kept
    // elsewhere) is written at the link's target by every save: the link
    // stays, the target holds the new bytes with its permissions, and no
    // file is left beside the link. A link to a link is followed to its
    // end; a link that leads nowhere yet makes its target.
    void savesWriteThroughLinks_data()
    {
        QTest::addColumn<int>("save");
        QTest::addColumn<QString>("link");    // what Set0.dat links to
        QTest::addColumn<QString>("target");  // the file that takes the bytes, under kept/
        const char *const saves[] = {"page", "whole file", "spare swap", "synced swap"};
        for (int save = 0; save < 4; ++save) {
            QTest::addRow("%s, relative", saves[save]) << save << "../kept/set.dat" << "set.dat";
            QTest::addRow("%s, absolute", saves[save]) << save << "<kept>/set.dat" << "set.dat";
            QTest::addRow("%s, chain", saves[save]) << save << "../kept/link.dat" << "set.dat";
            QTest::addRow("%s, leads nowhere", saves[save]) << save << "../kept/new.dat" << "new.dat";
        }
    }

    void savesWriteThroughLinks()
    {
        QFETCH(int, save);
        QFETCH(QString, link);
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data")) && QDir(dir.path()).mkpath(QStringLiteral("kept")));
        const QString kept = dir.path() + QStringLiteral("/kept");
        const QString data = dir.path() + QStringLiteral("/data");
        QVERIFY(saveFileAtomically(kept + QStringLiteral("/set.dat"), QByteArray(5000, 'o')));
        QVERIFY(::chmod(QFile::encodeName(kept + QStringLiteral("/set.dat")).constData(), 0640) == 0);
        QVERIFY(QFile::link(QStringLiteral("set.dat"), kept + QStringLiteral("/link.dat")));
        QVERIFY(QFile::link(QString(link).replace(QStringLiteral("<kept>"), kept), data + QStringLiteral("/Set0.dat")));
        const QString path = data + QStringLiteral("/Set0.dat");
        const QByteArray bytes = "new records";
        for (int round = 0; round < 2; ++round) { // the second over the first
            const QByteArray encoded = QFile::encodeName(path);
            switch (save) {
            case 0: QVERIFY(savePageFile(path, bytes + char('0' + round))); break;
            case 1: QVERIFY(saveFileAtomically(path, bytes + char('0' + round))); break;
            case 2: QCOMPARE(swapInFile(encoded, bytes + char('0' + round)), 0); break;
            default: QCOMPARE(swapInFile(encoded, bytes + char('0' + round), {.keepSpare = false, .sync = true}), 0);
            }
        }
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(readBinaryFile(kept + QLatin1Char('/') + target).value_or("<missing>"), bytes + '1');
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Set0.dat")});
        QStringList inKept{QStringLiteral("link.dat"), QStringLiteral("set.dat")};
        if (target != QLatin1String("set.dat"))
            inKept << target;
        if (save == 0 || save == 2)
            inKept << QStringLiteral(".spare");
        inKept.sort();
        QCOMPARE(QDir(kept).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), inKept);
        if (target == QLatin1String("set.dat"))
            QCOMPARE(QFileInfo(kept + QStringLiteral("/set.dat")).permissions() & 0x7777,
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    }

    // The single-copy lock: a running copy holds it; a lock that cannot be
    // written (a full disk, a folder in its place) is told apart from that,
    // with the reason; one left empty by a copy that died while writing it
    // holds nobody back.
    void lockFileCases()
    {
        QTemporaryDir dir;
        {
            SingleInstance first(dir.path());
            QCOMPARE(first.acquire(), SingleInstance::Taken);
            SingleInstance second(dir.path());
            QCOMPARE(second.acquire(), SingleInstance::HeldByAnother);
        }
        const int full = inChildWithFileLimit(0, [&] {
            SingleInstance lock(dir.path());
            if (lock.acquire() != SingleInstance::NotWritten)
                return 1;
            return lock.error().isEmpty() ? 2 : lock.permissionDenied() ? 3 : 0;
        });
        QCOMPARE(full, 0);
        // A folder the user may not write to is told apart from a full disk.
        {
            QTemporaryDir shut;
            QVERIFY(QFile::setPermissions(shut.path(), QFile::ReadOwner | QFile::ExeOwner));
            const FilePermissionsBind bind;
            SingleInstance lock(shut.path());
            QCOMPARE(lock.acquire(), SingleInstance::NotWritten);
            QVERIFY(lock.permissionDenied());
            QVERIFY(!QFileInfo::exists(shut.filePath(QStringLiteral("Brindlewick.lock"))));
        }
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Brindlewick.lock"))));

        QFile empty(dir.filePath(QStringLiteral("Brindlewick.lock")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        {
            SingleInstance lock(dir.path());
            QCOMPARE(lock.acquire(), SingleInstance::Taken);
        }
        // A lock left by a copy that was killed holds nobody back, even
        // when the disk is full: the start goes on and says why it could
        // not take the lock; with room again the lock is taken.
        const pid_t killed = fork();
        QVERIFY(killed >= 0);
        if (killed == 0) {
            SingleInstance lock(dir.path());
            lock.acquire();
            ::raise(SIGKILL);
        }
        int status = 0;
        QCOMPARE(waitpid(killed, &status, 0), killed);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Brindlewick.lock"))).size() > 0);
        QCOMPARE(inChildWithFileLimit(0, [&] {
                     SingleInstance lock(dir.path());
                     const SingleInstance::Result r = lock.acquire();
                     return r == SingleInstance::NotWritten ? (lock.error().isEmpty() ? 2 : 0) : 10 + int(r);
                 }),
                 0);
        {
            SingleInstance lock(dir.path());
            QCOMPARE(lock.acquire(), SingleInstance::Taken);
        }
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Brindlewick.lock")));
        SingleInstance blocked(dir.path());
        QCOMPARE(blocked.acquire(), SingleInstance::NotWritten);
        QVERIFY(!blocked.error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
