#pragma once

#include "mainwindow/ui/MainWindowLook.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QPoint;

// The menus the label menu bar opens: Start (with its Update, Email,
// Setting and Help submenus, About and Shut Down), the set menu with one
// item per stock set, Reports, and the "Consultation" menu's marks. The
// items that are commands of their own carry the command's action.
class MenuBar : public QObject
{
public:
    explicit MenuBar(frmMain &window);

    void createStartMenu();
    void createConsultationMenu();
    void createReportsMenu();
    void createSetMenu();
    // Each menu popped up at a point of the screen.
    void popupStart(const QPoint &at);
    void popupSets(const QPoint &at);
    void popupReports(const QPoint &at);

    void mnuStart_Click(int Index);
    void mnuUpdate_Click(int Index);
    void mnuSetting_Click(int Index);
    void mnuHelp_Click(int Index);
    void mnuEmail_Click(int Index);
    void SendErrorLog();
    void mnuReports_Click();
    void mnuReport_Click(int Index);
    // The "Consultation" menu's check mark on the list shown last.
    void checkConsultationItem();
    void mnuSet_Click(short index);
    // The sets' names on the set menu's items.
    void LoadSets();
    // The set menu's mark on the set shown, and that set stored as the one
    // the next start shows.
    void showSetChoice();
    void showSetMark();

private:
    frmMain &m_w;
    Unseen<QMenu *> mnuStart;
    Unseen<QList<QAction *>> mnuStartItems; // the Start menu's items by index (nullptr: no item)
    Unseen<QMenu *> mnuEmail;
    Unseen<QMenu *> mnuSetting;
    Unseen<QMenu *> mnuHelp;
    Unseen<QMenu *> mnuUpdateMenu;          // the Update submenu of the Start menu
    Unseen<QList<QAction *>> mnuUpdate;     // indexes 0, 1, 3 (separator) and 4
    Unseen<QMenu *> mnuConsMenu;            // check marks of the market list shown
    Unseen<QList<QAction *>> mnuCons;
    Unseen<QMenu *> mnuReports;             // the sheet's HTML report and the set's exports
    Unseen<QList<QAction *>> mnuReport;
    Unseen<QMenu *> mnuSets;                // one item per stock set
    Unseen<QList<QAction *>> mnuSet;
};
