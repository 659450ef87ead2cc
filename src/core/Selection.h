#pragma once

#include "core/StockSet.h"

#include <QObject>
#include <QString>

// The stock and the sheet the user has chosen. Read everywhere through
// CurSymbol and CurType; changed only here, and every change said, so the
// views (the tree's highlight, the symbol column, the ticker, the sheet on
// screen) follow it. The chosen stock is a record of the current set, held
// by its id: it stays chosen wherever its record moves (the selection
// listens to the set's owner), and when its record is removed no stock is
// chosen. An action that works on the chosen stock
// takes its symbol (and record) as a value when it starts and keeps it.
class Selection : public QObject
{
    Q_OBJECT

public:
    static Selection &instance();

    // The stock of record `record` of the current set becomes the chosen
    // one; without a record of that symbol (0), the symbol's first record,
    // or the symbol alone when the set holds none. showSheet false: the
    // caller shows a sheet of its own, so the sheet on screen need not
    // follow. False when that stock was chosen already (nothing said).
    bool chooseStock(const QString &symbol, RecordId record = 0, bool showSheet = true);
    // The chosen record's id (0 when no record is chosen).
    RecordId recordId() const { return m_id; }
    // Where the chosen record stands in the current set (-1 none).
    short record() const;
    // The chosen stock as a reference into the current set (id 0 when the
    // set holds no record of it).
    StockRef chosen() const;
    // The sheet now shown in the grid.
    void showSheet(const QString &type);

signals:
    // Another stock (or another record of it) was chosen.
    void stockChosen(bool showSheet);
    // Another sheet is shown.
    void sheetShown();

private:
    Selection();
    // The current set's stocks were added, moved or removed, or another set
    // made current (StockSet::stocksMoved): a chosen record that has gone
    // leaves no stock chosen; in another set the symbol's first record
    // there is chosen (the symbol alone when it holds none).
    void followRecords();

    RecordId m_id = 0;
    short m_set = -1;
};

inline Selection &selection()
{
    return Selection::instance();
}

// Symbol of the chosen stock ("" when none is chosen).
extern const QString &CurSymbol;
// Key of the sheet now shown in the grid ("Current", "Port", "PortLog", "IT", ...).
extern const QString &CurType;
