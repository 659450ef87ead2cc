#pragma once

#include <QLabel>

// A one-line label (a status line) that keeps the room its layout gives
// it: a text wider than that is drawn cut, with an ellipsis, and shows
// whole as the label's tool tip. Its text() is always the whole text, and
// a long text never makes the label, or the window around it, wider.
class ElidingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidingLabel(QWidget *parent = nullptr);

    // True while the text is wider than the room it has.
    bool isCut() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;
};
