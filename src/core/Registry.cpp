/*
 * Keeps settings as text values in SettingsStore, addressed by key path; the RootKey argument is
 * ignored, and writes answer the status codes Registry.h defines. StoreSettings writes a batch and
 * reports any failure. With no SettingsReport open it shows a box at once. With a report open it
 * marks the outermost report, which g_report holds, and that report shows the box when it is
 * destroyed. Reads go through QueryValueEx, and QuerySettingInRange guards numeric ones.
 */
#include "core/Registry.h"

#include <cmath>

#include "core/ErrorLog.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"

#include <QDir>

void CreateNewKey(RootKey, const QString &keyPath)
{
    SettingsStore::createKey(keyPath);
}

bool SetKeyValue(RootKey, const QString &keyPath, const QString &valueName, const Variant &value, int valueType)
{
    // A missing key is never created here; false is answered before any write.
    if (!SettingsStore::keyExists(keyPath))
        return false;
    if (SetValueEx(RegKey{keyPath}, valueName, valueType, value) == ERROR_SUCCESS)
        return true;
    ErrorTrap(QStringLiteral("Permission denied"), ErrNo::PermissionDenied, ErrSource,
              QStringLiteral("mdlRegistry_SetKeyValue"), false);
    return false;
}

QString settingNotSavedMessage()
{
    return QStringLiteral("The setting could not be saved to\r\n")
           + QDir::toNativeSeparators(SettingsStore::fileFor(QString::fromLatin1(ProgramKey)))
           + QStringLiteral("\r\n(the file could not be written: the disk may be full or the file read-only).\r\n\r\n"
                            "The change is not kept. Make room on the disk and try again.");
}

namespace {
// The outermost report open (nullptr: none).
SettingsReport *g_report = nullptr;

void sayNotStored(const QString &consequence)
{
    // The consequence follows after a blank line, and only when it is not empty.
    MsgBox(settingNotSavedMessage() + (consequence.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + consequence),
           Msg::OKOnly + Msg::Exclamation, QStringLiteral("Setting not saved"));
}
} // namespace

bool StoreSettings(const QList<SettingValue> &values, const QString &consequence, const QString &keyPath)
{
    QStringList failed;
    for (const SettingValue &v : values) {
        // The stored value comes back as an optional, so an absent value never compares equal and
        // is always written. For example, a stored "5" and a new value whose text is "5" skip the
        // write.
        if (SettingsStore::value(keyPath, v.name) == v.value.toString())
            continue;
        // A failure does not stop the loop: later values are still tried, and every failed name is
        // collected for the one log entry.
        if (SetValueEx(RegKey{keyPath}, v.name, REG_SZ, v.value) != ERROR_SUCCESS)
            failed << v.name;
    }
    if (failed.isEmpty())
        return true;
    ErrorTrap(QStringLiteral("Not saved: ") + failed.join(QStringLiteral(", ")), ErrNo::PermissionDenied, ErrSource,
              QStringLiteral("mdlRegistry_SetKeyValue"), false);
    // Any consequence is kept once, even when several calls fail with the same one.
    if (SettingsReport *report = g_report) {
        report->m_held = true;
        if (!consequence.isEmpty() && !report->m_consequences.contains(consequence))
            report->m_consequences << consequence;
    } else {
        sayNotStored(consequence);
    }
    return false;
}

// Only the first report opened becomes g_report. Each report adds 1 to the outermost's count when
// it is SaidBefore, and 0 otherwise.
SettingsReport::SettingsReport(Failures failures) : m_toldBefore(failures == SaidBefore)
{
    if (!g_report)
        g_report = this;
    g_report->m_toldBeforeOpen += m_toldBefore;
}

SettingsReport::~SettingsReport()
{
    // Reports end in the reverse order of their opening.
    SettingsReport *const outer = g_report;
    // The count is read before this report's share is taken off, so an outermost SaidBefore report
    // counts itself and shows nothing.
    const bool toldBefore = outer->m_toldBeforeOpen > 0;
    outer->m_toldBeforeOpen -= m_toldBefore;
    if (outer != this)
        return;
    // Freed, so the next report opened becomes outermost.
    g_report = nullptr;
    if (m_held && !toldBefore)
        sayNotStored(m_consequences.join(QStringLiteral("\r\n")));
}

long SetValueEx(const RegKey &key, const QString &valueName, int valueType, const Variant &value)
{
    // Any type other than REG_SZ answers 87, the same code as a store failure.
    if (valueType != REG_SZ)
        return ERROR_INVALID_PARAMETER;
    return SettingsStore::setValue(key.path, valueName, value.toString()) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

long QueryValueEx(const RegKey &key, const QString &valueName, Variant &value)
{
    const auto text = SettingsStore::value(key.path, valueName);
    // The value is left untouched, so QueryValue answers a default Variant.
    if (!text)
        return -1;
    value = Variant(*text);
    return ERROR_SUCCESS;
}

Variant QueryValue(RootKey, const QString &keyPath, const QString &valueName)
{
    Variant v;
    QueryValueEx(RegKey{keyPath}, valueName, v);
    return v;
}

int QuerySettingInRange(const QString &name, int lo, int hi, int fallback)
{
    const Variant v = QuerySetting(name);
    if (v.toString().trimmed().isEmpty() || !v.isNumeric())
        return fallback;
    // The range test runs on the double before the cast. A stored "1e12" gives the fallback
    // instead of overflowing int. The isfinite test is needed because NaN fails both comparisons.
    const double d = std::nearbyint(v.toDouble());
    if (!std::isfinite(d) || d < lo || d > hi)
        return fallback;
    return int(d);
}
