#include "platform/ui/TextWidths.h"

#include "platform/ui/CellText.h"
#include "text/Latin1Letters.h"

#include <QVarLengthArray>

#include <algorithm>
#include <map>
#include <type_traits>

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

namespace {

// The text as UTF-16 to look it up with: where it stands, or widened into
// room (a copy of its own only where it is neither Latin-1 nor UTF-16).
QString lookedUp(QAnyStringView text, QVarLengthArray<char16_t, 256> &room)
{
    return text.visit([&room](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QStringView>) {
            return QString::fromRawData(reinterpret_cast<const QChar *>(view.utf16()), view.size());
        } else if constexpr (std::is_same_v<View, QLatin1StringView>) {
            room.resize(view.size());
            widenLatin1(view.data(), view.size(), room.data());
            return QString::fromRawData(reinterpret_cast<const QChar *>(room.constData()), room.size());
        } else {
            return view.toString();
        }
    });
}

} // namespace

const TextWidths::Measure &TextWidths::measure(QAnyStringView text)
{
    QVarLengthArray<char16_t, 256> room;
    const QString key = lookedUp(text, room);
    auto it = m_known->constFind(TextKey{key});
    if (it == m_known->constEnd()) {
        const QString kept(key.constData(), key.size());
        const bool breaks = kept.contains(QLatin1Char('\r')) || kept.contains(QLatin1Char('\n'));
        it = m_known->insert(TextKey{kept}, Measure{widestTextLine(m_metrics, cellDisplayText(kept)), breaks});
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

LetterAdvances::Found TextWidths::sum(QAnyStringView text, LetterAdvances::Sum &sum)
{
    if (!g_tellFromLetters)
        return LetterAdvances::Found::Unfit;
    return text.visit([&](auto view) {
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>)
            return LetterAdvances::Found::Unfit;
        else
            return m_letters->sum(view, sum);
    });
}

TextWidths::Bounds TextWidths::bounds(QAnyStringView text)
{
    LetterAdvances::Sum sum;
    const LetterAdvances::Found found = this->sum(text, sum);
    if (found == LetterAdvances::Found::Sum)
        return Bounds{pixels(sum.width - sum.doubt), pixels(sum.width + sum.doubt), false, false};
    const Measure &m = measure(text);
    if (found == LetterAdvances::Found::Unknown) {
        // Measured, and its pairs kept: those the font kerns alone must
        // give what the layout gave.
        m_letters->learn(text.toString());
        if (this->sum(text, sum) == LetterAdvances::Found::Sum && sum.doubt == 0 && pixels(sum.width) != m.width)
            m_letters->distrust();
    }
    return Bounds{m.width, m.width, m.breaks, true};
}

bool TextWidths::confirm(QAnyStringView text, int width)
{
    if (measure(text).width == width)
        return true;
    m_letters->distrust();
    return false;
}

int TextWidths::height(QAnyStringView text, int room, bool wraps)
{
    const auto key = [&](const QString &t) { return HeightKey{TextKey{t}, room, wraps}; };
    QVarLengthArray<char16_t, 256> letters;
    const QString looked = lookedUp(text, letters);
    auto it = m_heights->constFind(key(looked));
    if (it == m_heights->constEnd()) {
        const QString kept(looked.constData(), looked.size());
        it = m_heights->insert(
            key(kept), m_metrics.boundingRect(QRect(0, 0, room, 1 << 20), wraps ? Qt::TextWordWrap : 0, cellDisplayText(kept))
                     .height());
    }
    return *it;
}

void TextWidths::tellFromLetters(bool on)
{
    g_tellFromLetters = on;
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
    forget<LetterAdvances>();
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
