// The settings file: any bytes as "config.adf" are loaded; what is then saved
// must load and save again to the same file. Then one key set by name from
// text, as the command line's --set does.

#include "uFuzzInput.h"

#include "settings/uAppSettingsObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TApplicationSettingsObject *Settings = nullptr;

QByteArray ReadFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString &name, const QByteArray &data)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // A home of its own before Qt caches any standard path.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillet-fuzz-home-XXXXXX"));
    QDir().mkpath(home.path() + QStringLiteral("/Documents"));
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + QStringLiteral("/Documents")).toUtf8());
    static QCoreApplication app(*argc, *argv);
    Settings = new TApplicationSettingsObject(asmQuillet);
    AppSettings = Settings;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TFuzzInput in(data, size);
    const QByteArray key = in.Part('\n');
    const QByteArray value = in.Part('\n');
    const QByteArray file = in.Rest();

    const QString &name = Settings->SettingsFileName;
    FUZZ_CHECK(WriteFile(name, file));
    FUZZ_CHECK(Settings->LoadSettings());
    FUZZ_CHECK(Settings->SaveSettings());
    const QByteArray saved = ReadFile(name);
    FUZZ_CHECK(Settings->LoadSettings());
    FUZZ_CHECK(Settings->SaveSettings());
    FUZZ_CHECK(ReadFile(name) == saved);

    Settings->SetProgramKey(QString::fromUtf8(key), QString::fromUtf8(value));
    FUZZ_CHECK(Settings->SaveSettings());
    return 0;
}
