#include "platform/ui/TextWidths.h"

#include "platform/ui/CellText.h"

#include <algorithm>
#include <map>

namespace {

// Sheets repeat their texts from fill to fill; a table that grows past this
// starts again, so that a long session does not keep every text it showed.
constexpr qsizetype MostKept = 200000;

// The kept measures of one kind (a table type), by font kind: a map, whose
// tables stay where they are while others are added.
template <typename Table>
std::map<QString, Table> &tablesOf()
{
    static std::map<QString, Table> tables;
    return tables;
}

// The kept measures of one kind at a font of this kind.
template <typename Table>
Table &keptFor(const QFont &font)
{
    Table &table = tablesOf<Table>()[font.key()];
    if (table.size() > MostKept)
        table.clear();
    return table;
}

} // namespace

TextWidths::TextWidths(const QFont &font)
    : m_metrics(font), m_known(&keptFor<QHash<TextKey, Measure>>(font)),
      m_characters(&keptFor<QHash<char16_t, int>>(font)), m_letters(&keptFor<LetterAdvances>(font)),
      m_heights(&keptFor<QHash<HeightKey, int>>(font))
{
    m_letters->prepare(font);
}

int TextWidths::fromCharacters(QStringView text)
{
    int width = 0;
    for (const QChar c : text) {
        auto it = m_characters->constFind(c.unicode());
        if (it == m_characters->constEnd())
            it = m_characters->insert(c.unicode(), m_metrics.horizontalAdvance(c));
        width += *it;
    }
    return width;
}

const TextWidths::Measure &TextWidths::measure(const QString &text)
{
    const TextKey key{text};
    auto it = m_known->constFind(key);
    if (it == m_known->constEnd()) {
        const bool breaks = text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
        it = m_known->insert(key, Measure{widestTextLine(m_metrics, cellDisplayText(text)), breaks});
    }
    return *it;
}

namespace {

bool g_tellFromLetters = true;

// Whole pixels from 64ths, rounded as a layout's width is.
int pixels(qint64 sixtyFourths)
{
    return int((std::max<qint64>(sixtyFourths, 0) + 32) >> 6);
}

} // namespace

TextWidths::Bounds TextWidths::bounds(QStringView text, const QString *whole)
{
    LetterAdvances::Sum sum;
    const LetterAdvances::Found found = g_tellFromLetters ? m_letters->sum(text, sum) : LetterAdvances::Found::Unfit;
    if (found == LetterAdvances::Found::Sum)
        return Bounds{pixels(sum.width - sum.doubt), pixels(sum.width + sum.doubt), false, false};
    const Measure &m = whole ? measure(*whole) : measure(text.toString());
    if (found == LetterAdvances::Found::Unknown) {
        // Measured, and its pairs kept: those the font kerns alone must
        // give what the layout gave.
        m_letters->learn(text);
        if (m_letters->sum(text, sum) == LetterAdvances::Found::Sum && sum.doubt == 0 && pixels(sum.width) != m.width)
            m_letters->distrust();
    }
    return Bounds{m.width, m.width, m.breaks, true};
}

bool TextWidths::confirm(QStringView text, int width)
{
    if (measure(text.toString()).width == width)
        return true;
    m_letters->distrust();
    return false;
}

int TextWidths::height(const QString &text, int room, bool wraps)
{
    const HeightKey key{TextKey{text}, room, wraps};
    auto it = m_heights->constFind(key);
    if (it == m_heights->constEnd())
        it = m_heights->insert(
            key, m_metrics.boundingRect(QRect(0, 0, room, 1 << 20), wraps ? Qt::TextWordWrap : 0, cellDisplayText(text))
                     .height());
    return *it;
}

void TextWidths::tellFromLetters(bool on)
{
    g_tellFromLetters = on;
}

void TextWidths::forgetAll()
{
    // Each table emptied where it stands: the measures that use it keep it.
    const auto forget = [](auto &tables) {
        for (auto &entry : tables)
            entry.second.clear();
    };
    forget(tablesOf<QHash<TextKey, Measure>>());
    forget(tablesOf<QHash<char16_t, int>>());
    forget(tablesOf<LetterAdvances>());
    forget(tablesOf<QHash<HeightKey, int>>());
}
