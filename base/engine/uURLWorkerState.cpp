#include "engine/uURLWorkerState.h"

#include <algorithm>

QStringList TSortedStringList::SortedEntries() const
{
    QStringList sorted = *this;
    std::stable_sort(sorted.begin(), sorted.end());
    return sorted;
}

void TURLWorkerState::Reset()
{
    // Everything back to its default, except the page source kept for storage,
    // which result writing empties itself, and the social counts (always 0).
    const QString keptSource = FCurrentURLSourceString;
    const qint32 share = TempShareCnt, like = TempLikeCnt, comment = TempCommentCnt, total = TempTotalCnt,
                 click = TempClickCnt, box = TempCommentsBoxCnt, pin = TempPinterestCnt, gplus = TempGPlusCnt,
                 linkedIn = TempLinkedInCnt;
    static_cast<TURLWorkerState &>(*this) = TURLWorkerState();
    FCurrentURLSourceString = keptSource;
    TempShareCnt = share, TempLikeCnt = like, TempCommentCnt = comment, TempTotalCnt = total, TempClickCnt = click,
    TempCommentsBoxCnt = box, TempPinterestCnt = pin, TempGPlusCnt = gplus, TempLinkedInCnt = linkedIn;
}
