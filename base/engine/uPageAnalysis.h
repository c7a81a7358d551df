#pragma once
// The text-scan analysis of one fetched page: title, doctype, base, meta tags,
// link relations, headings, inline styles, and every link, image, style-sheet
// reference and sitemap location, each handed to admission as it is met.

#include "engine/uCrawlRecords.h"
#include "engine/uURLWorkerState.h"

#include <functional>

// What the analysis needs besides the worker's per-URL state.
struct TPageAnalysisSettings
{
    bool FDetectHTags = true;
    bool FDetectXMLFiles = true;
    bool FDetectCSSFiles = true;
    int FMaxURLLevel = 10;
    int FMinTitleLength = 30, FMaxTitleLength = 60;
    int FMinDescriptionLength = 70, FMaxDescriptionLength = 160;
    int FMinKeywordsLength = 150, FMaxKeywordsLength = 175;
};

// Admission of one candidate text of a kind (TURLCandidateKind).
using TAddURLItem = std::function<void(const QString &text, quint16 kind)>;

// Runs the parse gate and, when it passes, the analysis of state.FURLSource,
// filling the per-URL fields and lists of state, adding the page's counters to
// global (under its lock) and calling addURLItem for every candidate text.
void AnalysePage(TURLWorkerState &state, const TPageAnalysisSettings &settings, TGlobalAnalysisData &global,
                 const TAddURLItem &addURLItem);
