// The bottom strip of the main window as a user meets it: the status panel
// and the task counter each in their own room while a run writes them, the
// label bar's hover frame going out when the pointer leaves the window,
// and what the Start menu's Help items open: a page no browser would take
// is said with its address, and the Relax window stands in the middle of
// the screen.
#include "support/MainWindowParts.h"
#include "FreshMainWindow.h"
#include "core/MainWindow.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/UrlOpener.h"
#include "platform/ui/PictureBox.h"
#include "services/ui/GRP.h"
#include "support/DropDeleted.h"
#include "support/ScriptedDialogs.h"
#include "support/UserInput.h"

#include <QFrame>
#include <QScreen>
#include <QtTest>

class TestBottomStrip : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;

    frmMain *open()
    {
        frmMain::Show();
        frmMain *w = frmMain::instance();
        if (w) {
            w->activateWindow();
            (void)QTest::qWaitForWindowExposed(w);
        }
        return w;
    }

private slots:
    void init() { m_profile = freshMainWindowProfile(); }

    void cleanup()
    {
        setUrlOpenerHandler({});
        UnloadGRP();
        delete frmMain::instance();
        dropDeleted();
        m_profile.reset();
    }

    // A run's long closing text beside counters of every width, at the
    // window's own width and a wider one: the text is cut (an ellipsis)
    // before the counter begins, whole in its tool tip; the counter shows
    // all of its text inside the strip.
    void statusPanelAndCounterKeepTheirOwnRoom()
    {
        frmMain *w = open();
        QVERIFY(w);
        MainWindow &run = *w;
        QLabel *status = parts(w).Panel1()[6];
        QLabel *counter = parts(w).Panel1()[7];
        const QString closing = QStringLiteral("Update finished: all data has been received, "
                                               "3 pages could not be stored (the disk is full)");
        for (const int width : {w->width(), w->width() + 250}) {
            w->resize(width, w->height());
            for (const char *count : {"1/82", "10/82", "82/82", "100/100"}) {
                const QString at = QStringLiteral("%1 px, %2").arg(width).arg(QLatin1String(count));
                run.setPanelText(7, QLatin1String(count));
                run.setPanelText(6, closing);
                QTRY_COMPARE_WITH_TIMEOUT(status->toolTip(), closing, 5000);
                QVERIFY2(status->x() + status->width() <= counter->x(), qPrintable(at));
                QCOMPARE(counter->text(), QLatin1String(count));
                QVERIFY2(counter->fontMetrics().horizontalAdvance(counter->text()) <= counter->contentsRect().width(),
                         qPrintable(at));
                QVERIFY2(counter->x() + counter->width() <= parts(w).StatusBar1()->width(), qPrintable(at));
                QVERIFY2(status->fontMetrics().horizontalAdvance(status->text()) <= status->contentsRect().width(),
                         qPrintable(at + QStringLiteral(": ") + status->text()));
                QVERIFY2(status->text().endsWith(QChar(0x2026)), qPrintable(at + QStringLiteral(": ") + status->text()));
            }
        }
    }

    // Each menu label lit by the pointer, then left for outside the window
    // (below the strip) or for another window: the frame goes out.
    void hoverFrameGoesOutWhenThePointerLeaves()
    {
        frmMain *w = open();
        QVERIFY(w);
        QWidget other;
        other.setWindowTitle(QStringLiteral("another program"));
        for (int i = 0; i <= 5; ++i) {
            ClickLabel *label = parts(w).Panel1()[i];
            const bool toOtherWindow = i % 2 == 1;
            const QString at = QStringLiteral("label %1, %2").arg(i).arg(toOtherWindow ? "window" : "edge");
            w->activateWindow();
            QTRY_VERIFY_WITH_TIMEOUT(w->isActiveWindow(), 5000);
            QTest::mouseMove(label);
            QVERIFY2(parts(w).Rect()->isVisible(), qPrintable(at));
            QCOMPARE(parts(w).Rect()->geometry(), label->geometry());
            if (toOtherWindow) {
                other.show();
                other.activateWindow();
                QTRY_VERIFY_WITH_TIMEOUT(!w->isActiveWindow(), 5000);
            } else {
                QTest::mouseMove(w, QPoint(label->mapTo(w, label->rect().center()).x(), w->height() + 20));
            }
            QVERIFY2(!parts(w).Rect()->isVisible(), qPrintable(at));
            other.hide();
        }
    }

    // The Help items with a page, each opened by a desktop that takes no
    // address: the box says so and names the address handed over. Relax
    // opens its window centred on the screen.
    void helpItemsFromTheStartMenu()
    {
        frmMain *w = open();
        QVERIFY(w);
        QList<QUrl> handed;
        setUrlOpenerHandler([&](const QUrl &url) {
            handed << url;
            return false;
        });
        for (const char *item : {"Documentation", "Getting Started", "How To..", "References", "Keyboard Shortcut",
                                 "Tecnical Support or Questions", "Relax"}) {
            ScriptedDialogs boxes;
            handed.clear();
            clickOn(parts(w).Panel1()[0]);
            pick(parts(w).mnuStart(), "&Help");
            pick(parts(w).mnuHelp(), item);
            if (QLatin1String(item) == QLatin1String("Relax")) {
                QTRY_VERIFY_WITH_TIMEOUT(relaxWindow() && relaxWindow()->isVisible(), 5000);
                QVERIFY(QTest::qWaitForWindowExposed(relaxWindow()));
                const QPoint centre = relaxWindow()->frameGeometry().center();
                const QPoint screen = relaxWindow()->screen()->availableGeometry().center();
                QVERIFY2(qAbs(centre.x() - screen.x()) <= 1 && qAbs(centre.y() - screen.y()) <= 1,
                         qPrintable(QStringLiteral("centre (%1, %2), screen's (%3, %4)")
                                        .arg(centre.x()).arg(centre.y()).arg(screen.x()).arg(screen.y())));
                QVERIFY(boxes.shown().isEmpty());
                continue;
            }
            QTRY_COMPARE_WITH_TIMEOUT(handed.size(), 1, 5000);
            QCOMPARE(boxes.shown().size(), 1);
            QVERIFY2(boxes.shown()[0].prompt.contains(handed[0].toLocalFile()),
                     qPrintable(QLatin1String(item) + QStringLiteral(": ") + boxes.shown()[0].prompt));
            QVERIFY(boxes.shown()[0].prompt.contains(QStringLiteral("could not be opened")));
        }
        // A desktop that opens the page says nothing.
        setUrlOpenerHandler([&](const QUrl &url) {
            handed << url;
            return true;
        });
        ScriptedDialogs boxes;
        handed.clear();
        clickOn(parts(w).Panel1()[0]);
        pick(parts(w).mnuStart(), "&Help");
        pick(parts(w).mnuHelp(), "Documentation");
        QTRY_COMPARE_WITH_TIMEOUT(handed.size(), 1, 5000);
        QVERIFY(boxes.shown().isEmpty());
    }
};

QTEST_MAIN(TestBottomStrip)
#include "tst_bottomstrip.moc"
