#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QLabel;

// What a user reads of words Qt shows: a label's text as its format draws
// it, the tool tip's as QToolTip draws it, markup read as markup.
QString shownText(const QLabel *label);
QString shownToolTip();

// The pointer moved over the label's words row by row, then a click where
// it met a link (in the middle when it met none): a user's click on a
// box's words.
void clickLabelText(QLabel *label);

// Every web, mail and file address handed to the desktop while it lives,
// by the program's opener or by a link Qt opens itself.
class DesktopOpens : public QObject
{
    Q_OBJECT

public:
    DesktopOpens();
    ~DesktopOpens() override;
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};
