#pragma once
// The version file "versioninfo.udf" of the download server: what the server
// offers, read by the update check. Its entries are separated by "|"; each
// entry holds fields separated by ",":
//
//   0  the download file name (program) or a display name holding the
//      database's marker ("HTML Tag Database")
//   1  the version: four numbers joined by "." (program), two (database)
//   2  the size in bytes, decimal
//   3  the SHA-256 of the file, 64 hexadecimal digits (optional)
//
//   Quillet-Installer.exe,1.2.0.0,7340032|HTML Tag Database,1.12,81920,9f86d0...
//
// The file comes from a server, so it is outside input: whatever its bytes,
// parsing ends quickly with a sound result. Qt Core only, any thread.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct TVersionFileEntry
{
    QString Text;       // the entry, without the blanks and line ends at its ends
    QStringList Fields; // its fields, each without blanks at its ends; at least two

    QString Name() const { return Fields.value(0); }
    QString Version() const { return Fields.value(1); }
    // Field 2 as a decimal number; -1 when the entry has none or it is no number.
    qint64 Size = -1;
    // Field 3 as 32 bytes; empty when the entry has no field 3 (or an empty one).
    QByteArray SHA256;
    // Field 3 is present but is no SHA-256: a file it describes cannot be
    // trusted and is not installed.
    bool SHA256Invalid = false;
};

struct TVersionFile
{
    // False when the text gives no update information: empty, binary (not
    // UTF-8 text), larger than MaxVersionFileSize, or fewer than two entries.
    bool Usable = false;
    QString Problem; // why it is not usable, in English (for logs and tests)
    // Every entry as the file splits at "|", blanks at their start removed.
    QStringList UpdateString;
    // The entries with at least two fields, in file order; the others are ignored.
    std::vector<TVersionFileEntry> Entries;
};

// Larger files are no version file (a real one holds a dozen short entries).
inline constexpr qint64 MaxVersionFileSize = 64 * 1024;

TVersionFile ParseVersionFile(const QByteArray &data);

// True when an entry belongs to the item with this name or marker ("Quillet",
// "HTML Tag Database"): its text holds it, letter case ignored.
bool VersionEntryNames(const TVersionFileEntry &entry, const QString &marker);
