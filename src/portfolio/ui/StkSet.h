#pragma once

#include "core/StockSet.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The stock-set editor: the 21 named sets, the stocks of the one selected,
// two price alerts per stock. It edits drafts of the sets it shows and
// never makes a set current: the stock list, and the limits typed for each
// listed row, stay in the editor, a draft per set looked at, until Apply
// or OK hands every changed draft to the set's owner in one piece (each
// row keeps the record it was listed from wherever it moves, so a set that
// lists a symbol twice keeps both records), or Cancel drops them. OK then
// makes the set shown the main window's. The lists follow their selection
// however it changes (mouse or keys). Every action is reached with Tab
// and pressed with Space or Enter; F2 renames in either list. Modal: the
// main window cannot switch sets under it.
class StkSet : public QDialog
{
    Q_OBJECT

public:
    explicit StkSet(QWidget *parent = nullptr);

    QLabel *Pic = nullptr; // the picture along the left edge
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
    // Hands every changed draft to the sets' owner. False when one was
    // refused or could not be saved (the user was told; that draft stays).
    bool UpdateINI();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Whether a draft holds a change not yet handed over.
    bool hasChanges();

    // Escape and the close box: with changes not handed over, a question
    // first (Yes: apply and close; No: drop them and close; Cancel: stay),
    // else what Cancel does.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // One listed row: the record of the set it was listed from (0 a new
    // stock), and the limits typed for it (a null text: the box was not
    // typed into).
    struct Row
    {
        QString symbol;
        RecordId from = 0;
        std::array<std::optional<QString>, 2> typed;
    };
    // What the editor holds of one set: its records as they were shown,
    // the rows listed, the row selected, and whether anything changed.
    struct Draft
    {
        IdentifiedRecords shown;
        QList<Row> rows;
        int current = -1;
        bool changed = false;
    };

    void loadSets();
    void txtAlert_Change(int Index);
    QString askSymbol(const QString &prompt, const QString &title, const QString &current);
    // True (and the user told) when another row than besides lists symbol.
    bool listsAlready(const QString &symbol, const class QListWidgetItem *besides);
    // The draft of set n: the one kept, or a new one from its records.
    Draft &draftOf(short n);
    // The rows listed now, kept in the shown set's draft.
    void keepRows();
    // The shown set's rows listed again, its selected row selected.
    void listRows();
    // The limit text of the row's record as shown ("0" for a new stock).
    static QString keptLimit(const IdentifiedRecords &shown, const Row &row, int box);
    Row rowOf(const class QListWidgetItem *item) const;
    void setRow(class QListWidgetItem *item, const Row &row);
    void changed();
    void closeAsked();
    // The draft as the set's owner takes it; false, with why, when a limit
    // typed for one of its rows holds no one number.
    static bool handOver(const Draft &draft, SetDraft *out, QString *why);
    short m_set = 0;              // the set the lists show
    QHash<short, Draft> m_drafts; // every set looked at, by number
    bool m_filling = false;       // the lists or boxes are being filled, not changed by the user
    bool m_asking = false;        // the question before a close is open
    QString m_typedAlert[2];      // each box's text as last typed, a number or one on the way
};

StkSet *setEditor(); // nullptr when not open
void ShowStkSet(QWidget *owner);
