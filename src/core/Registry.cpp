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
// Open reports, and the consequences of the failures they hold; whether
// one of them answers for failures the user was told of already.
int g_reports = 0;
int g_toldBefore = 0;
QStringList g_heldConsequences;
bool g_held = false;

void sayNotStored(const QString &consequence)
{
    MsgBox(settingNotSavedMessage() + (consequence.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + consequence),
           Msg::OKOnly + Msg::Exclamation, QStringLiteral("Setting not saved"));
}
} // namespace

bool StoreSettings(const QList<SettingValue> &values, const QString &consequence, const QString &keyPath)
{
    QStringList failed;
    for (const SettingValue &v : values) {
        if (SettingsStore::value(keyPath, v.name) == v.value.toString())
            continue;
        if (SetValueEx(RegKey{keyPath}, v.name, REG_SZ, v.value) != ERROR_SUCCESS)
            failed << v.name;
    }
    if (failed.isEmpty())
        return true;
    ErrorTrap(QStringLiteral("Not saved: ") + failed.join(QStringLiteral(", ")), ErrNo::PermissionDenied, ErrSource,
              QStringLiteral("mdlRegistry_SetKeyValue"), false);
    if (g_reports > 0) {
        g_held = true;
        if (!consequence.isEmpty() && !g_heldConsequences.contains(consequence))
            g_heldConsequences << consequence;
    } else {
        sayNotStored(consequence);
    }
    return false;
}

SettingsReport::SettingsReport(Failures failures) : m_toldBefore(failures == SaidBefore)
{
    ++g_reports;
    g_toldBefore += m_toldBefore;
}

SettingsReport::~SettingsReport()
{
    const bool toldBefore = g_toldBefore > 0;
    g_toldBefore -= m_toldBefore;
    if (--g_reports > 0 || !g_held)
        return;
    const QString consequences = g_heldConsequences.join(QStringLiteral("\r\n"));
    g_held = false;
    g_heldConsequences.clear();
    if (!toldBefore)
        sayNotStored(consequences);
}

long SetValueEx(const RegKey &key, const QString &valueName, int valueType, const Variant &value)
{
    if (valueType != REG_SZ)
        return ERROR_INVALID_PARAMETER;
    return SettingsStore::setValue(key.path, valueName, value.toString()) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

long QueryValueEx(const RegKey &key, const QString &valueName, Variant &value)
{
    const auto text = SettingsStore::value(key.path, valueName);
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
    const double d = std::nearbyint(v.toDouble());
    if (!std::isfinite(d) || d < lo || d > hi)
        return fallback;
    return int(d);
}
