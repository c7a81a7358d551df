#pragma once
// The work of the update manager without its window: the thread that
// downloads the offered items one after the other and installs each
// reference database. Qt Core only.
//
// What is downloaded is code and data for the program, so nothing is taken
// unchecked: requests go to HTTPS with a verified certificate (plain HTTP only
// when the settings allow it for a local server); a file the version file
// gives a SHA-256 for must match it; a file must have exactly the size the
// version file announces. A reference database replaces the installed one
// only once it has exactly the tables and columns of its kind and no code of
// its own (looked into without firing its triggers) and opens as a database
// with a version, and then in one step (written beside
// it, then renamed over it), so a failed or broken download leaves the
// installed file as it was. A program package is only saved; the window hands
// it to the desktop.

#include "routines/uErrors.h"
#include "routines/uHTTPClient.h"
#include "settings/uUpdateCheck.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>
#include <vector>

// One ticked row of the update manager.
struct TUpdateDownloadJob
{
    int Row = -1; // the row it belongs to, reported back
    TUpdateItemKind Kind = uikReferenceDatabase;
    QString URL;      // on the download server
    QString FileName; // saved and installed under this name ("HTMLTagDB.db")
    // Whether the URL may be asked; failed with why not (plain HTTP not allowed).
    TStatus URLCheck;
    qint64 OfferedSize = -1; // from the version file; -1 when it gives none
    QByteArray SHA256;       // from the version file; empty when it gives none
    bool SHA256Invalid = false; // the version file gives something that is no SHA-256
};

struct TUpdateDownloadPlaces
{
    QString DownloadFolder; // where a program package is saved
    QString SettingsFolder; // where the reference databases are installed
    QString DatabasePassword;
    THTTPClientSettings HTTP;
};

// Checks `candidate` (a downloaded file beside the installed one) as the
// reference database `fileName` and renames it over the installed file in
// `folder` (of whatever letter case). When that fails, the installed file is
// untouched and the candidate left for the caller.
TStatus InstallReferenceDatabase(const QString &candidate, const QString &folder, const QString &fileName,
                                 const QString &password);

class TUpdateDownloader : public QThread
{
    Q_OBJECT
public:
    TUpdateDownloader(std::vector<TUpdateDownloadJob> jobs, TUpdateDownloadPlaces places, QObject *parent = nullptr);
    ~TUpdateDownloader() override;

    // No further item starts; the one in progress finishes. Any thread.
    void StopAfterCurrent();
    // As StopAfterCurrent, and the download in progress ends at once (discarded).
    void Abort();
    bool StopRequested() const { return FStop.load(); }

signals:
    void ItemStarted(int row);
    void ItemProgress(qint64 received, qint64 expected);
    // An item ended: saved or installed as `path`, or not with `error` saying why.
    void ItemFinished(int row, const QString &path, const QString &error);

protected:
    void run() override;

private:
    // The path the item was saved or installed as.
    TResult<QString> Download(const TUpdateDownloadJob &job);
    TResult<QString> DownloadDatabase(const TUpdateDownloadJob &job);
    TResult<QString> DownloadPackage(const TUpdateDownloadJob &job);
    // Ok when the download has exactly the size the version file announced (or it announced none).
    static TStatus CheckSize(const TUpdateDownloadJob &job, qint64 size);
    // Ok when the downloaded bytes are what the version file offered.
    static TStatus CheckSHA256(const TUpdateDownloadJob &job, const QByteArray &sha256);

    std::vector<TUpdateDownloadJob> FJobs;
    TUpdateDownloadPlaces FPlaces;
    std::atomic<bool> FStop{false};
    THTTPClient FClient;
};
