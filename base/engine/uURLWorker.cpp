#include "engine/uURLWorker.h"

#include "routines/uCharsetDecoder.h"
#include "engine/uCrawlMessages.h"
#include "routines/uDateTimeTexts.h"
#include "engine/uDomainCrawler32.h"
#include "routines/uExceptionText.h"
#include "routines/uGlobalRoutines.h"
#include "routines/uGooglePR.h"
#include "routines/uMimeTypeTable.h"
#include "engine/uPageAnalysis.h"
#include "engine/uURLPreparation.h"
#include "engine/uResultWriter.h"
#include "resultdb/uRedirectList.h"
#include "resultdb/uURLRowStatements.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <algorithm>
#include <exception>
#include <limits>
#include <unistd.h>

namespace {

// The size columns hold 32 bits: a larger size (a server may announce any) is
// stored as the largest they can hold, never as a wrapped negative number.
qint32 StoredSize(int64_t size)
{
    return qint32(std::min<int64_t>(size, std::numeric_limits<qint32>::max()));
}

// Bodies above this size are cut: a page this large is not a page a site
// means to be read, and the crawl must not run out of memory on it. The
// source stored of a page is no longer either (in bytes, as UTF-8).
constexpr qint64 MaxPageBodySize = 32 * 1024 * 1024;

// Characters at the start of text whose UTF-8 form fits into maxBytes.
qsizetype Utf8PrefixLength(const QString &text, qint64 maxBytes)
{
    const qsizetype n = text.size();
    if (qint64(n) * 3 <= maxBytes)
        return n;
    qint64 bytes = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode());
        const int length = c < 0x80 ? 1 : c < 0x800 ? 2 : pair ? 4 : 3;
        if (bytes + length > maxBytes)
            return i;
        bytes += length;
        if (pair)
            ++i;
    }
    return n;
}

const QStringList ParsableMimeTypes = {QStringLiteral("text/html"),        QStringLiteral("application/xml"),
                                       QStringLiteral("application/x-httpd-php"), QStringLiteral("text/css"),
                                       QStringLiteral("text/xml"),         QStringLiteral("application/xhtml+xml")};

quint32 TickCount()
{
    static const QElapsedTimer start = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return quint32(start.elapsed());
}

QString ListText(const QStringList &list);

QString ListText(const TSortedStringList &list)
{
    return ListText(list.SortedEntries());
}

QString ListText(const QStringList &list)
{
    QString text;
    for (const QString &entry : list)
        text += entry + QStringLiteral("\r\n");
    return text;
}

QThread::Priority ThreadPriority(int ordinal)
{
    static const QThread::Priority priorities[] = {QThread::IdlePriority,   QThread::LowestPriority,
                                                   QThread::LowPriority,    QThread::NormalPriority,
                                                   QThread::HighPriority,   QThread::HighestPriority,
                                                   QThread::TimeCriticalPriority};
    return priorities[qBound(0, ordinal, 6)];
}

bool SameRedirects(const THTTPResponse &a, const THTTPResponse &b)
{
    return std::equal(a.Redirects.begin(), a.Redirects.end(), b.Redirects.begin(), b.Redirects.end(),
                      [](const THTTPRedirect &x, const THTTPRedirect &y) {
                          return x.Location == y.Location && x.StatusCode == y.StatusCode;
                      });
}

} // namespace

TURLWorker::TURLWorker(int ThreadCounter, const TDomainCrawler &crawler)
    : FRecordsHandle(crawler.RecordsHandle()),
      FProgressHandle(crawler.ProgressHandle()),
      FCreationDelay(crawler.FCreationDelay),
      FParsedURLProtocol(GetURLProtocol(crawler.FAnalyseURL)),
      FThreadPrio(crawler.FThreadPrio),
      FAnalyseOnlySingleURL(crawler.FAnalyseOnlySingleURL),
      FMaxRetryCount(crawler.FMaxRetryCount),
      FMaxSleepTime(crawler.FMaxSleepTime),
      FMaxAnalysisItems(qint32(crawler.FMaxAnalysisItems)),
      FDetectCSSFiles(crawler.FDetectCSSFiles),
      FDetectXMLFiles(crawler.FDetectXMLFiles),
      FStripOffParams(crawler.FStripOffParams),
      FSleepTimeIncrementor(crawler.FSleepTimeIncrementor),
      FDetectHTags(crawler.FDetectHTags),
      FMaxURLLevel(crawler.FMaxURLLevel),
      FRootURL(crawler.FAnalyseURL),
      FThreadCounter(ThreadCounter),
      FPageRankServiceURL(crawler.FPageRankServiceURL),
      FCrawler(const_cast<TDomainCrawler &>(crawler)),
      FRequestSettings(crawler.RequestSettings())
{
    Reset();
}

TURLWorker::~TURLWorker()
{
    requestInterruption();
    AbortRequest();
    wait();
}

void TURLWorker::HandOverWork()
{
    {
        std::lock_guard<std::mutex> lock(FWorkMutex);
        FWorkStatus.store(1, std::memory_order_release);
    }
    FWorkSignal.notify_one();
}

void TURLWorker::AbortRequest()
{
    {
        std::lock_guard<std::mutex> lock(FWorkMutex);
        if (idHTTP)
            idHTTP->Abort();
    }
    FWorkSignal.notify_one();
}

bool TURLWorker::SleepInterruptibly(qint64 ms)
{
    QDeadlineTimer deadline(ms);
    std::unique_lock<std::mutex> lock(FWorkMutex);
    while (!isInterruptionRequested() && !deadline.hasExpired())
        FWorkSignal.wait_for(lock, std::chrono::milliseconds(qMin<qint64>(25, deadline.remainingTime())));
    return !isInterruptionRequested();
}

bool TURLWorker::WaitForWork()
{
    std::unique_lock<std::mutex> lock(FWorkMutex);
    while (FWorkStatus.load(std::memory_order_acquire) != 1 && !isInterruptionRequested())
        FWorkSignal.wait_for(lock, std::chrono::milliseconds(25));
    return !isInterruptionRequested();
}

QString TURLWorker::Tid() const
{
    return QString::number(FOSThreadId);
}

void TURLWorker::Log(TEngineError error)
{
    if (error.Source.isEmpty())
        error.Source = Tid();
    FCrawler.LogEngineError(error);
}

void TURLWorker::Execute()
{
    FOSThreadId = qint64(gettid());
    setPriority(ThreadPriority(FThreadPrio));
    if (!SleepInterruptibly(qint64(FThreadCounter) * 25))
        return;
    // Without the result database the worker still fetches; nothing is written.
    if (TResultWriter *writer = FCrawler.FResultWriter.get(); writer && writer->Available())
        FWriter = writer;
    if (TResultWriter *writer = FCrawler.FLinkRowWriter.get(); writer && writer->Available())
        FLinkRowWriter = writer;
    if (!SleepInterruptibly(FCreationDelay))
        return;
    {
        std::lock_guard<std::mutex> lock(FWorkMutex);
        idHTTP = std::make_unique<THTTPClient>();
    }
    idHTTP->Settings() = FRequestSettings;
    idHTTP->Settings().MaxBodySize = MaxPageBodySize;
    idHTTP->SetEventHandler([this](const QString &text) { OnConnectionEvent(text); });

    while (!isInterruptionRequested()) {
        if (FAnalyseOnlySingleURL ||
            (FCrawler.FProgressData->FAnalysed > 0 && FMaxAnalysisItems > 0 &&
             FCrawler.FProgressData->FAnalysed >= FMaxAnalysisItems))
            FAddBlocker = true;
        while (FCrawler.FPaused && !isInterruptionRequested())
            SleepInterruptibly(25);
        if (!WaitForWork())
            break;
        if (FCurrentURL.isEmpty()) {
            SleepInterruptibly(25);
            continue;
        }
        FWorkStatus.store(1, std::memory_order_relaxed);
        FCrawler.FProgressData->Increment(&TProgressData::FActiveThreads);
        if (!ProcessURL())
            SendBack();
    }
    std::lock_guard<std::mutex> lock(FWorkMutex);
    idHTTP.reset();
}

bool TURLWorker::ProcessURL()
{
    try {
        if (!SleepInterruptibly(FSleepTime))
            return false;
        FTimeStart = TickCount();
        FUpperCaseCurrentURL = FCurrentURL.toUpper();
        const bool valid = ValidURL(FUpperCaseCurrentURL);
        if (valid) {
            switch (RobotsVerdict()) {
            case TRobotsVerdict::Unknown:
                return false;
            case TRobotsVerdict::Blocked:
                // Listed with its reason, never asked for.
                FFailureReason = TSiteRobotsTxt::BlockedReason;
                FCurrentURLFailureStatus = ufsBlockedByRobotsTxt;
                break;
            case TRobotsVerdict::Allowed:
                if (!Fetch())
                    return false;
                break;
            }
        } else {
            if (!FUpperCaseCurrentURL.contains(QLatin1String("DATA:")))
                Log({.Message = QStringLiteral("VALIDURL = FALSE - ") + FUpperCaseCurrentURL});
            FCurrentServer.clear();
            if (FUpperCaseCurrentURL.contains(QLatin1String("DATA:"))) {
                const qsizetype semicolon = FCurrentURL.indexOf(QLatin1Char(';'));
                FCurrentMimeType = semicolon < 0 ? QString() : FCurrentURL.mid(5, semicolon - 5);
                if (FCurrentURLFailureStatus == ufsNotAnalysed)
                    FCurrentURLFailureStatus = ufsEmbeddedData;
            } else if (FCurrentURLFailureStatus == ufsNotAnalysed) {
                FCurrentURLFailureStatus = ufsFaultyLink;
            }
            FCurrentCharset.clear();
            FCurrentRequestDateTime.clear();
            FCurrentLastUpdated = QDateTime();
        }
        if (valid)
            ComputeURLLevel();
        if (!FCurrentMimeType.isEmpty())
            FCrawler.AddMimeType(FCurrentMimeType);
        if (FCrawler.FDetectGooglePR && (FCurrentMimeType == QLatin1String("text/html") ||
                                          FCurrentMimeType == QLatin1String("application/x-httpd-php")))
            FCurrentPageRank = GetPageRank(FCurrentURL, FPageRankServiceURL);
        CountPageRank();

        TPageAnalysisSettings settings;
        settings.FDetectHTags = FDetectHTags;
        settings.FDetectXMLFiles = FDetectXMLFiles;
        settings.FDetectCSSFiles = FDetectCSSFiles;
        settings.FMaxURLLevel = FMaxURLLevel;
        settings.FMinTitleLength = FCrawler.FMinTitleLength;
        settings.FMaxTitleLength = FCrawler.FMaxTitleLength;
        settings.FMinDescriptionLength = FCrawler.FMinDescriptionLength;
        settings.FMaxDescriptionLength = FCrawler.FMaxDescriptionLength;
        settings.FMinKeywordsLength = FCrawler.FMinKeywordsLength;
        settings.FMaxKeywordsLength = FCrawler.FMaxKeywordsLength;
        AnalysePage(*this, settings, *FCrawler.FGlobalAnalysisData,
                    [this](const QString &text, quint16 kind) { AddURLItem(text, kind); });
    } catch (const std::exception &e) {
        // The URL is finished with what is known, and the worker goes on.
        Log({.Code = 100090, .Message = ExceptionText(e), .Details = {FCurrentURL}});
    }
    WriteResults();
    return true;
}

void TURLWorker::TakeResponseFacts(const THTTPResponse &response)
{
    TempRAWHeader = response.RawHeaders.join(QStringLiteral("\r\n"));
    FCurrentHTTPStatus = response.StatusCode;
    FCurrentServer = response.Header(QStringLiteral("Server"));
    FCurrentMimeType = response.MediaType;
    FCurrentCharset = response.Charset;
    FCurrentRequestDateTime =
        response.DateTime.isValid() ? DateTimeText(response.DateTime.toLocalTime()) : QString();
    FCurrentLastUpdated = response.LastModifiedTime;
}

void TURLWorker::AddRedirects(const THTTPResponse &response)
{
    // Numbered per request, as the client counts them.
    int number = 0;
    for (const THTTPRedirect &r : response.Redirects)
        FTempRedirectList << RedirectListEntry({r.Location, r.Method, QString::number(++number), r.StatusCode});
}

bool TURLWorker::IsRedirectOfItsOwn(const THTTPResponse &response, const QString &requestURL)
{
    // A site that sends the client back to the same URL (to set a cookie)
    // answers with that URL's page in the end: the page is the URL's answer.
    return !response.Redirects.isEmpty() && !(response.Success && response.FinalURL == requestURL);
}

void TURLWorker::TakeRedirect(const THTTPResponse &response)
{
    const THTTPRedirect &first = response.Redirects.first();
    AddRedirects(response);
    // The URL's own answer; the target's page, type and size are the target's.
    FCurrentHTTPStatus = first.StatusCode;
    TempRAWHeader = first.RawHeaders.join(QStringLiteral("\r\n"));
    FCurrentServer = HeaderValue(first.RawHeaders, QStringLiteral("Server"));
    FCurrentMimeType.clear();
    FCurrentCharset.clear();
    FCurrentLastUpdated = QDateTime();
    FResponseContentLength = -1;
    // A loop or a chain beyond the limit: the reason is kept with the URL too.
    if (response.RedirectFailed) {
        FFailureReason = response.ErrorMessage;
        Log({.Code = first.Method == QLatin1String("HEAD") ? 100050 : 100070, .Message = response.ErrorMessage,
             .Request = first.Method});
    }
    // The target is a URL of its own, linked from this one as by a link on the page.
    if (FCurrentURLLocation == 0)
        AddURLItem(first.Location, ckRedirectLocation,
                   QStringLiteral("HTTP %1 Location: %2").arg(first.StatusCode).arg(first.Location));
}

void TURLWorker::TakeContentLength(const THTTPResponse &response)
{
    FResponseContentLength = response.ContentLength;
    if (FResponseContentLength < 0 && !response.Body.isEmpty())
        FResponseContentLength = response.Body.size();
    FCurrentContentLength = FResponseContentLength;
}

// Status and retry handling of a failed request; false when it was aborted.
bool TURLWorker::HandleFailedRequest(const THTTPResponse &response, bool head)
{
    if (response.Aborted)
        return false;
    const QString &msg = response.ErrorMessage;
    if (head) {
        if (!msg.contains(QLatin1String("404")) && !msg.contains(QLatin1String("DATA:")))
            Log({.Code = 100050, .Message = msg, .Request = QStringLiteral("HEAD")});
    } else {
        Log({.Code = 100070, .Message = msg, .Request = QStringLiteral("GET")});
    }
    FCurrentHTTPStatus = response.StatusCode;
    if (response.StatusCode >= 0)
        FCurrentMimeType = response.MediaType;
    // Without an answer (no such host, refused, time-out, TLS ...), or with one whose
    // transfer broke off (a body shorter than announced, a read time-out), libcurl's
    // error is the reason.
    if (response.StatusCode < 400)
        FFailureReason = msg;
    // A status below 400 whose answer then broke off is no success.
    if (response.StatusCode >= 0 && response.StatusCode < 400)
        FCurrentURLFailureStatus = ufsTransferFailed;
    // A definitive answer (a missing page, say) comes from a healthy server:
    // asking again brings the same answer, and no back-off is due.
    if (FCurrentHTTPStatus >= 400 && !IsDefinitiveHTTPStatus(FCurrentHTTPStatus)) {
        ++FCurrentRetryCount;
        if (FSleepTime < FMaxSleepTime)
            FSleepTime += FSleepTimeIncrementor;
        TakeRetryAfter(response);
    }
    return true;
}

void TURLWorker::TakeRetryAfter(const THTTPResponse &response)
{
    if (response.StatusCode != 429 && response.StatusCode != 503)
        return;
    // Counted from the server's own clock when it sent one.
    const QDateTime now = response.DateTime.isValid() ? response.DateTime : QDateTime::currentDateTimeUtc();
    const std::optional<qint64> seconds = RetryAfterSeconds(response.Header(QStringLiteral("Retry-After")), now);
    if (!seconds)
        return;
    const qint64 wanted = *seconds > FMaxSleepTime / 1000 ? qint64(FMaxSleepTime) : *seconds * 1000;
    FSleepTime = qMax<int64_t>(FSleepTime, wanted);
}

bool TURLWorker::Fetch()
{
    QString encoded;
    const QString requestURL = URLEncode(FCurrentURL, &encoded) ? encoded : FCurrentURL;

    const THTTPResponse head = idHTTP->Head(requestURL);
    if (head.Aborted)
        return false;
    if (IsRedirectOfItsOwn(head, requestURL)) {
        TakeRedirect(head);
        return true;
    }
    AddRedirects(head);
    TakeContentLength(head);
    if (head.Success)
        TakeResponseFacts(head);
    else if (!HandleFailedRequest(head, true))
        return false;
    if (!FCurrentMimeType.isEmpty())
        FCrawler.AddMimeType(FCurrentMimeType);

    // Only the server's Content-Type is stored; the file name decides whether a
    // page that did not say its type, or whose HEAD failed, is asked for by GET.
    const QString requestType =
        head.Success && !FCurrentMimeType.isEmpty() ? FCurrentMimeType : MimeTypeOfURLFileName(FCurrentURL);
    if (ParsableMimeTypes.contains(requestType) && FCurrentURLLocation == 0) {
        const THTTPResponse get = idHTTP->Get(requestURL);
        if (get.Aborted)
            return false;
        if (IsRedirectOfItsOwn(get, requestURL)) {
            TakeRedirect(get);
            return true;
        }
        if (!SameRedirects(head, get)) // one chain is enough when both requests went the same way
            AddRedirects(get);
        TakeContentLength(get);
        if (get.Success) {
            FURLSource = get.Body;
            // A server that refuses HEAD (405, or even 404) or leaves its type
            // out there answers the GET: that answer is the URL's.
            if (!head.Success || FCurrentMimeType.isEmpty()) {
                TakeResponseFacts(get);
                FFailureReason.clear();
                FCurrentURLFailureStatus = ufsNotAnalysed;
            }
            if (TempRAWHeader.isEmpty())
                TempRAWHeader = get.RawHeaders.join(QStringLiteral("\r\n"));
        } else if (!HandleFailedRequest(get, false)) {
            return false;
        }
    }
    return true;
}

TRobotsVerdict TURLWorker::RobotsVerdict()
{
    if (!FCrawler.FRespectRobotsTxt)
        return TRobotsVerdict::Allowed;
    return FCrawler.FRobotsTxt.Verdict(FCurrentURL, [this](const QString &url) {
        // Its own bound, and no lines in the connection log of the URL being worked on.
        THTTPClientSettings &settings = idHTTP->Settings();
        settings.MaxBodySize = MaxRobotsTxtSize;
        idHTTP->SetEventHandler({});
        QString encoded; // a host of other letters than ASCII, as every request has it
        const THTTPResponse response = idHTTP->Get(URLEncode(url, &encoded) ? encoded : url);
        settings.MaxBodySize = MaxPageBodySize;
        idHTTP->SetEventHandler([this](const QString &text) { OnConnectionEvent(text); });
        return response;
    });
}

void TURLWorker::ComputeURLLevel()
{
    QString s = StripURLQuery(FCurrentURL);
    const qsizetype protocol = s.indexOf(FParsedURLProtocol);
    if (protocol >= 0 && !FParsedURLProtocol.isEmpty())
        s.remove(protocol, FParsedURLProtocol.size());
    const qsizetype separator = s.indexOf(QLatin1String("://"));
    if (separator >= 0)
        s.remove(separator, 3);
    if (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    FCurrentURLLevel = CountChar(s, QLatin1Char('/'));
}

void TURLWorker::CountPageRank()
{
    if (FCurrentPageRank >= 0 && FCurrentPageRank <= 10)
        ++TempGLOBALURLWITHPAGERANK[FCurrentPageRank];
    else if (FCurrentPageRank == -1)
        ++TempGLOBALURLWITHUNKNOWNPAGERANK;
}

void TURLWorker::OnConnectionEvent(const QString &text)
{
    FTempConnectionList << CurrentDateTimeText() + QStringLiteral(" - ") + text;
}

void TURLWorker::SubmitPage(TPageWrite page)
{
    // The link rows (the bulk of what a crawl writes) go to a writer of their
    // own; the other writer also writes the rows of new URLs, which workers wait for.
    if (FLinkRowWriter && !FPageLinkRows.empty()) {
        TPageWrite links;
        links.Tid = Tid();
        links.LinkRows.swap(FPageLinkRows);
        FLinkRowWriter->Submit(std::move(links));
    }
    FPageLinkRows.clear();
    if (FWriter && (page.Source || page.Update)) {
        page.Tid = Tid();
        FWriter->Submit(std::move(page));
    }
}

void TURLWorker::AddURLItem(const QString &text, quint16 kind, const QString &linkSource)
{
    FCrawler.FProgressData->Increment(&TProgressData::FProcessed);
    if (FAddBlocker || IsBlockedCandidateText(text))
        return;
    TURLPreparationContext context{FCurrentRootURL, FRootURL, FParsedURLProtocol, FCurrentURL, FTempTagBase};
    const QStringList candidates =
        ExtractURLCandidates(context, text, kind, [this](const QString &msg, const QString &candidate) {
            Log({.Code = 100040, .Message = msg, .Details = {candidate}});
        });
    FCurrentRootURL = context.FCurrentRootURL;
    if (candidates.isEmpty())
        return;
    const QString source = linkSource.isEmpty() ? LinkSourceOf(text) : linkSource;
    for (const QString &candidate : candidates)
        AddItemToDataBase(candidate, source);
}

void TURLWorker::AddItemToDataBase(const QString &CurrentURLString, const QString &CurrentLinkSource)
{
    if (CurrentURLString.isEmpty() || CurrentLinkSource.isEmpty()) {
        Log({.Code = 100030, .WithMessage = false});
        return;
    }
    const QString u = StripURLAnchorAndParams(CurrentURLString, FStripOffParams);
    const bool internal = FCrawler.IsInternalURL(u, FCurrentRootURL);
    {
        QMutexLocker locker(&FCrawler.FGlobalAnalysisData->Lock);
        if (internal) {
            ++FCurrentInternalLinks;
            ++FCrawler.FGlobalAnalysisData->FGlobalInternalLinks;
        } else {
            ++FCurrentExternalLinks;
            ++FCrawler.FGlobalAnalysisData->FGlobalExternalLinks;
        }
    }
    FTempLinkList.AddSorted(u + QStringLiteral("#|LS|#"));
    PostLinkProgressMessage(FProgressHandle);

    TResultURLDictionary &dictionary = *FCrawler.ResultURLDictionary;
    TURLNodeTreeData *added = nullptr;
    {
        QMutexLocker locker(&dictionary.Lock);
        if (!dictionary.Find(u)) {
            auto record = std::make_unique<TURLNodeTreeData>();
            record->URL = u;
            record->URLSource = CurrentLinkSource;
            if (!dictionary.Reserve(std::move(record), &added))
                Log({.Code = 100000, .Message = QStringLiteral("Duplicates not allowed")});
        }
    }
    if (added) {
        // The row is written while the record is only reserved: other workers
        // already see the URL as known, but nobody gets the record before it
        // has its row. The lock is not held meanwhile, since the writer may be
        // busy with a commit, and the window takes the lock for every cell it paints.
        if (FWriter) {
            const TResult<qint32> id = FWriter->InsertURLRow(u, CurrentLinkSource);
            if (!id.Ok()) {
                // The query's own error line, then the step's.
                Log({.Code = 100120, .Message = id.Error(), .Details = {QStringLiteral("QSqlQuery")}});
                Log({.Code = 100010, .Message = id.Error(), .Details = {u},
                     .Operation = QStringLiteral("AddItemToDataBase - Insert AnalyseResultURLTable")});
            }
            QMutexLocker locker(&dictionary.Lock);
            added->DataSetID = id.ValueOr(-1);
        }
        qsizetype known;
        {
            QMutexLocker locker(&dictionary.Lock);
            dictionary.Publish(added);
            known = dictionary.Count();
        }
        PostRecordsAddedMessage(FRecordsHandle, known);
        FCrawler.FProgressData->Increment(&TProgressData::FAdded);
        FCrawler.NotifyChange();
    }

    // Written with the rest of the page, when the page is done.
    if (FLinkRowWriter)
        FPageLinkRows.push_back({FCurrentID, u, FCurrentURL, CurrentLinkSource});
}

void TURLWorker::WriteResults()
{
    FTimeStop = TickCount();
    const bool finished = FCurrentRetryCount >= FMaxRetryCount || FCurrentHTTPStatus < 400 ||
                          IsDefinitiveHTTPStatus(FCurrentHTTPStatus) || FCurrentURLFailureStatus != ufsNotAnalysed;
    if (!finished) {
        {
            TResultURLDictionary &dictionary = *FCrawler.ResultURLDictionary;
            QMutexLocker locker(&dictionary.Lock);
            if (TURLNodeTreeData *record = dictionary.Find(FCurrentURL)) {
                record->URLHttpStatus = FCurrentHTTPStatus;
                record->SetMimeType(FCurrentMimeType);
                record->URLStatus = usNotAnalysed;
                record->URLFailureStatus = ufsNotAnalysed;
                record->URLRetryCount = FCurrentRetryCount;
                dictionary.MarkWaitingAgain(record);
            }
        }
        SubmitPage({});
        FinishHandOver();
        return;
    }

    const int status = FCurrentHTTPStatus;
    if (status != -1) {
        if (status >= 100 && status <= 199) ++TempGLOBALURLWITHHTTPSTATUS1XX;
        else if (status >= 200 && status <= 299) ++TempGLOBALURLWITHHTTPSTATUS2XX;
        else if (status >= 300 && status <= 399) ++TempGLOBALURLWITHHTTPSTATUS3XX;
        else if (status >= 400 && status <= 499) ++TempGLOBALURLWITHHTTPSTATUS4XX;
        else if (status >= 500 && status <= 599) ++TempGLOBALURLWITHHTTPSTATUS5XX;
        else if (status >= 900 && status <= 999) ++TempGLOBALURLWITHHTTPSTATUS9XX;
    }
    {
        TGlobalAnalysisData &g = *FCrawler.FGlobalAnalysisData;
        QMutexLocker locker(&g.Lock);
        g.FGLOBALURLWITHHTTPSTATUS1XX += TempGLOBALURLWITHHTTPSTATUS1XX;
        g.FGLOBALURLWITHHTTPSTATUS2XX += TempGLOBALURLWITHHTTPSTATUS2XX;
        g.FGLOBALURLWITHHTTPSTATUS3XX += TempGLOBALURLWITHHTTPSTATUS3XX;
        g.FGLOBALURLWITHHTTPSTATUS4XX += TempGLOBALURLWITHHTTPSTATUS4XX;
        g.FGLOBALURLWITHHTTPSTATUS5XX += TempGLOBALURLWITHHTTPSTATUS5XX;
        g.FGLOBALURLWITHHTTPSTATUS9XX += TempGLOBALURLWITHHTTPSTATUS9XX;
    }

    // The analysis is done: its forms of the page (each as large as the page)
    // go before the stored form is made, so that a worker holds few at a time.
    FURLSourceString = QString();
    FUpperCaseURLSourceString = QString();
    if (FWriter) {
        // The server's character set, else the one the page declares (its meta
        // tag or XML declaration): the encoding the page was read in.
        const QString charset = !FCurrentCharset.isEmpty() ? FCurrentCharset : DeclaredCharset(FURLSource);
        TPageWrite page;
        if (!FCurrentURLSourceString.isEmpty()) {
            FCurrentURLSourceString = QString();
            // The body as the page is written, in its own character set.
            QString source = DecodeText(FURLSource, FCurrentCharset).Text;
            FURLSource = QByteArray();
            if (const qsizetype kept = Utf8PrefixLength(source, MaxPageBodySize); kept < source.size()) {
                source.truncate(kept);
                source.squeeze();
            }
            page.Source = std::move(source);
            page.SourceParentID = FCurrentID;
            page.SourceURL = FCurrentURL;
        }
        TURLRowUpdate &update = page.Update.emplace();
        update.ID = FCurrentID;
        update.URL = FCurrentURL;
        update.Values.reserve(80);
        auto bind = [&update](const char *column, const QVariant &value) { update.Values.emplace_back(column, value); };
        bind("RETRYCOUNT", FCurrentRetryCount);
        bind("HTTPSTATUS", FCurrentHTTPStatus);
        bind("STATUS", int(usAnalysed));
        bind("PAGERANK", FCurrentPageRank);
        bind("CONTENTLENGTH", StoredSize(FCurrentContentLength));
        bind("INTERNALLINKS", FCurrentInternalLinks);
        bind("EXTERNALLINKS", FCurrentExternalLinks);
        bind("ANALYSISTIME", qint32(FTimeStop - FTimeStart));
        bind("MIMETYPE", FCurrentMimeType);
        bind("REQUESTDATETIME", FCurrentRequestDateTime);
        bind("CHARSET", charset);
        bind("SERVER", FCurrentServer);
        bind("LOCATION", FCurrentURLLocation);
        bind("TITLE", FTempTagTitle);
        bind("TITLELENGTH", qint32(FTempTitleLength));
        bind("DOCTYPE", FTempTagDocType);
        bind("BASE", FTempTagBase);
        bind("ALTERNATE", ListText(FTempAlternateList));
        bind("CANONICAL", ListText(FTempCanonicalList));
        bind("KEYWORDS", FTempTagKeywords);
        bind("KEYWORDSLENGTH", qint32(FTempKeywordsLength));
        bind("KEYWORDSCOUNT", qint32(FTempKeywordsCount));
        bind("DESCRIPTION", FTempTagDescription);
        bind("DESCRIPTIONLENGTH", qint32(FTempDescriptionLength));
        bind("METATAGLIST", ListText(FTempTagList));
        bind("HTAGLIST", ListText(FTempHTagList));
        bind("LINKLIST", ListText(FTempLinkList));
        bind("SITESIZE", StoredSize(FCurrentSiteSize));
        bind("REDIRECTLIST", ListText(FTempRedirectList));
        bind("HTMLTAGDATA", ListText(FTempHTMLTagList));
        bind("CSSTAGDATA", ListText(FTempCSSTagList));
        bind("ROBOTS", FCurrentRobotsTag);
        bind("REFRESH", FCurrentRefreshTag);
        bind("EXPIRES", FCurrentExpiresTag);
        bind("REVISIT", FCurrentRevisitTag);
        bind("ABSTRACT", FCurrentAbstractTag);
        bind("GOOGLEBOT", FCurrentGoogleBotTag);
        bind("CONNECTIONLIST", ListText(FTempConnectionList));
        bind("URLCONTENT", FTempURLContent);
        bind("LASTUPDATED", FCurrentLastUpdated.isValid() ? FCurrentLastUpdated.toLocalTime()
                                                           : URLRowStatements::ZeroDateTime());
        bind("WORDCOUNT", qint32(FCurrentWordCount));
        bind("DIFFERENTWORDCOUNT", qint32(FCurrentDifferentWordCount));
        bind("CONTENTSOURCERATIO", FCurrentContentSourceRatio);
        bind("URLLEVEL", FCurrentURLLevel);
        bind("CHARCOUNT", qint32(FCurrentCharCount));
        bind("FBLIKES", TempLikeCnt);
        bind("FBSHARES", TempShareCnt);
        bind("FBCOMMENTS", TempCommentCnt);
        bind("FBTOTAL", TempTotalCnt);
        bind("FBCLICKS", TempClickCnt);
        bind("FBCOMMENTSBOX", TempCommentsBoxCnt);
        bind("PINTEREST", TempPinterestCnt);
        bind("LINKEDIN", TempLinkedInCnt);
        bind("GPLUS", TempGPlusCnt);
        bind("URLH1COUNT", qint32(TempH1TagCount));
        bind("URLH2COUNT", qint32(TempH2TagCount));
        bind("URLH3COUNT", qint32(TempH3TagCount));
        bind("URLH4COUNT", qint32(TempH4TagCount));
        bind("URLH5COUNT", qint32(TempH5TagCount));
        bind("URLH6COUNT", qint32(TempH6TagCount));
        bind("KEYWORDSINTITLETAG", qint32(FTempKeywordsinTitleTag));
        bind("KEYWORDSINTITLETAGLIST", ListText(FTempKeywordsInTitleTagList));
        bind("KEYWORDSINDESCRIPTIONTAG", qint32(FTempKeywordsinDescriptionTag));
        bind("KEYWORDSINDESCRIPTIONTAGLIST", ListText(FTempKeywordsInDescriptionTagList));
        bind("KEYWORDSINHTAGS", qint32(FTempKeywordsInHTags));
        bind("KEYWORDSINHTAGSLIST", ListText(FTempKeywordsInHTagsList));
        bind("INLINECSSSTYLES", qint32(FTempInlineStyleCounter));
        bind("URLLENGTH", qint32(FCurrentURL.size()));
        bind("FAILURESTATUS", int(FCurrentURLFailureStatus));
        bind("RAWHEADER", TempRAWHeader);
        bind("FAILUREREASON", FFailureReason);
        // Only a page read as HTML has them; other rows keep NULL.
        if (FCurrentURLFailureStatus == ufsNoFailure && FTempTitleCount >= 0) {
            bind("BODYHASH", FBodyHash);
            bind("TITLECOUNT", qint32(FTempTitleCount));
            bind("DESCRIPTIONCOUNT", qint32(FTempDescriptionCount));
        }
        SubmitPage(std::move(page));
    } else {
        FPageLinkRows.clear();
    }
    FCurrentURLSourceString.clear();

    {
        TResultURLDictionary &dictionary = *FCrawler.ResultURLDictionary;
        QMutexLocker locker(&dictionary.Lock);
        if (TURLNodeTreeData *record = dictionary.Find(FCurrentURL)) {
            record->URLHttpStatus = FCurrentHTTPStatus;
            record->SetMimeType(FCurrentMimeType);
            record->URLStatus = usAnalysed;
            record->URLFailureStatus = FCurrentURLFailureStatus;
            record->URLRetryCount = FCurrentRetryCount;
            record->URLSource.clear();
        }
    }
    FCrawler.FProgressData->Increment(&TProgressData::FAnalysed);
    FinishHandOver();
}

// A URL whose request was cut off by Stop goes back as waiting, its row untouched.
void TURLWorker::SendBack()
{
    // Link rows of a page that was not finished are kept: they describe links that exist.
    SubmitPage({});
    {
        TResultURLDictionary &dictionary = *FCrawler.ResultURLDictionary;
        QMutexLocker locker(&dictionary.Lock);
        if (TURLNodeTreeData *record = dictionary.Find(FCurrentURL)) {
            record->URLStatus = usNotAnalysed;
            dictionary.MarkWaitingAgain(record);
        }
    }
    FinishHandOver();
}

void TURLWorker::FinishHandOver()
{
    FCrawler.FProgressData->Increment(&TProgressData::FActiveThreads, -1);
    PostProgressMessage(FProgressHandle);
    // After a failed request the delay carries over to this worker's next URL
    // (it grows with every failure up to its maximum); a success or a
    // definitive answer, both from a healthy server, clears it.
    const int64_t sleepTime =
        FCurrentHTTPStatus >= 400 && !IsDefinitiveHTTPStatus(FCurrentHTTPStatus) ? FSleepTime : 0;
    Reset();
    FSleepTime = sleepTime;
    FWorkStatus.store(0, std::memory_order_release);
    FCrawler.NotifyChange();
}

void TURLWorker::run()
{
    Execute();
    FCrawler.ThreadRunEnded();
}
