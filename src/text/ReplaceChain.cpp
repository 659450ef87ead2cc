#include "text/ReplaceChain.h"

#include "text/CharScan.h"

#include <algorithm>

namespace {

// Can a and b both occur with b starting inside a, after a's first letter
// (b then overlaps a's end or lies within it)?
bool startsInside(QStringView a, QStringView b)
{
    for (qsizetype d = 1; d < a.size(); ++d) {
        const qsizetype length = qMin(a.size() - d, b.size());
        if (a.sliced(d, length) == b.first(length))
            return true;
    }
    return false;
}

// Can text found by `find` share a letter with `output` written in the text
// (find placed anywhere over it, every shared letter equal)?
bool meets(QStringView find, QStringView output)
{
    for (qsizetype d = 1 - find.size(); d < output.size(); ++d) {
        const qsizetype from = qMax<qsizetype>(0, d);
        const qsizetype to = qMin(output.size(), d + find.size());
        if (from < to && output.sliced(from, to - from) == find.sliced(from - d, to - from))
            return true;
    }
    return false;
}

// Whether the search text f (length letters) stands in t (n letters) at i.
inline bool standsAt(const char16_t *t, qsizetype n, qsizetype i, const char16_t *f, qsizetype length)
{
    if (length > n - i || t[i] != f[0])
        return false;
    qsizetype k = 1;
    while (k < length && t[i + k] == f[k])
        ++k;
    return k == length;
}

} // namespace

ReplaceChain::ReplaceChain(const QList<std::pair<QString, QString>> &steps)
{
    for (const auto &step : steps)
        if (!step.first.isEmpty())
            m_steps << step;
    for (int s = 0; s < m_steps.size(); ++s) {
        if (m_passes.isEmpty() || !canJoin(m_passes.last(), s))
            m_passes << Pass();
        Pass &pass = m_passes.last();
        pass.steps << s;
        const char16_t first = m_steps[s].first.at(0).unicode();
        if (first < 256)
            pass.first[first] = true;
        else
            pass.wideFirst = true;
        if (!pass.firsts.contains(first))
            pass.firsts.append(first);
        pass.sameLength = pass.sameLength && m_steps[s].first.size() == m_steps[s].second.size();
        pass.shrinking = pass.shrinking && m_steps[s].first.size() >= m_steps[s].second.size();
    }
    for (Pass &pass : m_passes) {
        QList<int> order = pass.steps;
        const auto letter = [this](int s) { return qMin<int>(m_steps[s].first.at(0).unicode(), 256); };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return letter(a) < letter(b); });
        for (int s : order)
            pass.byFirst.append({m_steps[s].first.at(0).unicode(),
                                 m_steps[s].first.size() > 1 ? m_steps[s].first.at(1).unicode() : u'\0',
                                 QStringView(m_steps[s].first).utf16(), m_steps[s].first.size(), &m_steps[s].second});
        for (int c = 0, k = 0; c <= 257; ++c) {
            while (k < order.size() && letter(order[k]) < c)
                ++k;
            pass.firstStart[size_t(c)] = quint16(c == 257 ? order.size() : k);
        }
        // Entries of one first letter keep their chain order within a slot,
        // and only those can stand at one place.
        pass.bySlot = pass.byFirst.size() < NoEntry
            && std::all_of(pass.byFirst.cbegin(), pass.byFirst.cend(),
                           [](const Pass::Entry &e) { return e.length > 1; });
        for (const Pass::Entry &e : std::as_const(pass.byFirst))
            if (e.length > 1 && !pass.seconds.contains(e.second))
                pass.seconds.append(e.second);
        pass.byPairs = std::all_of(pass.byFirst.cbegin(), pass.byFirst.cend(),
                                   [](const Pass::Entry &e) { return e.length > 1; })
            && !pass.firsts.isEmpty() && pass.firsts.size() <= MaxLooked && pass.seconds.size() <= MaxLooked;
        pass.slotStart.fill(NoEntry);
        for (qsizetype e = pass.byFirst.size() - 1; pass.bySlot && e >= 0; --e) {
            quint8 &slot = pass.slotStart[slotOf(pass.byFirst[e].first, pass.byFirst[e].second)];
            pass.byFirst[e].sameSlot = slot;
            slot = quint8(e);
        }
    }
}

bool ReplaceChain::canJoin(const Pass &pass, int step) const
{
    const QString &find = m_steps[step].first;
    for (int m : pass.steps) {
        const auto &[mFind, mOutput] = m_steps[m];
        if (mOutput.isEmpty() || startsInside(mFind, find) || startsInside(find, mFind) || meets(find, mOutput))
            return false;
    }
    return true;
}

qsizetype ReplaceChain::nextHit(const Pass &pass, QStringView text, qsizetype from, int *step, Found *found) const
{
    const char16_t *t = text.utf16();
    const qsizetype n = text.size();
    if (pass.steps.size() == 1) {
        *step = pass.steps.first();
        return findIn(text, m_steps[*step].first, from);
    }
    if (found && pass.steps.size() <= MaxApart) {
        // A step found at or after from by a search that began at or
        // before it stands there first still; of those at one place, the
        // first in chain order.
        qsizetype best = -1;
        for (qsizetype k = 0; k < pass.steps.size(); ++k) {
            qsizetype &at = found->at[size_t(k)];
            qsizetype &began = found->from[size_t(k)];
            if (began < 0 || began > from || (at >= 0 && at < from)) {
                at = findIn(text, m_steps[pass.steps[k]].first, from);
                began = from;
            }
            if (at >= 0 && (best < 0 || at < best)) {
                best = at;
                *step = pass.steps[k];
            }
        }
        return best;
    }
    const auto stepAt = [&](qsizetype i) {
        for (int s : pass.steps) {
            const QString &find = m_steps[s].first;
            if (standsAt(t, n, i, QStringView(find).utf16(), find.size()))
                return s;
        }
        return -1;
    };
    if (pass.byPairs) {
        const LetterPairScan pairs(pass.firsts.constData(), pass.firsts.size(), pass.seconds.constData(),
                                   pass.seconds.size());
        for (qsizetype i = pairs.in(t, from, n); i >= 0; i = pairs.in(t, i + 1, n))
            if ((*step = stepAt(i)) >= 0)
                return i;
        return -1;
    }
    if (!pass.firsts.isEmpty() && pass.firsts.size() <= MaxLooked) {
        const AnyLetterScan firsts(pass.firsts.constData(), pass.firsts.size());
        for (qsizetype i = firsts.in(t, from, n); i >= 0; i = firsts.in(t, i + 1, n))
            if ((*step = stepAt(i)) >= 0)
                return i;
        return -1;
    }
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = t[i];
        if ((c < 256 ? pass.first[c] : pass.wideFirst) && (*step = stepAt(i)) >= 0)
            return i;
    }
    return -1;
}

// The whole-text walks below write only before where they search next.
void ReplaceChain::runInPlace(const Pass &pass, QString &text) const
{
    int step = 0;
    Found found;
    qsizetype at = nextHit(pass, text, 0, &step, &found);
    if (at < 0)
        return;
    QChar *data = text.data();
    while (at >= 0) {
        const QString &output = m_steps[step].second;
        std::copy(output.cbegin(), output.cend(), data + at);
        at = nextHit(pass, text, at + output.size(), &step, &found);
    }
}

void ReplaceChain::runShrinking(const Pass &pass, QString &text) const
{
    int step = 0;
    Found found;
    if (nextHit(pass, text, 0, &step, &found) < 0)
        return;
    QChar *data = text.data();
    text.truncate(runShrinking(pass, data, data, text.size(), &found));
}

qsizetype ReplaceChain::runShrinking(const Pass &pass, QChar *out, const QChar *in, qsizetype length,
                                     Found *found) const
{
    // What is written never passes what is still to be read.
    const QStringView text(in, length);
    int step = 0;
    qsizetype written = 0, read = 0;
    const auto keep = [&](qsizetype to) {
        if (out + written != in + read) // letters that stand where they go stay
            std::copy(in + read, in + to, out + written);
        written += to - read;
    };
    for (qsizetype at = nextHit(pass, text, 0, &step, found); at >= 0; at = nextHit(pass, text, read, &step, found)) {
        keep(at);
        const QString &output = m_steps[step].second;
        std::copy(output.cbegin(), output.cend(), out + written);
        written += output.size();
        read = at + m_steps[step].first.size();
    }
    keep(length);
    return written;
}

bool ReplaceChain::shrinks() const
{
    return std::all_of(m_passes.cbegin(), m_passes.cend(), [](const Pass &pass) { return pass.shrinking; });
}

qsizetype ReplaceChain::applyShrinking(QChar *out, const QChar *in, qsizetype length) const
{
    // The first pass reads the text where it stands, the others what the
    // pass before them wrote.
    for (const Pass &pass : m_passes) {
        length = runShrinking(pass, out, in, length);
        in = out;
    }
    if (m_passes.isEmpty() && out != in)
        std::copy(in, in + length, out);
    return length;
}

void ReplaceChain::runInto(const Pass &pass, QStringView text, QString &out, Found *found) const
{
    qsizetype copied = 0;
    int step = 0;
    for (qsizetype at = nextHit(pass, text, 0, &step, found); at >= 0; at = nextHit(pass, text, copied, &step, found)) {
        out.append(text.sliced(copied, at - copied)).append(m_steps[step].second);
        copied = at + m_steps[step].first.size();
    }
    out.append(text.sliced(copied));
}

QString ReplaceChain::apply(QString text) const
{
    for (const Pass &pass : m_passes) {
        if (pass.sameLength) {
            runInPlace(pass, text);
            continue;
        }
        if (pass.shrinking) {
            runShrinking(pass, text);
            continue;
        }
        int step = 0;
        Found found;
        if (nextHit(pass, text, 0, &step, &found) < 0)
            continue;
        QString out;
        out.reserve(text.size() + text.size() / 8);
        runInto(pass, text, out, &found);
        text = std::move(out);
    }
    return text;
}

bool ReplaceChain::keepsLength() const
{
    return std::all_of(m_passes.cbegin(), m_passes.cend(), [](const Pass &pass) { return pass.sameLength; });
}

void ReplaceChain::applyInPlace(QChar *text, qsizetype length) const
{
    const QStringView view(text, length);
    for (const Pass &pass : m_passes) {
        int step = 0;
        for (qsizetype at = nextHit(pass, view, 0, &step); at >= 0; at = nextHit(pass, view, at + m_steps[step].first.size(), &step))
            std::copy(m_steps[step].second.cbegin(), m_steps[step].second.cend(), text + at);
    }
}

inline const ReplaceChain::Pass::Entry *ReplaceChain::entryAt(const Pass &pass, const char16_t *t, qsizetype n,
                                                              qsizetype i) const
{
    const char16_t c = t[i];
    const Pass::Entry *entries = pass.byFirst.constData();
    if (pass.bySlot) {
        if (i + 1 >= n)
            return nullptr;
        const char16_t next = t[i + 1];
        for (quint8 e = pass.slotStart[slotOf(c, next)]; e != NoEntry; e = entries[e].sameSlot) {
            const Pass::Entry &entry = entries[e];
            if (entry.first == c && entry.second == next && standsAt(t, n, i, entry.find, entry.length))
                return &entry;
        }
        return nullptr;
    }
    const int letter = c < 256 ? c : 256;
    const char16_t next = i + 1 < n ? t[i + 1] : u'\0';
    for (qsizetype e = pass.firstStart[size_t(letter)], to = pass.firstStart[size_t(letter) + 1]; e < to; ++e) {
        const Pass::Entry &entry = entries[e];
        if ((entry.length == 1 || entry.second == next) && standsAt(t, n, i, entry.find, entry.length))
            return &entry;
    }
    return nullptr;
}

void ReplaceChain::applyInTags(QString &text) const
{
    for (const Pass &pass : m_passes) {
        if (!pass.firsts.isEmpty() && pass.firsts.size() <= MaxLooked) {
            inTagsByFirstLetters(pass, text);
            continue;
        }
        const char16_t *t = QStringView(text).utf16();
        QChar *data = nullptr;
        const qsizetype n = text.size();
        for (qsizetype i = scanFor(t, 0, n, u'<'); i >= 0; i = scanFor(t, i + 1, n, u'<')) {
            // Inside the tag: each letter a search text starts with tried
            // where it stands, up to the tag's ">".
            for (++i; i < n && t[i] != u'>'; ++i) {
                const Pass::Entry *entry = entryAt(pass, t, n, i);
                if (!entry)
                    continue;
                if (!data) {
                    data = text.data();
                    t = QStringView(text).utf16();
                }
                std::copy(entry->output->cbegin(), entry->output->cend(), data + i);
                i += entry->length - 1;
            }
            if (i >= n)
                break;
        }
    }
}

void ReplaceChain::inTagsByFirstLetters(const Pass &pass, QString &text) const
{
    // The page is searched for the search texts' first letters only (most
    // pages hold few of them), and whether a find stands inside a tag is
    // read back to the nearest "<" or ">" before it: each letter between
    // two finds is read once at most. A place is inside a tag when the
    // nearer of the two is "<", as a walk from "<" to ">" would have it.
    const char16_t *t = QStringView(text).utf16();
    QChar *data = nullptr;
    const qsizetype n = text.size();
    qsizetype known = 0; // t[0, known) read back already,
    bool inTag = false;  // and whether its last "<" or ">" is a "<"
    const AnyLetterScan firsts(pass.firsts.constData(), pass.firsts.size());
    for (qsizetype i = firsts.in(t, 0, n); i >= 0; i = firsts.in(t, i, n)) {
        const Pass::Entry *entry = entryAt(pass, t, n, i);
        if (!entry) {
            ++i;
            continue;
        }
        for (qsizetype k = i - 1; k >= known; --k)
            if (t[k] == u'<' || t[k] == u'>') {
                inTag = t[k] == u'<';
                break;
            }
        // The find and what replaces it hold neither letter: the state
        // after the find is the state before it.
        known = i + entry->length;
        if (!inTag) {
            ++i;
            continue;
        }
        if (!data) {
            data = text.data();
            t = QStringView(text).utf16();
        }
        // Letter by letter: a library copy costs more than the few letters.
        const QChar *output = entry->output->constData();
        for (qsizetype k = 0; k < entry->length; ++k)
            data[i + k] = output[k];
        i += entry->length;
    }
}

void ReplaceChain::appendTo(QString &out, QStringView text) const
{
    if (m_passes.size() == 1)
        runInto(m_passes.first(), text, out, nullptr);
    else if (m_passes.isEmpty())
        out.append(text);
    else
        out.append(apply(text.toString()));
}
