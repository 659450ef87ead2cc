#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <array>
#include <utility>

// A list of replace-all steps (letter case significant) applied in order,
// each to what the steps before it left, as a chain of QString::replace
// calls would: left to right, occurrences not overlapping, a step's own
// output not searched again. Steps with an empty text to find are left out.
//
// Where that gives the same text, neighbouring steps are done in one pass:
// a run of steps joins one pass while no two of its search texts can
// overlap at different starts, no later step's search text can meet an
// earlier step's replacement, and no step but the run's last deletes (a
// deletion joins the texts on either side). Anything else starts a new
// pass, so a chain whose later step reads an earlier step's output (such
// as "TH" -> "td" before a search for "WIDtd") keeps its order.
class ReplaceChain
{
public:
    explicit ReplaceChain(const QList<std::pair<QString, QString>> &steps);

    QString apply(QString text) const;
    // The chain applied to text, appended to out.
    void appendTo(QString &out, QStringView text) const;
    // Whether every step keeps the length of what it finds; then the chain
    // can be applied to a part of a text where it stands.
    bool keepsLength() const;
    void applyInPlace(QChar *text, qsizetype length) const;
    // Whether no step writes more than it finds; then the chain can be
    // written over the text it reads.
    bool shrinks() const;
    // For such a chain: the chain applied to in[0, length), written from
    // out on (out <= in; the letters there may be overwritten, those from
    // in + length on are not). Gives the length written.
    qsizetype applyShrinking(QChar *out, const QChar *in, qsizetype length) const;
    // For a chain that keeps lengths and neither finds nor writes "<" or
    // ">": the chain applied inside the tags of text only (each "<" up to
    // the ">" after it, or the text's end), in one walk over the text a pass.
    void applyInTags(QString &text) const;

private:
    static constexpr qsizetype MaxLooked = 4; // first letters a pass's search in tags looks for at once
    static constexpr quint8 NoEntry = 255;
    static constexpr size_t slotOf(char16_t first, char16_t second) { return (first * 7u + second) & 63u; }
    struct Pass
    {
        QList<int> steps;                 // in chain order
        std::array<bool, 256> first = {}; // Latin-1 first letters of the search texts
        bool wideFirst = false;           // a search text starts beyond Latin-1
        QVarLengthArray<char16_t, 4> firsts; // the distinct first letters, in chain order
        // Where every search text has two letters or more: their distinct
        // second letters, and whether the pass is searched by first and
        // second letter together (at most MaxLooked of each).
        QVarLengthArray<char16_t, 4> seconds;
        bool byPairs = false;
        bool sameLength = true;           // every replacement as long as its search text
        bool shrinking = true;            // no replacement longer than its search text
        // The steps by their first letter (Latin-1 ones first, each letter's
        // in chain order): those of letter c at [firstStart[c],
        // firstStart[c + 1]), those beyond Latin-1 from firstStart[256].
        struct Entry
        {
            char16_t first;
            char16_t second; // the search text's second letter, 0 for a one-letter text
            const char16_t *find;
            qsizetype length;
            const QString *output;
            quint8 sameSlot = NoEntry; // the next entry of the same slot, in byFirst's order
        };
        QList<Entry> byFirst;
        std::array<quint16, 258> firstStart = {};
        // Where every search text has two letters or more (and there are
        // fewer than NoEntry steps), the entries also by their first two
        // letters: slotStart[slotOf(first, second)] the first entry of its slot.
        bool bySlot = false;
        std::array<quint8, 64> slotStart = {};
    };

    // Where each step of a pass of a few steps was found, for a walk over
    // one text whose letters from where it searches on stay as they were:
    // each step is then searched for on its own, once from each place it
    // was found, rather than the pass's letters at every place.
    static constexpr qsizetype MaxApart = 3;
    struct Found
    {
        std::array<qsizetype, MaxApart> at;          // where it stands, -1 nowhere
        std::array<qsizetype, MaxApart> from = {-1, -1, -1}; // where that search began; -1 none yet
    };
    // Where the pass's first step matches at or after from (the step
    // found there first in chain order); -1 when nowhere.
    qsizetype nextHit(const Pass &pass, QStringView text, qsizetype from, int *step, Found *found = nullptr) const;
    bool canJoin(const Pass &pass, int step) const;
    void runInPlace(const Pass &pass, QString &text) const;
    void runShrinking(const Pass &pass, QString &text) const;
    qsizetype runShrinking(const Pass &pass, QChar *out, const QChar *in, qsizetype length,
                           Found *found = nullptr) const;
    void runInto(const Pass &pass, QStringView text, QString &out, Found *found) const;
    // The pass's step that stands at t[i], found by t[i]'s letter; null when none.
    Q_ALWAYS_INLINE const Pass::Entry *entryAt(const Pass &pass, const char16_t *t, qsizetype n, qsizetype i) const;
    void inTagsByFirstLetters(const Pass &pass, QString &text) const;

    QList<std::pair<QString, QString>> m_steps;
    QList<Pass> m_passes;
};
