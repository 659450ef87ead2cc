#pragma once

#include "core/StockSet.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The stock-set editor: the 21 named sets, the stocks of the one selected,
// two price alerts per stock. It edits a draft of the set it shows and
// never makes that set current: the stock list, and the limits typed for
// each stock, stay in the editor until Apply or OK hands the draft to the
// set's owner in one piece (each listed stock keeps its record wherever it
// moves), or Cancel drops it. OK then makes the edited set the main
// window's. Modal: the main window cannot switch sets under it.
class StkSet : public QDialog
{
    Q_OBJECT

public:
    explicit StkSet(QWidget *parent = nullptr);

    QListWidget *lstSets = nullptr;
    QListWidget *lstStk = nullptr;
    QList<QLineEdit *> txtAlert; // 0 low, 1 high
    QList<QLabel *> lblAction;   // 0 add, 1 remove, 2 find, 3 rename
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdApply = nullptr;
    QPushButton *cmdHelp = nullptr;

    void lstSets_Click();
    void lstSets_DblClick();
    void lstStk_Click();
    void lblAction_Click(int Index);
    // Hands the draft to the set's owner. False when it was refused or
    // could not be saved (the user was told; the draft stays).
    bool UpdateINI();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Escape and the close box: what Cancel does.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void loadSets();
    void txtAlert_Change(int Index);
    QString askSymbol(const QString &prompt, const QString &title, const QString &current);
    // True (and the user told) when another row than besides lists symbol.
    bool listsAlready(const QString &symbol, const class QListWidgetItem *besides);
    // The limit text of the shown set's record of symbol ("0" for a new stock).
    QString keptLimit(const QString &symbol, int box) const;
    SetDraft draft() const;
    short m_set = 0;          // the set the lists show
    SetRecords m_shown;       // its records as they were when it was shown
    QString m_alertSymbol;    // the stock the alert boxes belong to ("" none)
    // The limits typed for each stock of the draft, as typed (low, high);
    // a box left as shown keeps the stored limit.
    QHash<QString, std::array<QString, 2>> m_typed;
    bool m_filling = false;   // the boxes are being filled, not typed into
};

StkSet *setEditor(); // nullptr when not open
void ShowStkSet(QWidget *owner);
