#include "platform/ui/TextWidths.h"

#include "platform/ui/CellText.h"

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
      m_characters(&keptFor<QHash<char16_t, int>>(font)), m_heights(&keptFor<QHash<HeightKey, int>>(font))
{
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

const TextWidths::Measure &TextWidths::measure(QStringView text)
{
    auto it = m_known->constFind(TextKey{QString::fromRawData(reinterpret_cast<const QChar *>(text.data()), text.size())});
    if (it == m_known->constEnd()) {
        const QString kept = text.toString();
        const bool breaks = text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
        it = m_known->insert(TextKey{kept}, Measure{widestTextLine(m_metrics, cellDisplayText(kept)), breaks});
    }
    return *it;
}

int TextWidths::height(QStringView text, int room, bool wraps)
{
    const auto key = [&](const QString &t) { return HeightKey{TextKey{t}, room, wraps}; };
    auto it = m_heights->constFind(key(QString::fromRawData(reinterpret_cast<const QChar *>(text.data()), text.size())));
    if (it == m_heights->constEnd()) {
        const QString kept = text.toString();
        it = m_heights->insert(
            key(kept), m_metrics.boundingRect(QRect(0, 0, room, 1 << 20), wraps ? Qt::TextWordWrap : 0, cellDisplayText(kept))
                     .height());
    }
    return *it;
}

namespace {

// Each table emptied where it stands: the measures that use it keep it.
template <typename Table>
void forget()
{
    for (auto &entry : tablesOf<Table>())
        entry.second.clear();
}

template <typename Table>
qsizetype counted()
{
    qsizetype n = 0;
    for (const auto &entry : tablesOf<Table>())
        n += entry.second.size();
    return n;
}

} // namespace

void TextWidths::forgetAll()
{
    forgetTexts();
    forget<QHash<char16_t, int>>();
}

void TextWidths::forgetTexts()
{
    forget<QHash<TextKey, Measure>>();
    forget<QHash<HeightKey, int>>();
}

qsizetype TextWidths::keptTexts()
{
    return counted<QHash<TextKey, Measure>>() + counted<QHash<HeightKey, int>>();
}
