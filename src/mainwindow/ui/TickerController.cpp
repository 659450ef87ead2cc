// The main window's headline ticker: what it shows, its menu and its
// clicks.
#include "mainwindow/ui/TickerController.h"

#include "mainwindow/ui/frmMain.h"

#include "core/DataDir.h"
#include "core/SharedState.h"
#include "core/Stocks.h"
#include "mainwindow/SpokenSummaries.h"
#include "mainwindow/TickerText.h"
#include "platform/Dialogs.h"
#include "platform/ScreenPointer.h"
#include "platform/Sleep.h"
#include "platform/Speech.h"
#include "platform/Twips.h"
#include "platform/UrlOpener.h"
#include "platform/ui/NewsTicker.h"
#include "retrieval/ui/Options.h"
#include "services/ui/frmSpeech.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

namespace {
constexpr int TickerItems = 13;
}

TickerController::TickerController(frmMain &window) : m_w(window), mnuTickers(&window), mnuTicker(&window)
{
    // Headline ticker strip along the top.
    NewsTicker1 = new NewsTicker(&m_w);
    NewsTicker1->setObjectName(QStringLiteral("NewsTicker1"));
    placeInTwips(&m_w, NewsTicker1, 120, 120, 9255, 360);
    connect(NewsTicker1, &NewsTicker::ItemClick, this, [this](int item) { NewsTicker1_ItemClick(item); });
}

int TickerController::top() const
{
    return qRound(Twips::fromPixelsY(NewsTicker1->y(), &m_w));
}

void TickerController::createMenu()
{
    const char *const captions[TickerItems] = {"Selected Stock Headlines", "Selected Stock Prices", "-", "All Stocks Headlines",
                                    "All Stocks Price", "-", "Market Headlines", "-",
                                    "Put on air selected  stock headlines", "Put on air selected stock Prices", "-",
                                    "Put on air all news headlines", "Put on air all stocks Prices"};
    mnuTickers = new QMenu(QStringLiteral("Ticker"), &m_w);
    mnuTickers->setObjectName(QStringLiteral("mnuTickers"));
    for (int i = 0; i < TickerItems; ++i) {
        const QString caption = QString::fromLatin1(captions[i]);
        QAction *a = caption == QLatin1String("-") ? mnuTickers->addSeparator() : mnuTickers->addAction(caption);
        a->setCheckable(i <= 7 && caption != QLatin1String("-"));
        connect(a, &QAction::triggered, this, [this, i] { mnuTicker_Click(i); });
        mnuTicker << a;
    }
    mnuTicker[0]->setChecked(true);
}

void TickerController::popupMenu(const QPoint &at)
{
    mnuTickers->popup(at);
}

void TickerController::mnuTicker_Click(int Index)
{
    if (Index < 0 || Index >= TickerItems)
        return;
    // The menu not made yet (its making checks the first item) is the
    // chosen stock's ticker shown by the start.
    const QList<QAction *> &items = mnuTicker.made();
    if (Index <= 7)
        for (int i = 0; i <= 7 && i < items.size(); ++i)
            items[i]->setChecked(i == Index);
    switch (Index) {
    case 0:
    case 1: {
        // The chosen stock's own record (of two of one symbol, the one
        // chosen); nothing with no stock chosen.
        if (CurSymbol.isEmpty()) {
            emptyChosenStock();
            break;
        }
        // A stock the set does not hold has no record: its headlines go
        // under its symbol, and there is no quote of it to show.
        short record = selection().record();
        if (record < 0)
            record = StockIndex(CurSymbol);
        if (Index == 0)
            Ticker_Sel_Headlines(record);
        else if (record >= 0)
            Ticker_Quote(record);
        else
            emptyChosenStock();
        break;
    }
    case 3:
    case 6:
        MsgBox(QStringLiteral("This option will be available in the next coming version, stay tune!"), Msg::Information,
               QStringLiteral(" Coming Soon.."));
        mnuTicker[Index]->setChecked(false);
        mnuTicker[0]->setChecked(true);
        break;
    case 4: Ticker_Quotes(); break;
    case 8: Speak(0); break;
    case 9: Speak(1); break;
    case 11: Speak(2); break;
    case 12: Speak(3); break;
    default: break;
    }
}

void TickerController::showChosenStock()
{
    // Before the menu is made its first item is the one checked.
    const QList<QAction *> &items = mnuTicker.made();
    mnuTicker_Click(items.size() > 1 && items[1]->isChecked() ? 1 : 0);
}

void TickerController::emptyChosenStock()
{
    TickerLinks.clear();
    NewsTicker1->setText(QString());
}

void TickerController::Ticker_Sel_Headlines(short index)
{
    const QString recordName = index >= 0 && index < SetSize ? Sets[size_t(index)].Name : QString();
    const QString name = recordName.size() < 2 ? CurSymbol : recordName;
    NewsTicker1->setText(tickerHeadlines(name, ReadHeadlines(CurSymbol), &TickerLinks));
}

void TickerController::Ticker_Quote(short index)
{
    TickerLinks.clear();
    if (index >= 0 && index < SetSize)
        NewsTicker1->setText(tickerQuote(Sets[size_t(index)]));
}

void TickerController::Ticker_Quotes()
{
    TickerLinks.clear();
    NewsTicker1->setText(tickerQuotes());
}

void TickerController::Ticker_Market_News() {}

void TickerController::NewsTicker1_ItemClick(int Index)
{
    HourglassPointer hourglass;
    const QString address = TickerLinks.value(Index - 1);
    if (Index < 1 || Index > TickerLinks.size()) {
        m_w.setPanelText(6, QStringLiteral("Click on news subjects to review the full story."));
        return;
    }
    // A headline's address comes from a downloaded page: only a web page
    // opens, never a mail, file or script address the page chose.
    if (address.isEmpty() || !isWebUrl(QUrl(address, QUrl::TolerantMode))) {
        m_w.setPanelText(6, QStringLiteral("Wrong web address, Try updating ugain and click for full story.."));
        return;
    }
    openWebAddress(QUrl(address, QUrl::TolerantMode));
    DoEvents();
}

void TickerController::Speak(short Mode)
{
    const QString text = SpokenSummary(Mode);
    frmSpeech *speech = LoadSpeech(&m_w);
    speech->lblWait->show();
    const int top = Twips::toPixelsY(Twips::fromPixelsY(NewsTicker1->y(), &m_w) + 700, &m_w);
    speech->move(m_w.mapToGlobal(QPoint(m_w.width() / 2 - speech->width() / 2, top)));
    speech->show();
    DoEvents();
    // The voice chosen in the settings window (loaded hidden when needed,
    // its list filled so that the stored voice is the one chosen).
    Options &options = LoadOptions();
    options.fillVoices();
    speechEngine().setVoiceMode(options.cobVoice->currentIndex() + 1);
    DoEvents();
    speech->speak(text);
    DoEvents();
    speech->lblWait->hide();
}
