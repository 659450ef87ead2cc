#pragma once

// One long action at a time. A long action lets pending events run while
// it waits (for a page, a mail server, the writing of a report), and
// whatever starts among those events runs inside that wait and holds it
// until it has ended itself. So a long action is entered for its whole
// length, and one asked for while another is under way, or while a sheet
// is being drawn (a fill's yield), does not begin: the user is told what
// is running, in a box, and asks again when it has ended. The timer's
// Update is never refused: it waits for longActionUnderWay() to turn false.
// Sheet fills are no long actions: one may start inside any wait, with its
// own grid. The news connection and the upgrade download are refused as
// the rest are, but once started they run on events of their own and hold
// no wait, so they are under way only while their first handler runs.

enum class LongKind { Update, Report, Summary, Export, Mail, VersionCheck, Tip, Download, News };

class LongAction
{
public:
    // Begins the action of this kind, or says what runs and begins nothing.
    explicit LongAction(LongKind kind);
    ~LongAction();
    LongAction(const LongAction &) = delete;
    LongAction &operator=(const LongAction &) = delete;

    explicit operator bool() const { return m_begun; }

private:
    bool m_begun = false;
};

// A long action has begun and not ended, or a sheet is being drawn.
bool longActionUnderWay();
