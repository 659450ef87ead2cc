/*
 * Checks that OpenHelpTopic writes a topic's page, with a style.css beside it, into a help folder
 * under the given program folder and opens that page through the URL opener. A test handler
 * installed with setUrlOpenerHandler records the URLs instead of launching anything.
 * ScriptedDialogs catches the dialog shown when a page cannot be written.
 */
#include "platform/Help.h"
#include "platform/UrlOpener.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    // Each title is looked for verbatim inside an h1 of the written page, so it must match the
    // page text exactly as spelled here.
    void topicsOpenTheirOwnPage_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("title");
        QTest::newRow("documentation") << 1001 << QStringLiteral("Documentation");
        QTest::newRow("getting started") << 1012 << QStringLiteral("Getting Started");
        QTest::newRow("how to") << 1011 << QStringLiteral("How To..");
        QTest::newRow("references") << 1013 << QStringLiteral("References");
        QTest::newRow("keys") << 1009 << QStringLiteral("Keyboard Shortcut");
        QTest::newRow("settings") << 1002 << QStringLiteral("Settings");
        QTest::newRow("support") << 1008 << QStringLiteral("Tecnical Support or Questions");
    }

    void topicsOpenTheirOwnPage()
    {
        QFETCH(int, topic);
        QFETCH(QString, title);
        QTemporaryDir program;
        QList<QUrl> opened;
        // The handler returns true, so OpenHelpTopic sees the open succeed.
        setUrlOpenerHandler([&](const QUrl &u) {
            opened << u;
            return true;
        });
        QVERIFY(OpenHelpTopic(topic, program.path()));
        // Removed while the captured local is still alive, so no later call reaches a lambda
        // holding a dead reference.
        setUrlOpenerHandler({});
        QCOMPARE(opened.size(), 1);
        const QString page = opened.first().toLocalFile();
        // Each topic is a page of its own in the program folder's help folder.
        QCOMPARE(page, program.path() + QStringLiteral("/help/%1.html").arg(topic));
        QFile f(page);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains(("<h1>" + title + "</h1>").toUtf8()));
        QVERIFY(QFile::exists(program.path() + QStringLiteral("/help/style.css")));
    }

    void unknownTopicOpensNothing()
    {
        QTemporaryDir program;
        int opened = 0;
        // Counts each call and still returns true; a topic with no page must never reach the
        // opener at all.
        setUrlOpenerHandler([&](const QUrl &) { return ++opened > 0; });
        QVERIFY(!OpenHelpTopic(4242, program.path()));
        setUrlOpenerHandler({});
        QCOMPARE(opened, 0);
    }

    // Pages that cannot be written (a full disk) are said, and nothing is
    // opened in their place.
    void unwrittenPagesAreSaid()
    {
        QTemporaryDir program;
        int opened = 0;
        setUrlOpenerHandler([&](const QUrl &) { return ++opened > 0; });
        ScriptedDialogs dialogs;
        {
            // The limit is held only by this inner scope, so writing fails during OpenHelpTopic
            // and is lifted before the dialog is checked.
            const FileSizeLimit full(16);
            QVERIFY(!OpenHelpTopic(1001, program.path()));
        }
        setUrlOpenerHandler({});
        QCOMPARE(opened, 0);
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().title, QStringLiteral("Help"));
        QVERIFY(dialogs.shown().first().prompt.contains(program.path() + QStringLiteral("/help/")));
    }
};

QTEST_GUILESS_MAIN(TestHelp)
#include "tst_help.moc"
