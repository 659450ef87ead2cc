#include "platform/FontWarmup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QObject>
#include <QPointer>

#include <future>

#ifdef BW_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {
// Shared: each waiting thread waits through its own copy.
std::shared_future<void> g_warmup;

// Waits for the first paint of the object it watches, then, from an event
// posted behind whatever is waiting, loads the fonts and goes.
class FontsAfterPaint : public QObject
{
public:
    FontsAfterPaint(QObject *painted, std::function<QList<QFont>()> fonts)
        : QObject(painted), m_painted(painted), m_fonts(std::move(fonts))
    {
        painted->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_painted && event->type() == QEvent::Paint) {
            m_painted->removeEventFilter(this);
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
        }
        return false;
    }

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return;
        // A text in each loads its font engine and the shapes of the
        // figures and signs a sheet shows most.
        for (const QFont &font : m_fonts())
            QFontMetrics(font).horizontalAdvance(QStringLiteral("0123456789.,-+%$() Aa"));
        deleteLater();
    }

private:
    QObject *m_painted;
    std::function<QList<QFont>()> m_fonts;
};
} // namespace

void startFontWarmup()
{
#ifdef BW_HAVE_FONTCONFIG
    // Qt's own first call finds the configuration made here and reads
    // nothing again. Two first calls at once are safe too: each reads it and
    // one copy is dropped, only the time is lost.
    if (!g_warmup.valid())
        g_warmup = std::async(std::launch::async, [] { FcInit(); }).share();
#endif
}

void finishFontWarmup()
{
    const std::shared_future<void> warmup = g_warmup;
    if (warmup.valid())
        warmup.wait();
}

void warmFontsAfterFirstPaint(QObject *painted, std::function<QList<QFont>()> fonts)
{
    new FontsAfterPaint(painted, std::move(fonts));
}
