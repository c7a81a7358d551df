/*
 * Downloads every URL of the chosen MIME types in a result database into a folder, on its own
 * thread. run reads all URLs first, then goes through each selected type, optionally making a
 * subfolder for it. For each URL it derives a file name from the path (refused characters
 * replaced, extension from the type when none, cut to 255 UTF-8 bytes, numbered when already
 * given) and streams the body through DownloadOne into a QSaveFile, reporting each step by
 * signals. Cancel sets a flag checked before each file and aborts the client's current transfer;
 * the destructor cancels and then waits for the thread.
 */
#include "tools/uImageDownload.h"

#include "tools/uDownloadToFile.h"
#include "routines/uGlobalRoutines.h"
#include "resultdb/uResultDBReader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <exception>

namespace {

// Longest file name in UTF-8 bytes that common file systems accept.
constexpr int MaxNameBytes = 255;

bool RefusedCharacter(QChar c)
{
    // Control characters, DEL and the nine punctuation characters Windows refuses in file names.
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("\\/:*?\"<>|").contains(c);
}

QString ReplaceRefused(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (RefusedCharacter(c))
            c = QLatin1Char('_');
    return result;
}

// Only dots and blanks (".", "..", ". .") name no file of its own.
bool NoName(const QString &name)
{
    for (const QChar c : name)
        if (c != QLatin1Char('.') && !c.isSpace())
            return false;
    return true;
}

// Cuts name to MaxNameBytes, keeping its extension (when that is short).
QString Shortened(const QString &name)
{
    if (name.toUtf8().size() <= MaxNameBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // An extension counts only when the dot is not the first character and it is at most 16
    // characters, dot included: "photo.jpeg" keeps ".jpeg", while ".htaccess" is all stem.
    QString extension = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString stem = name.left(name.size() - extension.size());
    // Chops one UTF-16 unit at a time until the UTF-8 form fits; the stem can end empty, leaving
    // the extension alone.
    while (!stem.isEmpty() && (stem + extension).toUtf8().size() > MaxNameBytes) {
        stem.chop(1);
        // Never leave half of a surrogate pair.
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + extension;
}

QString Origin(const QString &url)
{
    return GetURLProtocol(url) + QStringLiteral("://") + GetURLHost(url);
}

} // namespace

QString GetFileExtensionFromMIMEType(const QString &extensionCell)
{
    // An empty cell, or one whose first pattern is "*" (as "*.*" becomes), gives ".txt".
    if (extensionCell.isEmpty())
        return QStringLiteral(".txt");
    QString patterns = extensionCell;
    // "*.jpg, *.jpeg" becomes "jpg, jpeg", whose first entry gives ".jpg".
    patterns.remove(QStringLiteral("*."));
    const QString first = patterns.split(QLatin1Char(',')).value(0).trimmed();
    if (first.isEmpty() || first == QLatin1String("*"))
        return QStringLiteral(".txt");
    return QLatin1Char('.') + first;
}

QString DownloadFileName(const QString &url, const QString &extension)
{
    QString address = url;
    const qsizetype query = address.indexOf(QLatin1Char('?'));
    if (query >= 0)
        address.truncate(query);
    const qsizetype fragment = address.indexOf(QLatin1Char('#'));
    if (fragment >= 0)
        address.truncate(fragment);

    QString name = ReplaceRefused(GetURLFileName(address));
    if (NoName(name))
        name = QStringLiteral("download_")
               + QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
    // The type's extension is added only to a name with no dot at all.
    if (!name.contains(QLatin1Char('.')))
        name += ReplaceRefused(extension);
    return Shortened(name);
}

QString UniqueDownloadName(const QString &name, QSet<QString> &taken)
{
    QString unique = name;
    // With "a.jpg" taken this gives "a-2.jpg", then "a-3.jpg"; every name returned is added to
    // taken, so later calls see it.
    if (taken.contains(unique)) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
        const QString stem = name.left(name.size() - extension.size());
        // The number goes before the extension; a name at the length limit gives up the end of its stem.
        for (int n = 2; taken.contains(unique); ++n) {
            const QString suffix = QLatin1Char('-') + QString::number(n) + extension;
            QString shortened = stem;
            while (!shortened.isEmpty() && (shortened + suffix).toUtf8().size() > MaxNameBytes) {
                shortened.chop(1);
                if (!shortened.isEmpty() && shortened.back().isHighSurrogate())
                    shortened.chop(1);
            }
            unique = shortened + suffix;
        }
    }
    taken.insert(unique);
    return unique;
}

QString SafeFolderName(const QString &text)
{
    const QString name = Shortened(ReplaceRefused(text.trimmed()));
    // Empty text, "." and ".." become "_".
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ? QStringLiteral("_") : name;
}

// --- TImageDownloader -------------------------------------------------------------

TImageDownloader::TImageDownloader(TImageDownloadJob job, QObject *parent) : QThread(parent), FJob(std::move(job))
{
    FClient.Settings() = FJob.HTTP;
}

TImageDownloader::~TImageDownloader()
{
    // Cancel makes run end before its next file; wait keeps the object alive until the thread has
    // left run.
    Cancel();
    wait();
}

void TImageDownloader::Cancel()
{
    FCancelled.store(true);
    // Abort ends the transfer in progress; the flag stops the loops from starting another.
    FClient.Abort();
}

void TImageDownloader::run()
{
    // Every URL of every selected type, read before the first download so
    // that the database is not held open while files arrive.
    std::vector<QStringList> urls(FJob.Types.size());
    try {
        // A reader error ends run with DatabaseFailed alone: no folder is made and no type is
        // started.
        TResultDBReader reader(FJob.DBFileName, FJob.DatabasePassword);
        for (size_t i = 0; i < FJob.Types.size(); ++i)
            if (FJob.Types[i].Selected)
                urls[i] = reader.URLsByMIMEType(FJob.Types[i].MIMEType);
    } catch (const std::exception &e) {
        emit DatabaseFailed(QString::fromLocal8Bit(e.what()));
        return;
    }

    QDir().mkpath(FJob.DestinationFolder);
    QHash<QString, QSet<QString>> takenNames; // by folder
    // TypeFinished follows for every index reached, selected or not; TypeStarted only for selected
    // ones.
    for (size_t i = 0; i < FJob.Types.size() && !FCancelled.load(); ++i) {
        const TDownloadType &type = FJob.Types[i];
        if (type.Selected) {
            emit TypeStarted(int(i), type.MIMEType, int(urls[i].size()));
            QString folder = FJob.DestinationFolder;
            // A subfolder is made only for a type that has URLs, named from the MIME type with "/"
            // as "_" ("image/png" gives "image_png"); FolderCreated is emitted only when the
            // folder did not exist before and was made.
            if (!urls[i].isEmpty() && FJob.SeparateFolders) {
                folder = JoinPath(folder, SafeFolderName(QString(type.MIMEType).replace(QLatin1Char('/'), QLatin1Char('_'))));
                if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
                    emit FolderCreated(folder);
            }
            // Names already given in this folder by this download: a second
            // file of one name keeps its own file.
            QSet<QString> &taken = takenNames[folder];
            for (const QString &url : std::as_const(urls[i])) {
                if (FCancelled.load())
                    break;
                // Empty URLs are skipped without any signal.
                if (url.isEmpty())
                    continue;
                const QString name = UniqueDownloadName(DownloadFileName(url, type.Extension), taken);
                const QString origin = Origin(url);
                emit FileStarted(name, origin);
                const QString path = JoinPath(folder, name);
                const TStatus done = DownloadOne(url, path);
                // The path is empty when the download failed, and the error is empty when it
                // succeeded.
                emit FileFinished(name, origin, done.Ok() ? path : QString(), done.Error());
            }
        }
        emit TypeFinished(int(i));
    }
}

TStatus TImageDownloader::DownloadOne(const QString &url, const QString &path)
{
    // Any other scheme fails this file before anything is opened or written.
    const QString scheme = GetURLProtocol(url).toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return TFailure{tr("Only http and https addresses are downloaded.")};
    // A link of that name would send the file elsewhere: it is replaced, not followed.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    // QSaveFile writes to a temporary file and replaces the path only on commit, so a failed
    // download leaves an earlier file of that name unchanged.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return TFailure{tr("The file could not be written: %1").arg(file.errorString())};
    TFileDownload download;
    download.MaxSize = FJob.MaxFileSize;
    // The signal is emitted from the download thread.
    download.Progress = [this](qint64 received, qint64 expected) { emit FileProgress(received, expected); };
    if (TStatus done = DownloadToFile(FClient, url, file, download); !done.Ok()) {
        file.cancelWriting();
        return done;
    }
    if (!file.commit())
        return TFailure{tr("The file could not be written: %1").arg(file.errorString())};
    return TStatus();
}
