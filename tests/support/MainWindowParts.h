#pragma once
// The main window's controls as a user finds them: a widget by its name,
// a control array by its name and index, a menu by its title, a menu's
// items in the order they show (separators included). The menus and the
// tray's icon are made on the first use of any of them, as a key or a
// click makes them.
#include "mainwindow/ui/frmMain.h"
#include "platform/FlexGrid.h"
#include "platform/ui/FlexGridView.h"
#include "platform/ui/NewsTicker.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TreeView.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

class MainWindowParts
{
public:
    explicit MainWindowParts(frmMain *window) : w(window) {}

    // The parts as they stand: a menu or the tray's icon not made yet is nullptr.
    MainWindowParts asItStands() const
    {
        MainWindowParts p(w);
        p.m_make = false;
        return p;
    }

    // The toolbar.
    QList<PictureBox *> Picture1() const { return array<PictureBox>("Picture1"); }
    QList<ClickLabel *> lblDesc() const { return array<ClickLabel>("lblDesc"); }
    QFrame *frmButtom() const { return named<QFrame>("frmButtom"); }
    // The bottom strip.
    PictureBox *StatusBar1() const { return named<PictureBox>("StatusBar1"); }
    QFrame *Rect() const { return named<QFrame>("Rect"); }
    QList<ClickLabel *> Panel1() const { return array<ClickLabel>("Panel1"); }
    // The working area, its panes and dividers.
    PictureBox *PicCont() const { return named<PictureBox>("PicCont"); }
    PictureBox *picSplit2() const { return named<PictureBox>("picSplit2"); }
    PictureBox *Splitter() const { return named<PictureBox>("Splitter"); }
    TreeView *TreeView1() const { return named<TreeView>("TreeView1"); }
    FlexGridView *FG() const { return named<FlexGridView>("FG"); }
    FlexGrid *FGModel() const { return FG()->grid(); }
    PictureBox *picSplit() const { return named<PictureBox>("picSplit"); }
    PictureBox *ImgUp() const { return named<PictureBox>("ImgUp"); }
    PictureBox *ImgDn() const { return named<PictureBox>("ImgDn"); }
    QList<QLabel *> lblDsc() const { return array<QLabel>("lblDsc"); }
    QList<ClickLabel *> lblSbl() const { return array<ClickLabel>("lblSbl"); }
    QList<PictureBox *> img() const { return array<PictureBox>("img"); }
    QFrame *Shape1() const { return named<QFrame>("Shape1"); }
    QTimer *TmrNav() const { return named<QTimer>("TmrNav"); }
    NewsTicker *NewsTicker1() const { return named<NewsTicker>("NewsTicker1"); }
    QTimer *Timer1() const { return named<QTimer>("Timer1"); }
    // The menus and their items.
    QMenu *mnuTickers() const { return menu("Ticker"); }
    QList<QAction *> mnuTicker() const { return mnuTickers()->actions(); }
    QMenu *mnuTrees() const { return menu("Tree"); }
    QList<QAction *> mnuTree() const { return mnuTrees()->actions(); }
    QMenu *mnuEdits() const { return menu("Edit"); }
    QList<QAction *> mnuEdit() const { return mnuEdits()->actions(); }
    QMenu *mnuStart() const { return menu("Start"); }
    // The Start menu's items by their index (there is no item 3).
    QList<QAction *> mnuStartItems() const
    {
        QList<QAction *> items = mnuStart()->actions();
        items.insert(3, nullptr);
        return items;
    }
    QMenu *mnuEmail() const { return menu("&Email"); }
    QMenu *mnuSetting() const { return menu("&Setting"); }
    QMenu *mnuHelp() const { return menu("&Help"); }
    QMenu *mnuConsMenu() const { return menu("Consultation"); }
    QList<QAction *> mnuCons() const { return mnuConsMenu()->actions(); }
    QMenu *mnuReports() const { return menu("Reports"); }
    QList<QAction *> mnuReport() const { return mnuReports()->actions(); }
    QMenu *mnuSets() const { return menu("Sets"); }
    QList<QAction *> mnuSet() const { return mnuSets()->actions(); }
    QMenu *mnuTrays() const { return menu("Tray"); }
    QList<QAction *> mnuTray() const { return mnuTrays()->actions(); }
    QSystemTrayIcon *TrayIcon1() const
    {
        if (m_make)
            w->makeUnseenParts();
        return w->findChild<QSystemTrayIcon *>(QString(), Qt::FindDirectChildrenOnly);
    }

private:
    template <class T>
    T *named(const char *name) const
    {
        T *found = w->findChild<T *>(QLatin1String(name));
        Q_ASSERT_X(found, "MainWindowParts", name);
        return found;
    }
    template <class T>
    QList<T *> array(const char *name) const
    {
        QList<T *> items;
        for (int i = 0;; ++i) {
            T *item = w->findChild<T *>(QLatin1String(name) + QString::number(i));
            if (!item)
                return items;
            items << item;
        }
    }
    QMenu *menu(const char *title) const
    {
        if (m_make)
            w->makeUnseenParts();
        for (QMenu *m : w->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
            if (m->title() == QLatin1String(title))
                return m;
        Q_ASSERT_X(!m_make, "MainWindowParts", title);
        return nullptr;
    }

    frmMain *w;
    bool m_make = true;
};

inline MainWindowParts parts(frmMain *window)
{
    return MainWindowParts(window);
}
