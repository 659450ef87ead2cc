#pragma once

#include <QLabel>

// A label that acts as a button, for the keyboard too: it keeps its look
// (text, font, colours as the window sets them), but Tab reaches it, a
// dotted frame round its text shows while it has the focus, and Space,
// Return and Enter press it. A click does not take the focus, as a
// label's never did; what the mouse does is the window's own affair.
class LabelButton : public QLabel
{
    Q_OBJECT

public:
    explicit LabelButton(const QString &text, QWidget *parent = nullptr);

signals:
    void pressedByKey();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
