/*
 * Creates one temporary folder as the process's home on the first Install, with Documents and
 * .config inside, and points HOME and the XDG folders at it; later calls do nothing, and Path is
 * empty before Install.
 */
#include "support/TestHome.h"

#include <QDir>
#include <QTemporaryDir>

namespace {
QTemporaryDir *home = nullptr;
}

void TestHome::Install()
{
    if (home)
        return;
    home = new QTemporaryDir(QDir::tempPath() + "/quillet-test-home-XXXXXX");
    const QString h = home->path();
    QDir().mkpath(h + "/Documents");
    QDir().mkpath(h + "/.config");
    qputenv("HOME", h.toUtf8());
    qputenv("XDG_CONFIG_HOME", (h + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (h + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (h + "/.cache").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (h + "/Documents").toUtf8());
    qunsetenv("FIREBIRD_LOCK");
}

QString TestHome::Path() { return home ? home->path() : QString(); }

QString TestHome::DocumentsPath() { return Path() + "/Documents"; }
