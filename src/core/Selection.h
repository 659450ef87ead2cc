#pragma once

#include <QObject>
#include <QString>

// The stock and the sheet the user has chosen. Read everywhere through
// CurSymbol and CurType; changed only here, and every change said, so the
// views (the symbol column, the tree, the sheet on screen) follow it. An
// action that works on the chosen stock takes its symbol (and record) as
// a value when it starts and keeps it.
class Selection : public QObject
{
    Q_OBJECT

public:
    static Selection &instance();

    // The stock of record `record` of the current set becomes the chosen
    // one; without a record (-1), the first record of symbol, or the symbol
    // alone when the set holds none. showSheet false: the caller shows a
    // sheet of its own, so the sheet on screen need not follow. False when
    // that stock was chosen already (nothing said).
    bool chooseStock(const QString &symbol, short record = -1, bool showSheet = true);
    // The record of the current set that holds the chosen stock: the one
    // chosen while it still holds it, else the symbol's first (-1 when the
    // set holds none).
    short record() const;
    // The sheet now shown in the grid.
    void showSheet(const QString &type);

signals:
    // Another stock (or another record of it) was chosen.
    void stockChosen(bool showSheet);
    // Another sheet is shown.
    void sheetShown();

private:
    Selection() = default;
    short m_record = -1;
};

inline Selection &selection()
{
    return Selection::instance();
}

// Symbol of the chosen stock ("" when none is chosen).
extern const QString &CurSymbol;
// Key of the sheet now shown in the grid ("Current", "Port", "PortLog", "IT", ...).
extern const QString &CurType;
