/*
 * Reads widget text the way it is displayed, clicks a label where its link sits, and catches
 * desktop URL opens for the http, https, mailto and file schemes. DesktopOpens registers itself
 * for each of these schemes when built and unregisters them when destroyed. Unregistering also
 * drops any handler that was set for these schemes before.
 */
#include "support/ShownText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QtTest>

namespace {

const char *const Schemes[] = {"http", "https", "mailto", "file"};

QString drawn(const QString &text, Qt::TextFormat format)
{
    // AutoText counts as markup only when Qt::mightBeRichText says so, as a label decides it.
    // Markup is turned into plain text, with tags dropped and entities read.
    const bool markup = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return markup ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

} // namespace

QString shownText(const QLabel *label)
{
    return drawn(label->text(), label->textFormat());
}

QString shownToolTip()
{
    return drawn(QToolTip::text(), Qt::AutoText);
}

void clickLabelText(QLabel *label)
{
    QPoint at = label->rect().center();
    bool met = false;
    const QMetaObject::Connection hover = QObject::connect(label, &QLabel::linkHovered, label, [&met](const QString &link) {
        // Any non-empty linkHovered during the sweep marks a link as met, and met then stays true.
        met = met || !link.isEmpty();
    });
    // Sent to the label itself: a move of the screen's pointer goes to
    // whichever window the platform finds there first.
    for (int y = 2; y < label->height() && !met; y += 4)
        for (int x = 2; x < label->width() && !met; x += 4) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x, y), label->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(label, &move);
            // The sweep stops at the first point, on a 4-pixel grid from (2,2), that hovers a
            // link. If none does, the click stays at the label's centre.
            at = met ? QPoint(x, y) : at;
        }
    // The hover connection is removed before the click, so it cannot fire after the local met is
    // gone.
    QObject::disconnect(hover);
    QTest::mouseClick(label, Qt::LeftButton, {}, at);
}

DesktopOpens::DesktopOpens()
{
    for (const char *scheme : Schemes)
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
}

DesktopOpens::~DesktopOpens()
{
    for (const char *scheme : Schemes)
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}
