/*
 * Turns the downloaded bytes of the version file into a TVersionFile. It first rejects oversized,
 * binary, non-UTF-8 or blank data with a Problem text, then splits the text at '|' and each entry
 * at ',' into trimmed fields. Field 2 is read as a size and field 3 as a SHA-256.
 * VersionEntryNames lets the update check match those entries to items by name or marker.
 */
#include "settings/uVersionFile.h"

#include <QStringDecoder>

namespace {

// An empty string counts as hex; the only caller first requires 64 characters.
bool IsHexDigits(const QString &text)
{
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

// Returns a file with Usable left false and the reason set, for the early rejections.
TVersionFile Unusable(const char *problem)
{
    TVersionFile file;
    file.Problem = QString::fromLatin1(problem);
    return file;
}

} // namespace

TVersionFile ParseVersionFile(const QByteArray &data)
{
    // The size test runs before decoding, so oversized data costs no conversion.
    if (data.size() > MaxVersionFileSize)
        return Unusable("the version file is too large");
    // A zero byte is valid UTF-8, so it needs its own test to count as binary.
    if (data.contains('\0'))
        return Unusable("the version file is binary");
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(data);
    // Invalid UTF-8 sequences set the decoder's error flag.
    if (decoder.hasError())
        return Unusable("the version file is binary");
    if (text.trimmed().isEmpty())
        return Unusable("the version file is empty");

    TVersionFile file;
    // Text without '|' gives a single entry, which is fewer than two and so makes the file
    // unusable below.
    const QStringList entries = text.split(QLatin1Char('|'));
    for (const QString &raw : entries) {
        // Blanks at the start of an entry do not count; a line end at the end
        // of the file (or between entries) does not either.
        qsizetype start = 0;
        while (start < raw.size() && raw.at(start).isSpace())
            ++start;
        // UpdateString receives every raw entry, including ones too short for Entries, with only
        // its leading blanks removed.
        file.UpdateString << raw.mid(start);

        TVersionFileEntry entry;
        entry.Text = raw.trimmed();
        for (const QString &field : entry.Text.split(QLatin1Char(',')))
            entry.Fields << field.trimmed();
        // An entry with fewer than two fields, such as an empty one after a trailing '|', is left
        // out of Entries.
        if (entry.Fields.size() < 2)
            continue;
        if (entry.Fields.size() > 2) {
            bool ok = false;
            // An empty field or "7 MB" fails to parse and, like a negative number, leaves Size at
            // -1.
            const qint64 size = entry.Fields.at(2).toLongLong(&ok, 10);
            entry.Size = ok && size >= 0 ? size : -1;
        }
        if (entry.Fields.size() > 3 && !entry.Fields.at(3).isEmpty()) {
            const QString hash = entry.Fields.at(3);
            // Exactly 64 hex digits decode to 32 bytes. Any other length or a non-hex character
            // sets the flag and keeps the entry.
            if (hash.size() == 64 && IsHexDigits(hash))
                entry.SHA256 = QByteArray::fromHex(hash.toLatin1());
            else
                entry.SHA256Invalid = true;
        }
        file.Entries.push_back(std::move(entry));
    }
    // Raw entries are counted here, not kept ones, and Entries stays filled even when Problem is
    // set.
    if (file.UpdateString.size() < 2) {
        file.Problem = QStringLiteral("the version file has fewer than two entries");
        return file;
    }
    file.Usable = true;
    return file;
}

bool VersionEntryNames(const TVersionFileEntry &entry, const QString &marker)
{
    // An empty marker matches nothing, since every text would contain it.
    return !marker.isEmpty() && entry.Text.contains(marker, Qt::CaseInsensitive);
}
