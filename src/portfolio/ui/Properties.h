#pragma once

#include "core/StockSet.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// A small card of one stock of the set: its quote as it was when the card
// was made, an up or down picture, and its two price alerts. Any number
// may be open. OK writes the alerts to the record the card was made for,
// wherever it stands in its own set by then, whatever set is current, and
// saves that set; a record that has gone is said so and nothing is written.
class Properties : public QWidget
{
    Q_OBJECT

public:
    explicit Properties(const StockRef &stock, QWidget *parent = nullptr);

    const StockRef stock; // the record shown
    QLabel *lblName = nullptr;
    QLabel *lblTime = nullptr;
    QList<QLabel *> lblData;    // 18 values
    QList<QLineEdit *> txtTarget; // 0 low, 1 high
    QLabel *pic1 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *Command1 = nullptr; // the top strip: small or full size

    void cmdOK_Click();
    void cmdCancel_Click();
    void ToggleMiniSize();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override; // Esc is Cancel, Enter OK
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void txtTarget_Change(int Index);
    void showMove();
    QString m_shownLimit[2]; // the limits' texts as the card was filled
    QString m_typedLimit[2]; // each box's text as last typed, a number or one on the way
};

// A new card for the stock's record of the current set, placed on the
// owner and shown.
Properties *ShowProperties(QWidget *owner, const StockRef &stock);
