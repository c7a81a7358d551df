#pragma once
// The work of the image and file download window without the window: the
// file and folder names a download is saved under, and the thread that
// fetches again every crawled URL of the chosen MIME types into a folder.
// Qt Core only; the window (ufrmDownloadImages.h) shows what the thread
// reports.
//
// Names come from the crawled site, so they are outside input: a download is
// written only into its target folder, under a name the file system accepts.

#include "routines/uErrors.h"
#include "routines/uHTTPClient.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <vector>

// The extension for files of a MIME type that have none in their URL, from the
// type's "File extension" cell ("*.jpg,*.jpeg"): "." and the first pattern
// without "*."; ".txt" when the cell is empty or its first pattern is empty or "*".
QString GetFileExtensionFromMIMEType(const QString &extensionCell);

// The file name a URL is saved under: its last path segment without query
// and fragment, with `extension` appended when the segment holds no ".".
// Two URLs with the same last segment get the same name (the downloader
// tells them apart with UniqueDownloadName). A segment that is
// no usable file name (empty, ".", "..", only dots and blanks) is replaced by
// "download_" and eight hexadecimal digits of the URL's SHA-256, so that it
// differs between URLs; characters that a file system refuses (control
// characters and \ : * ? " < > |) become "_", and an overlong name is
// shortened, keeping its extension.
QString DownloadFileName(const QString &url, const QString &extension);

// `name`, or where `taken` holds it already, the name with "-2", "-3" ...
// before its extension ("a.png" -> "a-2.png"), so that two files of one name
// in one folder both stay; the name returned is added to `taken`.
QString UniqueDownloadName(const QString &name, QSet<QString> &taken);

// A folder name from outside text (a MIME type, a host name): "/" and the
// characters a file system refuses become "_" ("image/png" -> "image_png");
// empty, "." and ".." become "_".
QString SafeFolderName(const QString &text);

// One MIME type of the crawl as the window lists it.
struct TDownloadType
{
    QString MIMEType;  // as the crawl met it ("image/png")
    QString Extension; // for files without one (GetFileExtensionFromMIMEType)
    bool Selected = true;
};

struct TImageDownloadJob
{
    QString DBFileName; // the crawl's result database
    QString DatabasePassword;
    QString DestinationFolder; // where the files go (the host folder); created when missing
    bool SeparateFolders = true; // one folder per MIME type below DestinationFolder
    std::vector<TDownloadType> Types;
    THTTPClientSettings HTTP;
    // Largest file kept; a larger download fails.
    qint64 MaxFileSize = qint64(2) * 1024 * 1024 * 1024;
};

// Runs the downloads of a job on its own thread, type after type and file
// after file, and reports through its signals (queued to the window). Cancel()
// stops it: the request in flight is aborted and its file discarded, and no
// other file follows. A file is written under its name only once it has
// arrived completely, so a failed download leaves an earlier file of that
// name as it was.
class TImageDownloader : public QThread
{
    Q_OBJECT
public:
    explicit TImageDownloader(TImageDownloadJob job, QObject *parent = nullptr);
    ~TImageDownloader() override;

    // Any thread.
    void Cancel();
    bool Cancelled() const { return FCancelled.load(); }

signals:
    // The result database could not be read; nothing was downloaded.
    void DatabaseFailed(const QString &reason);
    // A selected type begins with its number of files; an unselected one is
    // only reported by TypeFinished.
    void TypeStarted(int index, const QString &mimeType, int fileCount);
    void FolderCreated(const QString &folder);
    // A file begins: its name and where it comes from ("http://host").
    void FileStarted(const QString &fileName, const QString &origin);
    void FileProgress(qint64 received, qint64 expected);
    // A file ended: saved as `path`, or not with `error` saying why.
    void FileFinished(const QString &fileName, const QString &origin, const QString &path, const QString &error);
    void TypeFinished(int index);

protected:
    void run() override;

private:
    // Downloads url into the file path.
    TStatus DownloadOne(const QString &url, const QString &path);

    TImageDownloadJob FJob;
    std::atomic<bool> FCancelled{false};
    THTTPClient FClient; // used by the thread; Cancel() aborts it from outside
};
