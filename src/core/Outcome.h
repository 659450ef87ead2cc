#pragma once

#include <QString>

// What an owner of the user's records answers for a change: done, or why
// not. The kind is what callers branch on; the text is only ever shown.
class [[nodiscard]] Outcome
{
public:
    enum Kind {
        Done,
        RunActive, // an Update runs: the change waits for its end (nothing changed)
        Gone,      // the record the change was made for is no longer there (nothing changed)
        Refused,   // the change itself cannot be made (a full portfolio, a field that holds no entry)
        NotSaved,  // the file could not be written
    };

    Outcome() = default;
    static Outcome runActive();
    static Outcome gone(const QString &why) { return Outcome(Gone, why); }
    static Outcome refused(const QString &why) { return Outcome(Refused, why); }
    static Outcome notSaved(const QString &why) { return Outcome(NotSaved, why); }

    bool done() const { return m_kind == Done; }
    Kind kind() const { return m_kind; }
    // What the user is told ("" when done).
    const QString &why() const { return m_why; }

private:
    Outcome(Kind kind, const QString &why) : m_kind(kind), m_why(why) {}
    Kind m_kind = Done;
    QString m_why;
};
