/*
 * Tests the message and input boxes in two modes: with no handler, MsgBox and InputBox answer at
 * once without showing anything, and with WidgetDialogs they show real Qt boxes that the test
 * answers through pressWhenShown. That helper polls for the active modal widget, so it must be
 * armed before the blocking call it answers. The later tests check that outside text shows as
 * plain text in boxes, labels and tooltips, and that Inform returns at once and keeps one box per
 * source. Each test that installs a handler clears it again with setDialogHandler(nullptr).
 */
#include "platform/Dialogs.h"
#include "platform/ui/ElidingLabel.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WidgetDialogs.h"
#include "support/HostileTexts.h"
#include "support/ShownText.h"

#include <QApplication>
#include <QToolTip>
#include <functional>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
// Presses a button of the next modal message box, or cancels the next input box.
void pressWhenShown(std::function<void(QWidget *)> press)
{
    // The timer has no parent and lives on the heap because it must outlive this function and fire
    // from inside the modal box's own event loop, which runs while MsgBox or InputBox blocks.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, press] {
        // Polls every 20 ms. Stopping before press means the callback runs only once, and
        // deleteLater defers deletion until the slot that is running has returned.
        if (QWidget *w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            press(w);
        }
    });
    timer->start(20);
}
} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void withoutHandlerTheDefaultButtonAnswers()
    {
        setDialogHandler(nullptr);
        QCOMPARE(MsgBox(QStringLiteral("x"), Msg::YesNo), int(Msg::Yes));
        // DefaultButton2 makes the second button the default, so YesNo answers No here instead of
        // Yes.
        QCOMPARE(MsgBox(QStringLiteral("x"), Msg::YesNo + Msg::DefaultButton2), int(Msg::No));
        QCOMPARE(MsgBox(QStringLiteral("x"), Msg::OKCancel + Msg::Information), int(Msg::OK));
        QCOMPARE(MsgBox(QStringLiteral("x")), int(Msg::OK));
        // With no handler the input box gives an empty string, not the default "d".
        QCOMPARE(InputBox(QStringLiteral("x"), QString(), QStringLiteral("d")), QString());
    }

    void widgetBoxesAnswerWithTheirButtons()
    {
        WidgetDialogs dialogs;
        setDialogHandler(&dialogs);
        QString seenTitle, seenText;
        // Title and text are only recorded here and compared after MsgBox returns, because a
        // failed QVERIFY inside the lambda just leaves the lambda.
        pressWhenShown([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            seenTitle = box->windowTitle();
            seenText = box->text();
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(MsgBox(QStringLiteral("Do you wish to connect now?"), Msg::YesNo + Msg::Question,
                        QStringLiteral("Connect")),
                 int(Msg::No));
        QCOMPARE(seenTitle, QStringLiteral("Connect"));
        QCOMPARE(seenText, QStringLiteral("Do you wish to connect now?"));

        pressWhenShown([](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            box->button(QMessageBox::Cancel)->click();
        });
        QCOMPARE(MsgBox(QStringLiteral("x"), Msg::OKCancel), int(Msg::Cancel));

        pressWhenShown([](QWidget *w) {
            auto *input = qobject_cast<QInputDialog *>(w);
            QVERIFY(input);
            input->setTextValue(QStringLiteral("Tech stocks"));
            input->accept();
        });
        QCOMPARE(InputBox(QStringLiteral("Name"), QStringLiteral("Set"), QStringLiteral("Group1")),
                 QStringLiteral("Tech stocks"));

        // Rejecting the dialog gives an empty string even though "Group1" was offered as the
        // default.
        pressWhenShown([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
        QCOMPARE(InputBox(QStringLiteral("Name"), QStringLiteral("Set"), QStringLiteral("Group1")), QString());
        setDialogHandler(nullptr);
    }

    // A server's words (a mail refusal, an FTP reply) in a real box, and in
    // a status line and its tip, and a page's words in the tree's tip, show
    // as the text they are: no markup, no link.
    void outsideWordsStayText()
    {
        WidgetDialogs dialogs;
        setDialogHandler(&dialogs);
        for (const HostileText &h : hostileTexts()) {
            QString shown;
            pressWhenShown([&shown](QWidget *w) {
                auto *box = qobject_cast<QMessageBox *>(w);
                // shown stays empty unless the box uses PlainText, so a box that renders markup
                // fails the compare below.
                shown = box->textFormat() == Qt::PlainText ? box->text() : QString();
                box->button(QMessageBox::Ok)->click();
            });
            MsgBox(QStringLiteral("Code recieved: 550 ") + h.text);
            QCOMPARE(shown, QStringLiteral("Code recieved: 550 ") + h.text);
            ClickLabel status(h.text);
            status.setToolTip(h.text);
            ElidingLabel line; // cut to its room: its tip holds the whole text
            line.setText(h.text);
            // A width of 4 forces the label to elide, so the whole text is left only in its tip.
            line.resize(4, 20);
            TreeView tree;
            tree.setToolTipSource([&h] { return h.text; });
            for (QWidget *tipped : {static_cast<QWidget *>(&status), static_cast<QWidget *>(&line), tree.viewport()}) {
                // The old tip is hidden first so that a tip left over from the previous widget
                // cannot pass the compare.
                QToolTip::hideText();
                QHelpEvent hover(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
                QApplication::sendEvent(tipped, &hover);
                QCOMPARE(shownToolTip().simplified(), h.text.simplified());
            }
            QCOMPARE(status.textFormat(), Qt::PlainText);
            QCOMPARE(shownText(&line), h.text);
        }
        setDialogHandler(nullptr);
    }

    // Real boxes that only inform: Inform returns at once (a loop of its own
    // would run the timer inside it), and a source has one box at a time, its
    // later words in its place with a count of those replaced. Escape and
    // Enter close them; the source's next words open a new one.
    void informingBoxesOnePerSource()
    {
        WidgetDialogs dialogs;
        setDialogHandler(&dialogs);
        bool inside = false, loopInside = false;
        QTimer loopCheck;
        connect(&loopCheck, &QTimer::timeout, this, [&] {
            // A zero-interval timer fires only when an event loop runs. If it fires while inside
            // is set, Inform ran a loop of its own; the flag latches, and closing every window
            // keeps the test from hanging.
            if ((loopInside = loopInside || inside))
                QApplication::closeAllWindows();
        });
        loopCheck.start(0);
        const auto boxes = [] {
            QStringList shown;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                    shown << box->text();
            return shown;
        };
        int download = 0, check = 0; // two sources
        // Three messages come from download and one from check, so two boxes are expected:
        // download's box shows its last words and says it replaced 2 earlier ones.
        for (const auto &[words, source] : {std::pair{"Error! 250 first", &download}, {"Error! 250 again", &download},
                                            {"No answer", &download}, {"Error 10061", &check}}) {
            inside = true;
            Inform(QLatin1String(words), Msg::Critical, QStringLiteral("DOZiva"), source);
            inside = false;
        }
        QVERIFY2(!loopInside, "Inform ran a loop of its own");
        QCOMPARE(boxes().size(), 2);
        QVERIFY(boxes().contains(QStringLiteral("No answer\r\n\r\n(This replaces 2 earlier messages.)")));
        // Escape closes one box and Return the other; QTRY_VERIFY waits until each is hidden.
        for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
            QWidget *box = QApplication::activeModalWidget();
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(key));
            QTRY_VERIFY(!box->isVisible());
        }
        // With both boxes closed, download's next words open a fresh box that has no replacement
        // count.
        Inform(QStringLiteral("Error! 530"), Msg::Critical, QStringLiteral("DOZiva"), &download);
        QCOMPARE(boxes(), QStringList{QStringLiteral("Error! 530")});
        setDialogHandler(nullptr);
    }
};

// QTEST_MAIN creates a full QApplication, which the widget boxes and tooltips need.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
