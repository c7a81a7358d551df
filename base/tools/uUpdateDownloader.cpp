/*
 * Downloads update items one after the other on a thread and installs reference databases. run()
 * walks the jobs in order and brackets each with ItemStarted and ItemFinished. Download() rejects
 * a job whose URL check failed or whose SHA-256 is invalid before any request, then branches by
 * kind. A database goes to a temporary file in the settings folder, is checked for size and hash,
 * and is installed by rename. A package goes through a QSaveFile that is committed only after the
 * same checks. FStop is read only between jobs; Abort() also aborts the shared client, so the
 * current transfer ends.
 */
#include "tools/uUpdateDownloader.h"

#include "tools/uDownloadToFile.h"
#include "settings/uReferenceDatabases.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

TStatus InstallReferenceDatabase(const QString &candidate, const QString &folder, const QString &fileName,
                                 const QString &password)
{
    // Looked into without firing anything before it is ever opened normally.
    const TStatus schema = ReferenceDatabases::CheckSchema(candidate, fileName);
    // The schema check runs before the file is ever opened with the password, which is the order
    // the version check below depends on.
    if (!schema.Ok())
        return TFailure{QCoreApplication::translate("TUpdateDownloader",
                                                    "The downloaded file is not the reference database %1 and has "
                                                    "been discarded: %2")
                            .arg(fileName, schema.Error())};
    if (ReferenceDatabases::Version(candidate, password).isEmpty())
        return TFailure{QCoreApplication::translate(
            "TUpdateDownloader", "The downloaded file is no readable reference database (it has no version).")};
    const QString installed = ReferenceDatabases::FilePath(folder, fileName);
    // rename() replaces the installed file in one step: a reader sees the old
    // file or the new one, never a part of either.
    if (std::rename(QFile::encodeName(candidate).constData(), QFile::encodeName(installed).constData()) != 0)
        return TFailure{
            QCoreApplication::translate("TUpdateDownloader", "The reference database could not be replaced: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno)))};
    return TStatus();
}

TUpdateDownloader::TUpdateDownloader(std::vector<TUpdateDownloadJob> jobs, TUpdateDownloadPlaces places, QObject *parent)
    : QThread(parent), FJobs(std::move(jobs)), FPlaces(std::move(places))
{
    // The client is configured once, so every job uses the same HTTP settings.
    FClient.Settings() = FPlaces.HTTP;
}

TUpdateDownloader::~TUpdateDownloader()
{
    // Aborting first ends a transfer in flight, so wait() does not block until it completes.
    Abort();
    wait();
}

void TUpdateDownloader::StopAfterCurrent()
{
    // Only the flag is set: the transfer in flight goes on, and run() sees the flag before the
    // next job.
    FStop.store(true);
}

void TUpdateDownloader::Abort()
{
    FStop.store(true);
    FClient.Abort();
}

void TUpdateDownloader::run()
{
    for (const TUpdateDownloadJob &job : FJobs) {
        // Jobs after a stop get neither ItemStarted nor ItemFinished, so their rows receive no
        // report at all.
        if (FStop.load())
            break;
        emit ItemStarted(job.Row);
        const TResult<QString> path = Download(job);
        // Every started job is answered by ItemFinished, whether Download succeeded or failed.
        emit ItemFinished(job.Row, path.ValueOr(QString()), path.Error());
    }
}

TResult<QString> TUpdateDownloader::Download(const TUpdateDownloadJob &job)
{
    // These two rejections happen before any request is made.
    if (!job.URLCheck.Ok())
        return TFailure{job.URLCheck.Error()};
    if (job.SHA256Invalid)
        return TFailure{tr("The version file gives no valid SHA-256 for %1.").arg(job.FileName)};
    if (job.Kind == uikReferenceDatabase)
        return DownloadDatabase(job);
    return DownloadPackage(job);
}

TStatus TUpdateDownloader::CheckSHA256(const TUpdateDownloadJob &job, const QByteArray &sha256)
{
    if (job.SHA256.isEmpty() || job.SHA256 == sha256)
        return TStatus();
    return TFailure{
        tr("The downloaded file %1 does not match its SHA-256 (%2 expected, %3 received) and has been discarded.")
            .arg(job.FileName, SHA256Text(job.SHA256), SHA256Text(sha256))};
}

TStatus TUpdateDownloader::CheckSize(const TUpdateDownloadJob &job, qint64 size)
{
    // An OfferedSize of -1 accepts any size. With 1000 bytes announced and 999 received, the check
    // fails.
    if (job.OfferedSize < 0 || size == job.OfferedSize)
        return TStatus();
    return TFailure{tr("The downloaded file %1 has %2 bytes instead of the announced %3 bytes and has been discarded.")
                        .arg(job.FileName)
                        .arg(size)
                        .arg(job.OfferedSize)};
}

TResult<QString> TUpdateDownloader::DownloadDatabase(const TUpdateDownloadJob &job)
{
    // Written beside the installed file, so that the rename stays on one file system.
    QDir().mkpath(FPlaces.SettingsFolder);
    // QTemporaryFile fills in the XXXXXX part so the name is unique. It removes the file on every
    // early return below.
    QTemporaryFile candidate(QDir(FPlaces.SettingsFolder).filePath(QLatin1Char('.') + job.FileName + QStringLiteral(".XXXXXX.download")));
    if (!candidate.open())
        return TFailure{tr("The file could not be written: %1").arg(candidate.errorString())};
    TFileDownload download;
    // The announced size serves as DownloadToFile's limit. Without an announcement,
    // MaxUnannouncedDownloadSize applies.
    download.MaxSize = job.OfferedSize >= 0 ? job.OfferedSize : MaxUnannouncedDownloadSize;
    download.ComputeSHA256 = true;
    download.Progress = [this](qint64 received, qint64 expected) { emit ItemProgress(received, expected); };
    TStatus done = DownloadToFile(FClient, job.URL, candidate, download);
    // The checks run in order: the transfer, then the size, then the hash. The first failure is
    // the error reported.
    if (done.Ok())
        done = CheckSize(job, download.Size);
    if (done.Ok())
        done = CheckSHA256(job, download.SHA256);
    if (!done.Ok())
        return TFailure{done.Error()};
    // Flushing and closing before the install puts every byte on disk before the schema check
    // opens the file by name.
    if (!candidate.flush())
        return TFailure{tr("The file could not be written: %1").arg(candidate.errorString())};
    candidate.close();
    done = InstallReferenceDatabase(candidate.fileName(), FPlaces.SettingsFolder, job.FileName, FPlaces.DatabasePassword);
    // On failure the candidate is still auto-removed when `candidate` goes out of scope.
    if (!done.Ok())
        return TFailure{done.Error()};
    // After the rename, the temporary file's name is the installed database, and auto-removal
    // would delete it.
    candidate.setAutoRemove(false); // it is the installed file now
    return ReferenceDatabases::FilePath(FPlaces.SettingsFolder, job.FileName);
}

TResult<QString> TUpdateDownloader::DownloadPackage(const TUpdateDownloadJob &job)
{
    QDir().mkpath(FPlaces.DownloadFolder);
    const QString target = QDir(FPlaces.DownloadFolder).filePath(job.FileName);
    // A symbolic link at the target is deleted first, so the saved file takes its place in the
    // download folder.
    if (QFileInfo(target).isSymLink())
        QFile::remove(target);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return TFailure{tr("The file could not be written: %1").arg(file.errorString())};
    TFileDownload download;
    download.MaxSize = job.OfferedSize >= 0 ? job.OfferedSize : MaxUnannouncedDownloadSize;
    download.ComputeSHA256 = true;
    download.Progress = [this](qint64 received, qint64 expected) { emit ItemProgress(received, expected); };
    TStatus done = DownloadToFile(FClient, job.URL, file, download);
    if (done.Ok())
        done = CheckSize(job, download.Size);
    if (done.Ok())
        done = CheckSHA256(job, download.SHA256);
    if (!done.Ok()) {
        // Discarding the unfinished write leaves any earlier file at the target as it was.
        file.cancelWriting();
        return TFailure{done.Error()};
    }
    // Only commit() puts the new file under the target name.
    if (!file.commit())
        return TFailure{tr("The file could not be written: %1").arg(file.errorString())};
    return target;
}
