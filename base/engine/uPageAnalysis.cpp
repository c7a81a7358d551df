#include "engine/uPageAnalysis.h"

#include "routines/uCharsetDecoder.h"
#include "routines/uMimeTypeTable.h"
#include "routines/uGlobalRoutines.h"
#include "routines/uHTMLEntities.h"
#include "engine/uHTMLAttributes.h"
#include "engine/uURLPreparation.h"
#include "resultdb/uURLHash.h"

#include <QMutexLocker>

#include <algorithm>
#include <array>

namespace {

// The next occurrence of a marker at or after a position of a forward scan;
// with a test, the next occurrence the test accepts. The last answer is kept,
// so a marker that lies far ahead, or nowhere, is searched for once instead of
// once per tag: the scan stays linear.
class TForwardFinder
{
public:
    using TAccept = bool (*)(const QString &text, qsizetype at);

    TForwardFinder(const QString &text, QLatin1StringView marker, TAccept accept = nullptr)
        : FText(text), FMarker(marker), FAccept(accept)
    {
    }

    // Callers ask with positions that never decrease.
    qsizetype NextFrom(qsizetype from)
    {
        if (FExhausted)
            return -1;
        if (FFound >= from)
            return FFound;
        FFound = FText.indexOf(FMarker, from);
        while (FFound >= 0 && FAccept && !FAccept(FText, FFound))
            FFound = FText.indexOf(FMarker, FFound + 1);
        FExhausted = FFound < 0;
        return FFound;
    }

private:
    const QString &FText;
    QLatin1StringView FMarker;
    TAccept FAccept;
    qsizetype FFound = -1;
    bool FExhausted = false;
};

// Where a tag, an anchor or a heading that opens at p ends (the position
// after it): after its closer, or at the next opener of its own kind when that
// comes first, so that texts of one kind never overlap and a page of openers
// with one closer at its end costs no more than its length. -1 when no closer
// follows at all.
qsizetype EnclosedEnd(qsizetype p, TForwardFinder &closer, qsizetype closerLength, TForwardFinder &opener)
{
    const qsizetype close = closer.NextFrom(p);
    if (close < 0)
        return -1;
    const qsizetype next = opener.NextFrom(p + 1);
    return next >= 0 && next < close ? next : close + closerLength;
}

// A heading opener: "<H", its level's digit, then a blank or ">".
bool IsHeadingOpener(const QString &upper, qsizetype at)
{
    return at + 3 < upper.size() && (upper.at(at + 3) == QLatin1Char(' ') || upper.at(at + 3) == QLatin1Char('>'));
}

const QLatin1StringView ScriptOpener("<SCRIPT");
const QLatin1StringView ScriptCloser("</SCRIPT>");

// When the end of the text kept so far and the start of the rest together
// form a script opener (a removed block joined them), the number of its
// characters that lie at the end of the kept text; otherwise 0.
qsizetype SpanningOpenerLength(const QString &keptUpper, QStringView restUpper)
{
    for (qsizetype k = 1; k < ScriptOpener.size(); ++k) {
        if (keptUpper.endsWith(ScriptOpener.left(k)) && restUpper.startsWith(ScriptOpener.mid(k)))
            return k;
    }
    return 0;
}

// Removes script blocks as if, again and again, the first "<SCRIPT" of the
// whole text were cut out through the first "</SCRIPT>" after it, stopping at
// an opener without a closer. Built in one pass; an opener that only arises
// where a cut joins two pieces is found as the repeated search would find it.
void RemoveScriptBlocks(QString &text, QString &upper)
{
    qsizetype open = upper.indexOf(ScriptOpener);
    if (open < 0)
        return;
    QString kept, keptUpper;
    kept.reserve(text.size());
    keptUpper.reserve(text.size());
    qsizetype pos = 0;      // start of the text not yet copied
    qsizetype spanning = 0; // opener characters at the end of kept (0: the opener is at open)
    for (;;) {
        const qsizetype close = upper.indexOf(ScriptCloser, spanning ? pos : open);
        if (close < 0)
            break; // the open script and everything after it stay
        if (spanning) {
            kept.chop(spanning);
            keptUpper.chop(spanning);
        } else {
            kept.append(QStringView(text).mid(pos, open - pos));
            keptUpper.append(QStringView(upper).mid(pos, open - pos));
        }
        pos = close + ScriptCloser.size();
        spanning = SpanningOpenerLength(keptUpper, QStringView(upper).mid(pos));
        if (!spanning && (open = upper.indexOf(ScriptOpener, pos)) < 0)
            break;
    }
    kept.append(QStringView(text).mid(pos));
    keptUpper.append(QStringView(upper).mid(pos));
    text.swap(kept);
    upper.swap(keptUpper);
}

// RepairText for the short texts decoded per tag. Every sequence it replaces
// holds a "%", a "&" or a character outside ASCII, so a text without any of
// them comes back unchanged and skips the whole table: a page with very many
// meta tags or headings would otherwise pay for the table once per tag.
QString Decoded(const QString &text, TRepairTextScope scope)
{
    const bool mayChange = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= 0x80 || c == QLatin1Char('%') || c == QLatin1Char('&');
    });
    return mayChange ? RepairText(text, scope) : text;
}

// The page counters of one measured text (title, description or keywords).
void CountMeasure(int64_t length, int minLength, int maxLength, int64_t &present, int64_t &tooShort,
                  int64_t &tooLong, int64_t &missing)
{
    if (length > 0) {
        ++present;
        if (length < minLength)
            ++tooShort;
        else if (length > maxLength)
            ++tooLong;
    } else {
        ++missing;
    }
}

bool IsParsableMimeType(const QString &mimeType)
{
    return mimeType == QLatin1String("text/html") || mimeType == QLatin1String("text/css") ||
           mimeType == QLatin1String("application/xml") || mimeType == QLatin1String("application/x-httpd-php");
}

// The type a page is read as: the server's, else (it named none) the one its
// file name suggests, as a browser would. Only the server's type is stored.
QString TypeToReadAs(const TURLWorkerState &state)
{
    return state.FCurrentMimeType.isEmpty() ? MimeTypeOfURLFileName(state.FCurrentURL) : state.FCurrentMimeType;
}

bool PassesParseGate(const TURLWorkerState &state, const TPageAnalysisSettings &settings)
{
    return state.FCurrentHTTPStatus < 400 && !state.FURLSource.isEmpty() && state.FCurrentURLLocation == 0 &&
           !state.FUpperCaseCurrentURL.contains(QLatin1String("DATA:")) &&
           IsParsableMimeType(TypeToReadAs(state)) && state.FCurrentURLLevel <= settings.FMaxURLLevel &&
           ValidURL(state.FUpperCaseCurrentURL);
}

// Entries of a sorted list are gathered during the scan and added at the end;
// the list sorts them when it is read.
void AddSortedEntries(TSortedStringList &list, const QStringList &entries)
{
    if (entries.isEmpty())
        return;
    list.append(entries);
}

class THTMLScan
{
public:
    THTMLScan(TURLWorkerState &state, const TPageAnalysisSettings &settings, TGlobalAnalysisData &global,
              const TAddURLItem &addURLItem, TRepairTextScope repairScope)
        : S(state), FSettings(settings), FGlobal(global), FAddURLItem(addURLItem), FRepairScope(repairScope),
          FSource(state.FURLSourceString), FUpper(state.FUpperCaseURLSourceString),
          FNextTagEnd(FUpper, TagEnd), FNextAnchorEnd(FUpper, QLatin1StringView("</A>")),
          FNextLink(FUpper, LinkOpener), FNextImage(FUpper, ImageOpener), FNextAnchor(FUpper, AnchorOpener),
          FNextMeta(FUpper, MetaOpener),
          FNextHeadingEnd{{{FUpper, QLatin1StringView("</H1>")},
                           {FUpper, QLatin1StringView("</H2>")},
                           {FUpper, QLatin1StringView("</H3>")},
                           {FUpper, QLatin1StringView("</H4>")},
                           {FUpper, QLatin1StringView("</H5>")},
                           {FUpper, QLatin1StringView("</H6>")}}},
          FNextHeading{{{FUpper, QLatin1StringView("<H1"), IsHeadingOpener},
                        {FUpper, QLatin1StringView("<H2"), IsHeadingOpener},
                        {FUpper, QLatin1StringView("<H3"), IsHeadingOpener},
                        {FUpper, QLatin1StringView("<H4"), IsHeadingOpener},
                        {FUpper, QLatin1StringView("<H5"), IsHeadingOpener},
                        {FUpper, QLatin1StringView("<H6"), IsHeadingOpener}}}
    {
    }

    // Every tag in the order of its position; each "<" is a candidate position.
    void Run()
    {
        S.FTempDescriptionCount = 0;
        for (qsizetype p = FUpper.indexOf(QLatin1Char('<')); p >= 0; p = FUpper.indexOf(QLatin1Char('<'), p + 1)) {
            const QStringView at = QStringView(FUpper).mid(p);
            if (!FHeadEnded)
                HeadTag(at);
            if (at.startsWith(LinkOpener))
                LinkTag(p);
            else if (at.startsWith(ImageOpener))
                ImageTag(p);
            else if (at.startsWith(AnchorOpener))
                Anchor(p);
            else if (at.startsWith(MetaOpener))
                MetaTag(p);
            else if (FSettings.FDetectHTags && at.size() > 3 && at[1] == QLatin1Char('H') &&
                     (at[3] == QLatin1Char(' ') || at[3] == QLatin1Char('>')))
                Heading(p);
        }
        S.FTempTitleCount = FHeadEnded || FTitlesBeforeBody < 0 ? FTitles : FTitlesBeforeBody;
        AddSortedEntries(S.FTempTagList, FMetaEntries);
        AddSortedEntries(S.FTempHTagList, FHeadingEntries);
    }

private:
    static constexpr QLatin1StringView TagEnd{">"};
    static constexpr QLatin1StringView LinkOpener{"<LINK "};
    static constexpr QLatin1StringView ImageOpener{"<IMG "};
    static constexpr QLatin1StringView AnchorOpener{"<A "};
    static constexpr QLatin1StringView MetaOpener{"<META "};

    // Whether the tag's name is `name`: a blank, "/" or ">" (or the text's
    // end) follows it, so that "<TITLES" or "<BODYX" are other tags.
    static bool IsTag(QStringView at, QLatin1StringView name)
    {
        if (!at.startsWith(name))
            return false;
        if (at.size() == name.size())
            return true;
        const QChar next = at[name.size()];
        return next == QLatin1Char('>') || next == QLatin1Char('/') || next.isSpace();
    }

    // The titles of the page's head: those before "</head>", or before
    // "<body" in a page without "</head>". A title further on (an SVG
    // image's, say) is no title of the page. Called for every tag until
    // "</head>".
    void HeadTag(QStringView at)
    {
        if (IsTag(at, QLatin1StringView("<TITLE")))
            ++FTitles;
        else if (IsTag(at, QLatin1StringView("</HEAD")))
            FHeadEnded = true;
        else if (FTitlesBeforeBody < 0 && IsTag(at, QLatin1StringView("<BODY")))
            FTitlesBeforeBody = FTitles;
    }

    // The tag from p through the next ">" (or up to the next opener of its
    // kind); false when no ">" follows.
    bool TagAt(qsizetype p, TForwardFinder &opener, QString &tag, QStringView &upperTag)
    {
        const qsizetype end = EnclosedEnd(p, FNextTagEnd, TagEnd.size(), opener);
        if (end < 0)
            return false;
        tag = FSource.mid(p, end - p);
        upperTag = QStringView(FUpper).mid(p, end - p);
        return true;
    }

    void LinkTag(qsizetype p)
    {
        QString tag;
        QStringView upper;
        if (!TagAt(p, FNextLink, tag, upper))
            return;
        if (HasHTMLAttributeValue(tag, QLatin1StringView("rel"), QLatin1StringView("alternate"))) {
            const QString href = HTMLAttributeValue(tag, QLatin1StringView("href"));
            if (!href.isEmpty())
                S.FTempAlternateList.append(href + QStringLiteral("#|TS|#"));
            ++S.TempGLOBALURLWITHALTERNATETAG;
        }
        if (HasHTMLAttributeValue(tag, QLatin1StringView("rel"), QLatin1StringView("canonical"))) {
            const QString href = HTMLAttributeValue(tag, QLatin1StringView("href"));
            if (!href.isEmpty())
                S.FTempCanonicalList.append(href + QStringLiteral("\n\r"));
            ++S.TempGLOBALURLWITHCANONICALTAG;
        }
        if (upper.contains(QLatin1StringView("NOINDEX")))
            ++S.TempGLOBALURLWITHNOINDEXTAG;
        if (upper.contains(QLatin1StringView("NOFOLLOW")))
            ++S.TempGLOBALURLWITHNOFOLLOWTAG;
        if (HasHTMLAttributeValue(tag, QLatin1StringView("http-equiv"), QLatin1StringView("refresh")))
            ++S.TempGLOBALURLWITHREFRESHTAG;
        FAddURLItem(tag, ckLinkTag);
    }

    void ImageTag(qsizetype p)
    {
        QString tag;
        QStringView upper;
        if (!TagAt(p, FNextImage, tag, upper))
            return;
        FAddURLItem(tag, ckImageTag);
        QMutexLocker lock(&FGlobal.Lock);
        ++FGlobal.FGlobalImageLinks;
    }

    void Anchor(qsizetype p)
    {
        const qsizetype end = EnclosedEnd(p, FNextAnchorEnd, 4, FNextAnchor);
        if (end < 0)
            return;
        FAddURLItem(FSource.mid(p, end - p), ckAnchor);
    }

    void MetaTag(qsizetype p)
    {
        QString tag;
        QStringView upper;
        if (!TagAt(p, FNextMeta, tag, upper))
            return;
        const QString content = HTMLAttributeValue(tag, QLatin1StringView("content"));
        const bool httpEquiv = HasHTMLAttribute(tag, QLatin1StringView("http-equiv"));
        const QString name = httpEquiv ? HTMLAttributeValue(tag, QLatin1StringView("http-equiv"))
                                       : HTMLAttributeValue(tag, QLatin1StringView("name"));
        if (name.isEmpty())
            return;
        const QString upperName = UpperCaseSameLength(name);
        if (!httpEquiv && upperName == QLatin1String("DESCRIPTION"))
            ++S.FTempDescriptionCount;
        // Keywords and the description are kept and measured as they read.
        const bool readText = upperName == QLatin1String("KEYWORDS") || upperName == QLatin1String("DESCRIPTION");
        const QString decoded =
            readText ? DecodeHTMLCharacterReferences(Decoded(content, FRepairScope)) : Decoded(content, FRepairScope);
        if (upperName == QLatin1String("KEYWORDS")) {
            // Appended in place and counted item by item: a page of many
            // keywords tags must not copy and re-split the whole text per tag.
            if (S.FTempTagKeywords.isEmpty()) {
                S.FTempTagKeywords = decoded;
            } else {
                S.FTempTagKeywords += QLatin1Char(',');
                S.FTempTagKeywords += decoded;
            }
            FKeywordItems += decoded.isEmpty() ? 0 : CountKeywords(decoded) - 1;
            S.FTempKeywordsLength = S.FTempTagKeywords.size();
            S.FTempKeywordsCount = S.FTempTagKeywords.isEmpty() ? -1 : FKeywordItems + 1;
            CountMeasure(S.FTempKeywordsLength, FSettings.FMinKeywordsLength, FSettings.FMaxKeywordsLength,
                         S.TempGLOBALKEYWORD, S.TempGLOBALURLKEYWORDTAGTOSHORT, S.TempGLOBALURLKEYWORDTAGTOLONG,
                         S.TempGLOBALURLWITHOUTKEYORDTAG);
        } else if (upperName == QLatin1String("DESCRIPTION")) {
            S.FTempTagDescription = decoded;
            S.FTempDescriptionLength = decoded.size();
            CountMeasure(S.FTempDescriptionLength, FSettings.FMinDescriptionLength, FSettings.FMaxDescriptionLength,
                         S.TempGLOBALDESCRIPTION, S.TempGLOBALURLDESCRIPTIONTOSHORT, S.TempGLOBALURLDESCRIPTIONTOLONG,
                         S.TempGLOBALURLWITHOUTDESCRIPTION);
        } else if (upperName == QLatin1String("ROBOTS")) {
            S.FCurrentRobotsTag = content;
        } else if (upperName == QLatin1String("EXPIRES")) {
            S.FCurrentExpiresTag = content;
        } else if (upperName == QLatin1String("REVISIT-AFTER")) {
            S.FCurrentRevisitTag = content;
        } else if (upperName == QLatin1String("ABSTRACT")) {
            S.FCurrentAbstractTag = content;
        } else if (upperName == QLatin1String("GOOGLEBOT")) {
            S.FCurrentGoogleBotTag = content;
        } else if (upperName == QLatin1String("REFRESH")) {
            S.FCurrentRefreshTag = content;
            FAddURLItem(content, ckMetaRefresh);
        }
        FMetaEntries.append(name + QStringLiteral("#|TCS|#") + decoded + QStringLiteral("#|TS|#"));
    }

    void Heading(qsizetype p)
    {
        if (p + 2 >= FSource.size())
            return;
        const char16_t digit = FSource.at(p + 2).unicode();
        if (digit < u'1' || digit > u'6')
            return; // <HR>, <H >, ...
        const int level = digit - u'0';
        const qsizetype end = EnclosedEnd(p, FNextHeadingEnd[size_t(level - 1)], 5, FNextHeading[size_t(level - 1)]);
        if (end < 0)
            return;
        const QString text = Decoded(StripHTMLTags(FSource.mid(p, end - p)), FRepairScope);
        int64_t *const counts[6] = {&S.TempH1TagCount, &S.TempH2TagCount, &S.TempH3TagCount,
                                    &S.TempH4TagCount, &S.TempH5TagCount, &S.TempH6TagCount};
        ++*counts[level - 1];
        FHeadingEntries.append(QLatin1Char('H') + QString::number(level) + QStringLiteral("#|TCS|#") + text +
                               QStringLiteral("#|TS|#"));
    }

    TURLWorkerState &S;
    const TPageAnalysisSettings &FSettings;
    TGlobalAnalysisData &FGlobal;
    const TAddURLItem &FAddURLItem;
    const TRepairTextScope FRepairScope;
    const QString &FSource;
    const QString &FUpper;
    TForwardFinder FNextTagEnd;
    TForwardFinder FNextAnchorEnd;
    TForwardFinder FNextLink, FNextImage, FNextAnchor, FNextMeta;
    std::array<TForwardFinder, 6> FNextHeadingEnd;
    std::array<TForwardFinder, 6> FNextHeading;
    // Titles so far, and those before the first "<body" (-1: none yet).
    int64_t FTitles = 0, FTitlesBeforeBody = -1;
    bool FHeadEnded = false;
    // Non-blank items of the keywords gathered so far.
    int64_t FKeywordItems = 0;
    QStringList FMetaEntries;
    QStringList FHeadingEntries;
};

// The page's counters into the site-wide ones, in one locked step. The
// PageRank counters arrive here already raised by the worker for the page's
// rank, so adding them is what counts the page once under its rank.
void MergePageCounters(const TURLWorkerState &s, TGlobalAnalysisData &g)
{
    QMutexLocker lock(&g.Lock);
    g.FGlobalHCount += s.TempH1TagCount + s.TempH2TagCount + s.TempH3TagCount + s.TempH4TagCount +
                       s.TempH5TagCount + s.TempH6TagCount;
    g.FGlobalH1Count += s.TempH1TagCount;
    g.FGlobalH2Count += s.TempH2TagCount;
    g.FGlobalH3Count += s.TempH3TagCount;
    g.FGlobalH4Count += s.TempH4TagCount;
    g.FGlobalH5Count += s.TempH5TagCount;
    g.FGlobalH6Count += s.TempH6TagCount;
    g.FGlobalInlineCSSCount += s.FTempInlineStyleCounter;

    g.FGLOBALTITLE += s.TempGLOBALTITLE;
    g.FGLOBALDESCRIPTION += s.TempGLOBALDESCRIPTION;
    g.FGLOBALKEYWORD += s.TempGLOBALKEYWORD;
    g.FGLOBALURLWITHOUTTITLETAG += s.TempGLOBALURLWITHOUTTITLETAG;
    g.FGLOBALURLTITLETAGTOLONG += s.TempGLOBALURLTITLETAGTOLONG;
    g.FGLOBALURLTITLETAGTOSHORT += s.TempGLOBALURLTITLETAGTOSHORT;
    g.FGLOBALURLWITHOUTKEYORDTAG += s.TempGLOBALURLWITHOUTKEYORDTAG;
    g.FGLOBALURLKEYWORDTAGTOSHORT += s.TempGLOBALURLKEYWORDTAGTOSHORT;
    g.FGLOBALURLKEYWORDTAGTOLONG += s.TempGLOBALURLKEYWORDTAGTOLONG;
    g.FGLOBALURLWITHOUTDESCRIPTION += s.TempGLOBALURLWITHOUTDESCRIPTION;
    g.FGLOBALURLDESCRIPTIONTOSHORT += s.TempGLOBALURLDESCRIPTIONTOSHORT;
    g.FGLOBALURLDESCRIPTIONTOLONG += s.TempGLOBALURLDESCRIPTIONTOLONG;
    TCounter TGlobalAnalysisData::*const pageRank[11] = {
        &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK0, &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK1,
        &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK2, &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK3,
        &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK4, &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK5,
        &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK6, &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK7,
        &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK8, &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK9,
        &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK10};
    for (int rank = 0; rank <= 10; ++rank)
        g.*pageRank[rank] += s.TempGLOBALURLWITHPAGERANK[rank];
    g.FGLOBALURLWITHUNKNOWNPAGERANK += s.TempGLOBALURLWITHUNKNOWNPAGERANK;

    g.FGLOBALURLWITHCANONICALTAG += s.TempGLOBALURLWITHCANONICALTAG;
    g.FGLOBALURLWITHALTERNATETAG += s.TempGLOBALURLWITHALTERNATETAG;
    g.FGLOBALURLWITHREFRESHTAG += s.TempGLOBALURLWITHREFRESHTAG;
    g.FGLOBALURLWITHNOINDEXTAG += s.TempGLOBALURLWITHNOINDEXTAG;
    g.FGLOBALURLWITHNOFOLLOWTAG += s.TempGLOBALURLWITHNOFOLLOWTAG;
    g.FGLOBALURLWITHDIFFERENTHTMLTAGS += s.TempGLOBALURLWITHDIFFERENTHTMLTAGS;
    g.FGLOBALURLWITHDIFFERENTCSSTAGS += s.TempGLOBALURLWITHDIFFERENTCSSTAGS;
    g.FGLOBALURLWITHREDIRECTTAG += s.TempGLOBALURLWITHREDIRECTTAG;
}

void AnalyseHTML(TURLWorkerState &s, const TPageAnalysisSettings &settings, TGlobalAnalysisData &global,
                 const TAddURLItem &addURLItem, TRepairTextScope repairScope)
{
    s.FCurrentURLSourceString = s.FURLSourceString;
    s.FBodyHash = BytesHash(s.FURLSource);
    QString &source = s.FURLSourceString;
    source.replace(QLatin1Char('\n'), QLatin1Char(' '));
    source.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.FCurrentSiteSize = source.size();
    QString upper = UpperCaseSameLength(source);

    s.FTempInlineStyleCounter = CountOccurrences(QStringLiteral(" STYLE=\""), upper);

    s.FTempTagTitle =
        DecodeHTMLCharacterReferences(ExtractTextBetween(source, upper, QStringLiteral("<title>"), QStringLiteral("</title>")));
    s.FTempTitleLength = s.FTempTagTitle.size();
    CountMeasure(s.FTempTitleLength, settings.FMinTitleLength, settings.FMaxTitleLength, s.TempGLOBALTITLE,
                 s.TempGLOBALURLTITLETAGTOSHORT, s.TempGLOBALURLTITLETAGTOLONG, s.TempGLOBALURLWITHOUTTITLETAG);

    s.FTempTagDocType = ExtractTextBetween(source, upper, QStringLiteral("<!doctype"), QStringLiteral(">"));
    // The attributes between "<base" and ">", read as the tag they belong to.
    s.FTempTagBase = HTMLAttributeValue(
        QStringLiteral("<base ") + ExtractTextBetween(source, upper, QStringLiteral("<base"), QStringLiteral(">")),
        QLatin1StringView("href"));

    RemoveScriptBlocks(source, upper);
    s.FUpperCaseURLSourceString = std::move(upper);

    THTMLScan(s, settings, global, addURLItem, repairScope).Run();
    // A page without the tag lacks a description or keywords as much as one
    // with an empty tag (its length stays -1: no tag).
    if (s.FTempDescriptionLength < 0)
        ++s.TempGLOBALURLWITHOUTDESCRIPTION;
    if (s.FTempKeywordsLength < 0)
        ++s.TempGLOBALURLWITHOUTKEYORDTAG;
    MergePageCounters(s, global);
}

// Calls found(text) for the text between each opener and the next closer after
// it (both matched without regard to letter case), in the order of the openers.
// A text ends no later than the next opener.
template <typename TFound>
void ForEachEnclosedText(const QString &source, QLatin1StringView opener, QLatin1StringView closer, TFound &&found)
{
    const QString upper = UpperCaseSameLength(source);
    TForwardFinder nextClose(upper, closer);
    TForwardFinder nextOpener(upper, opener);
    for (qsizetype p = nextOpener.NextFrom(0); p >= 0; p = nextOpener.NextFrom(p + 1)) {
        qsizetype end = nextClose.NextFrom(p + opener.size());
        if (end < 0)
            break; // nothing can end any more
        const qsizetype next = nextOpener.NextFrom(p + 1);
        if (next >= 0 && next < end)
            end = next;
        const qsizetype from = p + opener.size();
        found(source.mid(from, end - from));
    }
}

void AnalyseSitemap(const QString &source, const TAddURLItem &addURLItem)
{
    ForEachEnclosedText(source, QLatin1StringView("<LOC>"), QLatin1StringView("</LOC>"),
                        [&](const QString &location) { addURLItem(location, ckSitemapLocation); });
}

bool IsQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

void AnalyseStyleSheet(const QString &source, const TAddURLItem &addURLItem)
{
    ForEachEnclosedText(source, QLatin1StringView("URL("), QLatin1StringView(")"), [&](QString reference) {
        if (!reference.isEmpty() && IsQuote(reference.front()))
            reference.remove(0, 1);
        if (!reference.isEmpty() && IsQuote(reference.back()))
            reference.chop(1);
        addURLItem(reference, ckStyleSheetURL);
    });
}

} // namespace

void AnalysePage(TURLWorkerState &state, const TPageAnalysisSettings &settings, TGlobalAnalysisData &global,
                 const TAddURLItem &addURLItem)
{
    if (!PassesParseGate(state, settings)) {
        if (state.FCurrentHTTPStatus < 400)
            state.FCurrentSiteSize = state.FResponseContentLength;
        return;
    }

    // The whole repair table mends UTF-8 read with a single-byte code page;
    // text decoded as Unicode only gets its references and escapes replaced,
    // as the other rows would turn correct characters into wrong ones.
    TDecodedText decoded = DecodeText(state.FURLSource, state.FCurrentCharset);
    const TRepairTextScope repairScope =
        IsUnicodeCharset(decoded.Charset) ? TRepairTextScope::ReferencesOnly : TRepairTextScope::AllRows;
    state.FURLSourceString = RepairText(decoded.Text, repairScope);
    decoded.Text = QString(); // as large as the page: not kept through the analysis
    state.FCurrentSiteSize = state.FURLSourceString.size();
    state.FCurrentURLSourceString.clear();

    const QString mimeType = TypeToReadAs(state);
    if (mimeType == QLatin1String("text/html"))
        AnalyseHTML(state, settings, global, addURLItem, repairScope);
    if (settings.FDetectXMLFiles &&
        (mimeType == QLatin1String("text/xml") || mimeType == QLatin1String("application/xml")))
        AnalyseSitemap(state.FURLSourceString, addURLItem);
    if (settings.FDetectCSSFiles && mimeType == QLatin1String("text/css"))
        AnalyseStyleSheet(state.FURLSourceString, addURLItem);

    if (state.FCurrentURLFailureStatus == ufsNotAnalysed)
        state.FCurrentURLFailureStatus = ufsNoFailure;
}
