// The memory benchmark's floor, a program of its own that links Qt alone
// (Widgets and Network): the windows the program has open after its measured scenario, of
// the same sizes (its main window and ten zoom windows), each showing the
// same rows of text as the price sheet, painted. Each window holds its own
// copy of the sheet's text (as each of the program's windows holds a grid
// of its own) and paints the rows that fit, in columns of the sheet's
// widths. It loads Qt Network, as the program does, and its first window
// shows captions in the two small fonts the program's main window shows
// (the 7 point rating captions and the 11 pixel label bar), as the
// start-up's floor does. The layout comes from a file the program's run
// wrote (memory.cpp):
//   window <width> <height>        one line per window, the main window first
//   widths <pixels> ...            the sheet's column widths
//   row <cell>\t<cell>...          one line per row of the sheet
// Prints "ready" once every window has painted, then waits for its input to
// end (the parent reads its memory meanwhile).
//
//   memory_floor LAYOUT_FILE
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QNetworkProxy>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Layout
{
    std::vector<QSize> windows;
    std::vector<int> widths;
    std::vector<QStringList> rows;
};

bool readLayout(const QString &path, Layout &layout)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    while (!in.atEnd()) {
        const QString line = QString::fromUtf8(in.readLine()).chopped(1);
        if (line.startsWith(QLatin1String("window "))) {
            const QStringList v = line.split(QLatin1Char(' '));
            if (v.size() == 3)
                layout.windows.emplace_back(v[1].toInt(), v[2].toInt());
        } else if (line.startsWith(QLatin1String("widths "))) {
            for (const QString &w : line.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                layout.widths.push_back(w.toInt());
        } else if (line.startsWith(QLatin1String("row "))) {
            layout.rows.push_back(line.mid(4).split(QLatin1Char('\t')));
        }
    }
    return !layout.windows.empty() && !layout.rows.empty();
}

// A window painting the sheet's rows from its own copy of their text.
class Sheet : public QWidget
{
public:
    Sheet(const Layout &layout) : m_widths(layout.widths)
    {
        for (const QStringList &row : layout.rows) {
            QStringList copy;
            for (const QString &cell : row)
                copy.append(QString(cell.constData(), cell.size())); // a copy of its own, not shared
            m_rows.append(copy);
        }
    }
    bool painted = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const int height = fontMetrics().height() + 2;
        int y = 0;
        for (const QStringList &row : m_rows) {
            if (y > this->height())
                break;
            int x = 0;
            for (int c = 0; c < row.size(); ++c) {
                const int w = c < int(m_widths.size()) ? m_widths[size_t(c)] : 64;
                p.drawText(QRect(x + 2, y, w - 4, height), Qt::AlignVCenter | Qt::AlignLeft, row[c]);
                p.drawLine(x + w - 1, y, x + w - 1, y + height);
                x += w;
            }
            p.drawLine(0, y + height - 1, x, y + height - 1);
            y += height;
        }
        painted = true;
    }

private:
    std::vector<int> m_widths;
    QList<QStringList> m_rows;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Layout layout;
    if (argc < 2 || !readLayout(QString::fromLocal8Bit(argv[1]), layout)) {
        std::fputs("memory_floor: no layout to show\n", stderr);
        return 1;
    }
    // Qt Network is loaded with the program: a reference to one of its
    // functions (never called) keeps the linker from leaving it out.
    QNetworkProxy (*volatile network)() = &QNetworkProxy::applicationProxy;
    static_cast<void>(network);
    std::vector<std::unique_ptr<Sheet>> windows;
    for (const QSize &size : layout.windows) {
        windows.push_back(std::make_unique<Sheet>(layout));
        windows.back()->resize(size);
    }
    // The main window's captions, in its two small fonts.
    QFont rating = windows.front()->font();
    rating.setPointSizeF(7);
    QFont bar = windows.front()->font();
    bar.setPixelSize(11);
    int x = 8;
    for (const char *text : {"Sell", "Underperform", "Hold", "Buy", "Strong Buy"}) {
        auto *l = new QLabel(QString::fromLatin1(text), windows.front().get());
        l->setFont(rating);
        l->move(x, 8);
        x += 100;
    }
    x = 8;
    for (const char *text : {"Start", "Groups", "Chat", "Adviser", "Summary", "Reports"}) {
        auto *l = new QLabel(QString::fromLatin1(text), windows.front().get());
        l->setFont(bar);
        l->move(x, windows.front()->height() - 24);
        x += 100;
    }
    for (const auto &w : windows)
        w->show();
    bool painted = false;
    for (int pass = 0; pass < 100 && !painted; ++pass) {
        QCoreApplication::processEvents();
        painted = true;
        for (const auto &w : windows)
            painted = painted && w->painted;
    }
    if (!painted) {
        std::fputs("memory_floor: a window never painted\n", stderr);
        return 1;
    }
    std::printf("ready windows=%d rows=%d\n", int(windows.size()), int(layout.rows.size()));
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    std::_Exit(0);
}
