#pragma once
// The per-URL state of a URL worker: everything fetching, page analysis,
// admission and result writing collect about the URL being worked on. The
// worker derives from it, so these are the worker's own fields; Reset returns
// them to their defaults after every URL.

#include "engine/uCrawlRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

// A string list whose entries are read in sorted order (duplicates kept, equal
// entries in the order they were added). Entries are appended and sorted once
// when the list is read: inserting each in place makes a page with 100 000
// links quadratic.
class TSortedStringList : public QStringList
{
public:
    void AddSorted(const QString &entry) { append(entry); }
    // The entries in sorted order.
    QStringList SortedEntries() const;
};

// A string list without duplicates, in the order of addition.
class TUniqueStringList : public QStringList
{
public:
    void AddUnique(const QString &entry)
    {
        if (!contains(entry))
            append(entry);
    }
};

class TURLWorkerState
{
public:
    TURLWorkerState() = default;
    TURLWorkerState(const TURLWorkerState &) = default;
    TURLWorkerState &operator=(const TURLWorkerState &) = default;
    virtual ~TURLWorkerState() = default;
    // Back to the defaults below, keeping FCurrentURLSourceString and the social counts.
    void Reset();

    // The URL being worked on (written by the distributor before FWorkStatus).
    QString FCurrentURL;
    QString FCurrentURLSource;
    QString FCurrentRootURL;
    qint32 FCurrentID = -1;
    qint32 FCurrentURLLocation = 0; // 0 internal, 1 external
    qint32 FCurrentRetryCount = 1;
    qint32 FCurrentURLLevel = -1;
    TURLNodeTreeData *FCurrentItem = nullptr;
    TURLFailureStatus FCurrentURLFailureStatus = ufsNotAnalysed;

    // The response.
    QByteArray FURLSource; // the body as fetched
    qint32 FCurrentHTTPStatus = -1;
    QString FCurrentServer;
    QString FCurrentMimeType;
    QString FCurrentCharset;
    QString FCurrentRequestDateTime;
    QString FUpperCaseCurrentURL;
    qint32 FCurrentPageRank = -1;
    int64_t FCurrentContentLength = -1;
    int64_t FCurrentSiteSize = -1;
    // Length of the last response: its Content-Length, or the bytes of a body
    // that came without one; -1 when unknown.
    int64_t FResponseContentLength = -1;
    QDateTime FCurrentLastUpdated; // invalid = 0 (none)
    quint32 FTimeStart = 0;
    quint32 FTimeStop = 0;
    int64_t FSleepTime = 0;
    QString TempRAWHeader;
    // Why the URL got no answer (libcurl's error, or a rule that kept it from
    // being fetched); empty when it was answered.
    QString FFailureReason;

    // Links of the page.
    qint32 FCurrentInternalLinks = 0;
    qint32 FCurrentExternalLinks = 0;

    // Lists.
    TSortedStringList FTempTagList;
    TSortedStringList FTempHTagList;
    TSortedStringList FTempLinkList;
    TSortedStringList FTempHTMLTagList;
    TSortedStringList FTempCSSTagList;
    QStringList FTempRedirectList;
    QStringList FTempConnectionList;
    QStringList FTempAlternateList;
    QStringList FTempCanonicalList;
    TUniqueStringList FTempKeywordsInTitleTagList;
    TUniqueStringList FTempKeywordsInDescriptionTagList;
    TUniqueStringList FTempKeywordsInHTagsList;

    // Meta tags.
    QString FCurrentRobotsTag;
    QString FCurrentRefreshTag;
    QString FCurrentExpiresTag;
    QString FCurrentRevisitTag;
    QString FCurrentGoogleBotTag;
    QString FCurrentAbstractTag;

    // Measures of analyses this program does not run (stay 0).
    int64_t FCurrentWordCount = 0;
    int64_t FCurrentDifferentWordCount = 0;
    double FCurrentContentSourceRatio = 0.0;
    int64_t FCurrentCharCount = 0;

    // Page facts.
    QString FTempTagKeywords;
    QString FTempTagTitle;
    QString FTempTagDescription;
    QString FTempTagDocType;
    QString FTempTagBase;
    qint32 FTempResult = -1;
    QString FTempKeyword;
    QString FTempTagName;
    QString FTempTagContent;
    QString FTempAltTagContent;
    QString FTempTitleTagContent;
    qint32 FTempResultCounter = 0;
    QString FTempUpperCaseURLSourceString;
    QString FTempURLContent;
    QString FTempContentType;
    QString FURLSourceString;
    QString FUpperCaseURLSourceString;
    QString FCurrentURLSourceString; // emptied by result writing, not by Reset

    // Social counts (never filled by this program).
    qint32 TempShareCnt = 0, TempLikeCnt = 0, TempCommentCnt = 0, TempTotalCnt = 0, TempClickCnt = 0,
           TempCommentsBoxCnt = 0, TempPinterestCnt = 0, TempGPlusCnt = 0, TempLinkedInCnt = 0;

    int64_t TempH1TagCount = 0, TempH2TagCount = 0, TempH3TagCount = 0, TempH4TagCount = 0, TempH5TagCount = 0,
            TempH6TagCount = 0;
    int64_t FTempTitleLength = -1, FTempDescriptionLength = -1, FTempKeywordsLength = -1, FTempKeywordsCount = -1,
            FTempKeywordsinTitleTag = -1, FTempKeywordsinDescriptionTag = -1, FTempKeywordsInHTags = -1;
    int64_t FTempInlineStyleCounter = 0;
    // Facts of a page read as HTML, for the site audit; -1 for other URLs. The
    // titles in the page's head (before "</head>", else before "<body"), the
    // description meta tags anywhere, and the key of the body (BytesHash).
    int64_t FTempTitleCount = -1, FTempDescriptionCount = -1;
    qint64 FBodyHash = 0;

    // The page's contributions to the site-wide counters.
    int64_t TempGLOBALTITLE = 0, TempGLOBALDESCRIPTION = 0, TempGLOBALKEYWORD = 0, TempGLOBALURLWITHOUTTITLETAG = 0,
            TempGLOBALURLTITLETAGTOLONG = 0, TempGLOBALURLTITLETAGTOSHORT = 0, TempGLOBALURLWITHOUTKEYORDTAG = 0,
            TempGLOBALURLKEYWORDTAGTOSHORT = 0, TempGLOBALURLKEYWORDTAGTOLONG = 0,
            TempGLOBALURLWITHOUTDESCRIPTION = 0, TempGLOBALURLDESCRIPTIONTOSHORT = 0,
            TempGLOBALURLDESCRIPTIONTOLONG = 0;
    int64_t TempGLOBALURLWITHPAGERANK[11] = {}; // 0 ... 10
    int64_t TempGLOBALURLWITHUNKNOWNPAGERANK = 0;
    int64_t TempGLOBALURLWITHHTTPSTATUS1XX = 0, TempGLOBALURLWITHHTTPSTATUS2XX = 0, TempGLOBALURLWITHHTTPSTATUS3XX = 0,
            TempGLOBALURLWITHHTTPSTATUS4XX = 0, TempGLOBALURLWITHHTTPSTATUS5XX = 0,
            TempGLOBALURLWITHHTTPSTATUS9XX = 0;
    int64_t TempGLOBALURLWITHCANONICALTAG = 0, TempGLOBALURLWITHALTERNATETAG = 0, TempGLOBALURLWITHREFRESHTAG = 0,
            TempGLOBALURLWITHNOINDEXTAG = 0, TempGLOBALURLWITHNOFOLLOWTAG = 0,
            TempGLOBALURLWITHDIFFERENTHTMLTAGS = 0, TempGLOBALURLWITHDIFFERENTCSSTAGS = 0,
            TempGLOBALURLWITHREDIRECTTAG = 0;
};
