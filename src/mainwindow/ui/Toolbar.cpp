#include "mainwindow/ui/Toolbar.h"

#include "mainwindow/ui/frmMain.h"

#include "platform/Twips.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ResourcePictures.h"
#include "portfolio/ui/StkSet.h"
#include "retrieval/ui/Options.h"
#include "services/ui/News.h"
#include "webqueries/ui/Scr.h"

#include <QApplication>
#include <QFrame>
#include <QMenu>

namespace {
const char *const ToolbarCaptions[] = {"Update", "Ticker", "Zedero", "Zoom", "Stocks", "Screen", "Setting"};
const char *const ToolbarTips[] = {"Connect to the Internet and update data (Alt U or F4)",
                                   "Ticker (Alt T)",
                                   "Read Latest Zedero (Alt O)",
                                   "Zoom Data Sheet (Alt Z)",
                                   "Manage Stocks (Alt S)",
                                   "Show Screen (Alt C)",
                                   "Stocks and Program Options (Alt N)"};
} // namespace

Toolbar::Toolbar(frmMain &window) : m_w(window)
{
    // Toolbar to the right of the working area.
    frmButtom = new QFrame(&m_w);
    frmButtom->setObjectName(QStringLiteral("frmButtom"));
    frmButtom->setMouseTracking(true);
    frmButtom->setAutoFillBackground(true);
    QPalette bp = frmButtom->palette();
    bp.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    frmButtom->setPalette(bp);
    placeInTwips(&m_w, frmButtom, 8040, 600, 1335, 5415);
    for (int i = 0; i < 7; ++i) {
        auto *button = new PictureBox(frmButtom);
        button->setObjectName(QStringLiteral("Picture1%1").arg(i));
        button->setPicture(LoadResPicture(QStringLiteral("B1")));
        button->setToolTip(QString::fromLatin1(ToolbarTips[i]));
        // Tab reaches the buttons too (the stock-set editor has no key of
        // its own): Space or Enter presses the one that has the focus.
        button->setFocusPolicy(Qt::TabFocus);
        placeInTwips(&m_w, button, 292, 90 + 760 * i, 750, 375);
        Picture1 << button;
        connect(button, &PictureBox::Click, this, [this, i] { Picture1_Click(i); });
        connect(button, &PictureBox::MouseDown, this, [this, i] { Picture1_MouseDown(i); });
        connect(button, &PictureBox::MouseUp, this, [this, i] { Picture1_MouseUp(i); });
        connect(button, &PictureBox::MouseMove, this, [this, i] { Picture1_MouseMove(i); });
        auto *caption = new ClickLabel(frmButtom);
        caption->setObjectName(QStringLiteral("lblDesc%1").arg(i));
        caption->setText(QString::fromLatin1(ToolbarCaptions[i]));
        caption->setAlignment(Qt::AlignCenter);
        setColors(caption, QColor(0x80, 0x80, 0x80));
        placeInTwips(&m_w, caption, 0, 90 + 760 * i + 390, 1335, 240);
        lblDesc << caption;
        connect(caption, &ClickLabel::Click, this, [this, i] { Picture1_Click(i); });
    }
}

void Toolbar::Picture1_Click(int index)
{
    emit m_w.toolbarRun(index);
    switch (index) {
    case 0:
        if (m_w.runActive())
            m_w.StopUpdate();
        else
            m_w.UpdateAll();
        break;
    case 1:
        m_w.ticker().mnuTickers->popup(Picture1[1]->mapToGlobal(QPoint(0, Picture1[1]->height())));
        break;
    case 2:
        ShowNews(&m_w);
        break;
    case 3:
        m_w.grid().Zoom_FG();
        break;
    case 4:
        if (!m_w.runActive())
            ShowStkSet(&m_w);
        break;
    case 5:
        ShowScr(&m_w, m_w.ticker().top());
        break;
    case 6:
        ShowOptions(&m_w, m_w.ticker().top());
        break;
    default:
        break;
    }
}

void Toolbar::Picture1_MouseDown(int Index)
{
    Picture1[Index]->setPicture(LoadResPicture(QStringLiteral("B2")));
}

void Toolbar::Picture1_MouseUp(int Index)
{
    Picture1[Index]->setPicture(LoadResPicture(QStringLiteral("B1")));
}

void Toolbar::Picture1_MouseMove(int Index)
{
    if (Index == 0 && lblDesc[0]->text() == QLatin1String("Stop"))
        return;
    if (!ToolbarHot) {
        Picture1[Index]->setPicture(LoadResPicture(QStringLiteral("B3")));
        ToolbarHot = true;
    }
}

void Toolbar::restFaces()
{
    if (!ToolbarHot)
        return;
    const int first = lblDesc[0]->text() == QLatin1String("Stop") ? 1 : 0;
    for (int i = first; i <= 6; ++i)
        Picture1[i]->setPicture(LoadResPicture(QStringLiteral("B1")));
    ToolbarHot = false;
}

QString Toolbar::updateCaption() const
{
    return lblDesc[0]->text();
}

void Toolbar::placeButtons()
{
    for (int i = 0; i < Picture1.size(); ++i) {
        PictureBox *button = Picture1[i];
        const QSize face = button->picture().isNull() ? button->size() : button->picture().size();
        button->setGeometry((frmButtom->width() - face.width()) / 2, button->y(), face.width(), face.height());
        lblDesc[i]->setGeometry(0, button->y() + button->height() + 1, frmButtom->width(),
                                lblDesc[i]->fontMetrics().height());
    }
}
