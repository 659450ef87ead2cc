// The news query and technical chart windows, offscreen: what each choice
// sends, on fixed dates.
#include "core/SharedState.h"
#include "core/Sites.h"
#include "platform/UrlOpener.h"
#include "support/BrowserStandIn.h"
#include "support/DropDeleted.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProfile.h"
#include "support/UserInput.h"
#include "webqueries/NewsQuery.h"
#include "webqueries/TechIndicators.h"
#include "core/Registry.h"
#include "webqueries/Screener.h"
#include "webqueries/ui/BigChart.h"
#include "webqueries/ui/Reuters.h"
#include "webqueries/ui/Scr.h"
#include "webqueries/ui/TechGraph.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>
#include <QtTest>

// Drives each query window through its widgets, or calls its handlers directly, and records what
// it sends through the same loopback hosts and recording opener as the link tests; `cleanup`
// unloads all four windows after every test function.
class TestQueryWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProfile> m_profile;
    // Cleared in `init`, since this class has no helper that clears it before each call.
    QStringList opened;

    // Appends `query` verbatim to the fixed headlines address; expected strings therefore spell
    // out their own escapes.
    static QString news(const char *query)
    {
        return QStringLiteral("http://127.0.0.1/content/MONEYNET/News/NewsHeadlines.asp?FLUSH=Y&") + QLatin1String(query);
    }

    // The date hook is set before the window is shown so that the date boxes are filled from
    // `today`; the returned pointer is the window that `ShowReuters` loaded.
    Reuters *openNews(const QDate &today, const QString &symbol = QStringLiteral("IBM"))
    {
        setNewsTodayForTests([today] { return today; });
        ShowReuters(symbol);
        return newsQueryWindow();
    }

    // A click where the user clicks an option: on its round indicator.
    static void clickOption(QRadioButton *b)
    {
        // `initFrom` copies the button's state and geometry into the option, so the indicator rect
        // the style returns lies inside this button.
        QStyleOptionButton option;
        option.initFrom(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, b).center());
    }

    void chooseLength(Reuters *w, const QString &item)
    {
        // The click handler is called directly after the index changes, so the date boxes are
        // refilled from the chosen length; an item the list lacks gives index -1.
        w->cboLength->setCurrentIndex(w->cboLength->findText(item));
        w->cboLength_Click();
    }

private slots:
    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_profile->createProgramKey();
        resetSharedState();
        setAllSiteHosts(QStringLiteral("127.0.0.1"));
        opened.clear();
        setUrlOpenerHandler([this](const QUrl &url) {
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    void cleanup()
    {
        // All four windows are unloaded whether or not the test opened them, so no window carries
        // its choices into the next test.
        UnloadReuters();
        UnloadTechGraph();
        UnloadScr();
        UnloadBigChart();
        dropDeleted();
        // The opener handler captures `this` and the date hook is test-only, so both are cleared
        // before the profile goes.
        setUrlOpenerHandler({});
        setNewsTodayForTests({});
        m_profile.reset();
    }

    // The window opens on "7 Days" ending today; the second symbol of two
    // characters is left out, the third joined with "+".
    void newsQueryMidMonth()
    {
        // On 15 March "7 Days" spans 15 − 7 = 8, so the boxes read "8", "03", "15", "03": the
        // from-day is not padded, while the months are.
        Reuters *w = openNews(QDate(2026, 3, 15));
        QCOMPARE(w->txtSymbol[0]->text(), QStringLiteral("IBM"));
        QCOMPARE(w->cboLength->currentText(), QStringLiteral("7 Days"));
        QCOMPARE((QStringList{w->txtFromDay->text(), w->txtFromMonth->text(), w->txt_ToDay->text(), w->txt_ToMonth->text()}),
                 (QStringList{"8", "03", "15", "03"}));
        // "GE" has two characters and is dropped; "MSFT" is joined to the first box with "+",
        // giving symbol=IBM+MSFT.
        w->txtSymbol[1]->setText(QStringLiteral("GE"));
        w->txtSymbol[2]->setText(QStringLiteral("MSFT"));
        w->cmdQuery->click();
        QCOMPARE(opened, QStringList{news("symbol=IBM+MSFT&prev_symbol=&length=7&time=range&month_from=03&day_from=8"
                                          "&month_to=03&day_to=15")});
        // A query unloads the window.
        QVERIFY(!newsQueryWindow());
    }

    // Ranges borrow from the month: seven days back from the 3rd, one day
    // back from the 1st (a leap year's February has its 29th), thirty days
    // from January.
    void newsQueryAcrossMonths_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("query");
        // In 2026 February has 28 days, so seven days back from 3 March is 28 + 3 − 7 = 24
        // February.
        QTest::newRow("7 Days on the 3rd") << QDate(2026, 3, 3) << "7 Days"
                                           << "length=7&time=range&month_from=02&day_from=24&month_to=03&day_to=03";
        // One day back from 1 March 2026 gives 28 February; the 2028 row below gives 29 February.
        QTest::newRow("24 Hours on the 1st") << QDate(2026, 3, 1) << "24 Hours"
                                             << "length=24&time=range&month_from=02&day_from=28&month_to=03&day_to=01";
        QTest::newRow("24 Hours on 1 March of a leap year")
            << QDate(2028, 3, 1) << "24 Hours" << "length=24&time=range&month_from=02&day_from=29&month_to=03&day_to=01";
        QTest::newRow("30 Dayes in January") << QDate(2026, 1, 20) << "30 Dayes"
                                             << "length=30&time=range&month_from=12&day_from=13&month_to=01&day_to=20";
    }
    void newsQueryAcrossMonths()
    {
        QFETCH(QDate, today);
        QFETCH(QString, length);
        QFETCH(QString, query);
        Reuters *w = openNews(today);
        chooseLength(w, length);
        w->cmdQuery->click();
        // Every row shares the prefix "symbol=IBM&prev_symbol=&" and differs only in the range
        // part.
        QCOMPARE(opened, QStringList{news("symbol=IBM&prev_symbol=&") + query});
    }

    // Boxes: a letter in a month box goes at once, a bad day is refilled
    // at query time; texts go out encoded.
    void newsQueryBoxes()
    {
        Reuters *w = openNews(QDate(2026, 3, 15), QStringLiteral("A&B"));
        // The letter is refused at once, leaving the month box empty.
        w->txtFromMonth->setText(QStringLiteral("x"));
        QCOMPARE(w->txtFromMonth->text(), QString());
        w->txtFromDay->setText(QStringLiteral("5"));
        w->txtFromDay->setFocus();
        w->txt_ToDay->setFocus();
        w->txtFromDay->clearFocus();
        // The explicit `FocusOut` makes sure the box's leave handling runs even if the focus calls
        // above deliver no event in an offscreen run.
        QFocusEvent focusOut(QEvent::FocusOut);
        QApplication::sendEvent(w->txtFromDay, &focusOut);
        // The typed "5" is padded to "05" once the box loses focus.
        QCOMPARE(w->txtFromDay->text(), QStringLiteral("05"));
        w->txtSymbol[1]->setText(QStringLiteral("C D"));
        w->cmdQuery->click();
        // "A&B" goes out as A%26B and "C D" as C%20D; "C D" has three characters, so unlike "GE"
        // it is kept and joined with "+".
        QCOMPARE(opened, QStringList{news("symbol=A%26B+C%20D&prev_symbol=&length=7&time=range&month_from=03&day_from=05"
                                          "&month_to=03&day_to=15")});
    }

    // The first box as typed, handed to the desktop's opener: its "+" joins
    // symbols, other signs are escaped. An opener finding no browser is said.
    void newsQueryFirstBox()
    {
        setUrlOpenerHandler({});
        for (const auto &[typed, sent, status] :
             {std::tuple{"IBM+GE", "IBM+GE", 3}, {"A&B", "A%26B", 0}, {"A#B", "A%23B", 3}, {"A B", "A%20B", 0}}) {
            const BrowserStandIn browser(status);
            ScriptedDialogs dialogs;
            // The expected address holds only the typed text, so typing replaces the symbol the
            // box opened with.
            typeInto(openNews(QDate(2026, 3, 15))->txtSymbol[0], QString::fromLatin1(typed));
            clickOn(newsQueryWindow()->cmdQuery);
            QTRY_COMPARE(undecidedUrlOpens(), 0);
            QCOMPARE(browser.got(), news("symbol=").toUtf8() + sent
                                        + "&prev_symbol=&length=7&time=range&month_from=03&day_from=8&month_to=03&day_to=15\nexited\n");
            // A "Page Not Opened" dialog appears exactly when the status is nonzero: "IBM+GE" and
            // "A#B" (status 3) show one, "A&B" and "A B" (status 0) do not.
            QCOMPARE(dialogs.shown().size() == 1 && dialogs.shown()[0].title == "Page Not Opened", status != 0);
        }
    }

    // Every indicator with its defaults, for a lower-case symbol; the first
    // query sends the span the slider shows.
    void techGraphIndicators_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("ind");
        // One expected `ind` value per indicator, in the order of `indicators()`; its first 11
        // captions name the rows.
        const QStringList expected = {
            "216,30,0,0,0&TESelect=216&Symbol=IBM",
            "200,18,0,0,0&TESelect=200&Symbol=IBM",
            "103,1,1,0,0&TESelect=103&Symbol=IBM&Oval1=1&Oval2=1&Oval3=0",
            "204,28,13,4,0&TESelect=204&nocache=85874&PH=2&Symbol=IBM",
            "206,21,22,7,0&TESelect=206&nocache=85922&PH=2&Symbol=IBM",
            "202,21,0,0,0&TESelect=202&Symbol=IBM",
            "161,0,0,0,0&TESelect=161&Symbol=IBM",
            "160,0,0,0,d&TESelect=160&Symbol=IBM",
            "162,0,0,0,0&TESelect=162&Symbol=IBM",
            "210,16,11,0,0&TESelect=210&Symbol=IBM",
            "213,14,2,0,0&TESelect=213&Symbol=IBM",
        };
        for (int i = 0; i < expected.size(); ++i)
            QTest::addRow("%s", qPrintable(indicators()[i].caption)) << i << expected[i];
    }
    void techGraphIndicators()
    {
        QFETCH(int, index);
        QFETCH(QString, ind);
        // The stored "ibm" is sent as Symbol=IBM in every expected row.
        selection().chooseStock(QStringLiteral("ibm"));
        ShowTechGraphWindow();
        TechGraph *w = techGraphWindow();
        w->optGraph[index]->click();
        w->cmdQuery->click();
        // Timespan=1 is the span the slider shows on a fresh window.
        QCOMPARE(opened, QStringList{QStringLiteral("http://127.0.0.1/wsc/Technical.html?ind=s,") + ind
                                     + QStringLiteral("&Timespan=1")});
        QVERIFY(!techGraphWindow());
    }

    // Typed values and the slider go into the query; another indicator and
    // back brings the defaults again.
    void techGraphParameters()
    {
        selection().chooseStock(QStringLiteral("IBM"));
        ShowTechGraphWindow();
        TechGraph *w = techGraphWindow();
        // Indicator 3's first default is 28; typing 30, switching to 4 and back restores 28, as
        // the row "204,28,..." expects.
        w->optGraph[3]->click();
        w->D[0]->setText(QStringLiteral("30"));
        w->optGraph[4]->click();
        w->optGraph[3]->click();
        QCOMPARE(w->D[0]->text(), QStringLiteral("28"));
        // Indicator 5 defaults to "202,21,0,0,0"; ticking the second box turns its third field to
        // 1.
        w->optGraph[5]->click();
        w->chk[1]->click(); // Exponential
        // Five single steps from the start give a span of 130 days with the tooltip "6 Month".
        w->Slider1->triggerAction(QSlider::SliderSingleStepAdd);
        for (int i = 0; i < 4; ++i)
            w->Slider1->triggerAction(QSlider::SliderSingleStepAdd);
        // Flushes anything the slider moves queued before `SpanDays` and the tooltip are read.
        QCoreApplication::processEvents();
        QCOMPARE(w->SpanDays, 130);
        QCOMPARE(w->Slider1->toolTip(), QStringLiteral("6 Month"));
        w->cmdQuery->click();
        QCOMPARE(opened, QStringList{"http://127.0.0.1/wsc/Technical.html?ind=s,202,21,1,0,0&TESelect=202&Symbol=IBM"
                                     "&Timespan=130"});
    }
    // The screen: a fresh window asks for all industries; the example of
    // the screen's help; the last button of every group sends its index;
    // Reset leaves S&P 500 and all industries.
    void screener()
    {
        ShowScr(nullptr, 120);
        Scr *w = screenerWindow();
        // Every expected address starts with this base and ends with "&name=Select".
        const QString base = QStringLiteral("http://127.0.0.1/basicscreen.asp?noofrecs=25");
        w->cmdShow->click();
        // `takeLast` removes the newest address, so each check sees only its own click; a fresh
        // window sends industry=0 and no option keys.
        QCOMPARE(opened.takeLast(), base + "&industry=0&name=Select");
        w->options["sandp"][1]->click();
        w->lstIndestry->setCurrentRow(1);
        w->options["pe"][2]->click();
        w->cmdShow->click();
        QCOMPARE(opened.takeLast(), base + "&sandp=1&industry=1&pe=2&name=Select");
        // The last button of each group gives the group's highest index: book 5, analyst 5, sandp
        // 2, yield 5, peg 6, pe 4, hist 4, est 4.
        for (const char *key : {"book", "analyst", "sandp", "yield", "peg", "pe", "hist", "est"})
            w->options[QLatin1String(key)].last()->click();
        // List row 13 is sent as industry=204, the code `industryCodes` expects at position 13.
        w->lstIndestry->setCurrentRow(13);
        w->cmdShow->click();
        // Parameters come out in a fixed order, not in the order the buttons were clicked.
        QCOMPARE(opened.takeLast(),
                 base + "&sandp=2&industry=204&book=5&pe=4&est=4&analyst=5&peg=6&hist=4&yield=5&name=Select");
        // The chosen button is blue, the rest of its group grey.
        QCOMPARE(w->options["pe"][4]->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
        QCOMPARE(w->options["pe"][2]->palette().color(QPalette::ButtonText), QColor(128, 128, 128));
        w->cmdReset->click();
        w->cmdShow->click();
        // Reset leaves sandp at 1 and the industry at 0, and clears every other group.
        QCOMPARE(opened.takeLast(), base + "&sandp=1&industry=0&name=Select");
    }

    // Every industry has a code of its own; the list keeps the site's order.
    void industryCodes()
    {
        const QList<Industry> &list = industries();
        // The list and the set of its codes both have 207 entries, so no code repeats.
        QCOMPARE(list.size(), 207);
        QSet<int> codes;
        for (const Industry &i : list)
            codes.insert(i.code);
        QCOMPARE(codes.size(), 207);
        // Each pair is a list position and the code expected there.
        const QList<QPair<int, int>> spots = {{0, 0}, {13, 204}, {53, 123}, {76, 66}, {85, 76}, {172, 164}, {193, 184},
                                              {206, 197}};
        for (const auto &[position, code] : spots)
            QCOMPARE(list[position].code, code);
        QCOMPARE(list[206].name, QStringLiteral("WIRE & CABLE PRDS"));
    }

    // The chart query: the defaults, saving them, a stored set of options
    // restored whole, the period shown being the period sent.
    void chartQuery()
    {
        // The lower-case symbol goes out upper-cased as symb=XYZ.
        selection().chooseStock(QStringLiteral("xyz"));
        ShowBigChartWindow();
        BigChart *w = chartQueryWindow();
        QVERIFY(!w->cmdSave->isEnabled());
        const QString server = QStringLiteral("http://127.0.0.1/intchart/frames/chart.asp?symb=XYZ");
        // `ChartUrl` builds the address without sending it, so defaults can be checked before any
        // query.
        QCOMPARE(w->ChartUrl(), server + "&time=1&freq=9&compidx=nasdaq:3291&comp=&uf=0&lf=0&ma=0&maval=9&type=2"
                                         "&style=1&size=2&state=0&rand=881");
        w->txtSbl->setFocus();
        QFocusEvent focusIn(QEvent::FocusIn);
        // The explicit `FocusIn` makes sure the box's focus handling runs in the offscreen run;
        // entering the box enables Save.
        QApplication::sendEvent(w->txtSbl, &focusIn);
        QVERIFY(w->cmdSave->isEnabled());
        w->cmdSave->click();
        // Save writes every option as one comma-separated string under "ChartOpt" and disables
        // itself again.
        QCOMPARE(QuerySetting(QStringLiteral("ChartOpt")).toString(), QStringLiteral(",0,2,0,3,0,0,1,0,9,0,"));
        QVERIFY(!w->cmdSave->isEnabled());
        w->cmdCancel->click();

        // Stored before the window is shown, so the new window restores these options in place of
        // its defaults.
        SaveSetting(QStringLiteral("ChartOpt"), QStringLiteral(",0,2,1,13,26,0,1,9,20,8,"));
        ShowBigChartWindow();
        w = chartQueryWindow();
        // True while the slider shows its fixed prompt rather than the name of a period.
        const auto tipKept = [&w] { return w->Slider1->toolTip() == QLatin1String("Select Time Period"); };
        QVERIFY(tipKept());
        QCOMPARE(w->cboIndex->currentText(), QStringLiteral("Airlines"));
        QCOMPARE(w->cboLow->currentText(), QStringLiteral("% Compare"));
        QCOMPARE(w->cboUp->currentText(), QStringLiteral("Show All Events"));
        QCOMPARE(w->txtMaval->text(), QStringLiteral("20"));
        QCOMPARE(w->Slider1->value(), 8);
        QCOMPARE(w->cboFrq->currentText(), QStringLiteral("Weekly"));
        QCOMPARE(w->ChartUrl(), server + "&time=9&freq=2&compidx=xal:13882&comp=&uf=7168&lf=4194304&ma=0&maval=20"
                                         "&type=2&style=1&size=2&state=0&rand=881");
        // The user moves the slider: its period, its list, its first sampling.
        w->Slider1->triggerAction(QSlider::SliderSingleStepSub);
        QCoreApplication::processEvents();
        QCOMPARE(w->Slider1->value(), 7);
        QCOMPARE(w->cboFrq->currentText(), QStringLiteral("Daily"));
        QVERIFY(w->ChartUrl().contains("&time=19&freq=1&"));
        // Text that is not a number is replaced by "9" at once.
        w->txtMaval->setText(QStringLiteral("abc"));
        QCOMPARE(w->txtMaval->text(), QStringLiteral("9"));
        // The "Black" background is sent as style=2.
        w->cboBack->setCurrentIndex(w->cboBack->findText(QStringLiteral("Black")));
        w->txtSbl->setText(QStringLiteral("A&B"));
        QVERIFY(w->ChartUrl().contains("&comp=A%26B&"));
        QVERIFY(w->ChartUrl().contains("&style=2&"));
        // A moving average typed in is sent as no entry (ma=0) and becomes
        // none: the list keeps its entries, and the options saved with it
        // restore a list with none chosen.
        const int averages = w->cboMove->count();
        w->cboMove->setFocus();
        w->cboMove->lineEdit()->selectAll();
        QTest::keyClicks(w->cboMove->lineEdit(), QStringLiteral("21-Day"));
        QTest::keyClick(w->cboMove->lineEdit(), Qt::Key_Return);
        QCOMPARE(w->cboMove->count(), averages);
        QVERIFY(w->ChartUrl().contains("&ma=0&"));
        w->cmdSave->click();
        // Field 6 of the saved string holds -1, meaning no entry chosen.
        QCOMPARE(QuerySetting(QStringLiteral("ChartOpt")).toString().split(QLatin1Char(',')).value(6), QStringLiteral("-1"));
        w->cmdCancel->click();
        ShowBigChartWindow();
        w = chartQueryWindow();
        QCOMPARE(w->cboMove->count(), averages);
        QCOMPARE(w->cboMove->currentIndex(), -1);
        QVERIFY(w->ChartUrl().contains("&ma=0&"));
        // Reset leaves the compare box as it is: the query below still sends comp=A%26B with the
        // other options at their defaults.
        w->txtSbl->setText(QStringLiteral("A&B"));
        w->cmdReset->click();
        QVERIFY(w->cmdSave->isEnabled());
        // The name of the position under the dragged thumb shows beside it.
        QSlider *s = w->Slider1;
        // The window must be exposed for real mouse events and tooltips.
        QVERIFY(QTest::qWaitForWindowExposed(w) && tipKept());
        // Pressing at half the thumb's length grabs the thumb at value 0; the move adds the pixel
        // offset of value 2 on a 0 to 14 scale, the track being the height less the thumb.
        const int thumb = s->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, s);
        const QPoint top(s->width() / 2, thumb / 2);
        QTest::mousePress(s, Qt::LeftButton, {}, top);
        QTest::mouseMove(s, top + QPoint(0, QStyle::sliderPositionFromValue(0, 14, 2, s->height() - thumb)));
        // The tooltip appears through the event loop, so the test waits for it; value 2 is named
        // "5 Dayes".
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("5 Dayes"));
        QTest::mouseMove(s, top);
        // After release the slider is back at value 0, its fixed prompt returns and the first
        // sampling, "1-Minute", is chosen.
        QTest::mouseRelease(s, Qt::LeftButton, {}, top);
        QVERIFY(tipKept());
        QCOMPARE(w->cboFrq->currentText(), QStringLiteral("1-Minute"));
        w->cmdQuery->click();
        QCOMPARE(opened, QStringList{server + "&time=1&freq=9&compidx=nasdaq:3291&comp=A%26B&uf=0&lf=0&ma=0&maval=9"
                                              "&type=2&style=1&size=2&state=0&rand=881"});
        // A query unloads the window.
        QVERIFY(!chartQueryWindow());
    }

    // The title bar's close box unloads each query window as its Cancel
    // does: the next opening starts afresh, choices not kept.
    void closeBoxUnloadsTheWindows()
    {
        // Closes the window like its close box, expects its accessor to report nothing loaded,
        // then drops the deleted widgets before the next window is opened.
        const auto closeBox = [](QWidget *w, QWidget *(*loaded)()) {
            w->close();
            QVERIFY(!loaded());
            dropDeleted();
        };
        Reuters *news = openNews(QDate(2026, 3, 15));
        news->txtSymbol[3]->setFocus();
        QTest::keyClicks(news->txtSymbol[3], QStringLiteral("MSFT"));
        closeBox(news, [] { return static_cast<QWidget *>(newsQueryWindow()); });
        // The "MSFT" typed before closing is gone from the new window.
        QCOMPARE(openNews(QDate(2026, 3, 15))->txtSymbol[3]->text(), QString());

        ShowTechGraphWindow();
        const QString fresh = techGraphWindow()->IndicatorName;
        // The click lands on the indicator as the user's would, changing the indicator name that
        // must revert once the window is reopened.
        clickOption(techGraphWindow()->optGraph[3]);
        QVERIFY(techGraphWindow()->IndicatorName != fresh);
        closeBox(techGraphWindow(), [] { return static_cast<QWidget *>(techGraphWindow()); });
        ShowTechGraphWindow();
        QCOMPARE(techGraphWindow()->IndicatorName, fresh);

        ShowScr(nullptr, 120);
        clickOption(screenerWindow()->options[QStringLiteral("pe")][2]);
        QVERIFY(screenerWindow()->options[QStringLiteral("pe")][2]->isChecked());
        closeBox(screenerWindow(), [] { return static_cast<QWidget *>(screenerWindow()); });
        ShowScr(nullptr, 120);
        // The "pe" choice made before closing is not checked after reopening.
        QVERIFY(!screenerWindow()->options[QStringLiteral("pe")][2]->isChecked());

        // The chart query's unsaved choices do not come back either.
        ShowBigChartWindow();
        const QString saved = chartQueryWindow()->cboUp->currentText();
        chartQueryWindow()->cboUp->setCurrentIndex(chartQueryWindow()->cboUp->findText(QStringLiteral("Show All Events")));
        closeBox(chartQueryWindow(), [] { return static_cast<QWidget *>(chartQueryWindow()); });
        ShowBigChartWindow();
        // The reopened window shows the saved choice again, not the one picked before closing.
        QCOMPARE(chartQueryWindow()->cboUp->currentText(), saved);
    }
};

// The full main is needed here because the windows are real widgets.
QTEST_MAIN(TestQueryWindows)
#include "tst_querywindows.moc"
