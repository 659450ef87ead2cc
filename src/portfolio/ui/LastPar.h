#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

// The chooser of the purchase a sale sells from: every purchase of the
// symbol with its own shares and price, those its sales have closed greyed
// out; OK opens the sale for the one chosen (of the shares it still holds),
// and waits (with Enter) until a row is chosen.
class LastPar : public QDialog
{
    Q_OBJECT

public:
    // chosenRef, when not -1, is the purchase shown chosen at opening.
    LastPar(const QString &symbol, int tickerTopTwips, qint16 chosenRef = -1, QWidget *parent = nullptr);

    QTableWidget *FG = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();

private:
    QString m_symbol;
    int m_tickerTop = 0;
};

LastPar *lotChooser(); // nullptr when not open
void ShowLotChooser(QWidget *owner, int tickerTopTwips, const QString &symbol, qint16 chosenRef = -1);
