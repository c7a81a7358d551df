/*
 * Scans HTML text for tag attributes and answers three questions about them. ForEachAttribute
 * walks each start tag in text order and splits it into names and values in the quoted, unquoted
 * and bare forms. It hands each pair to a callback that can stop the scan. The three public
 * functions differ only in the callback's test, and each matches names by a suffix that ignores
 * letter case.
 */
#include "engine/uHTMLAttributes.h"

namespace {

bool IsHTMLSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

bool IsASCIILetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Calls visit(name, value, hasValue) for each attribute of each start tag of
// text, in order, until visit returns true; true when it did. Reading ends at
// a quoted value that is never closed, as HTML drops such a tag.
template <typename TVisit>
bool ForEachAttribute(QStringView text, TVisit &&visit)
{
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype open = text.indexOf(u'<', pos);
        if (open < 0 || open + 1 >= n)
            return false;
        qsizetype i = open + 1;
        // Only a '<' followed by an ASCII letter opens a start tag. Otherwise the search resumes
        // one character after the '<'.
        if (!IsASCIILetter(text[i])) {
            pos = i; // an end tag, a comment or a lone "<": text
            continue;
        }
        while (i < n && !IsHTMLSpace(text[i]) && text[i] != u'/' && text[i] != u'>')
            ++i; // the tag's name
        for (;;) {
            while (i < n && (IsHTMLSpace(text[i]) || text[i] == u'/'))
                ++i;
            if (i >= n)
                return false;
            if (text[i] == u'>') {
                ++i;
                break;
            }
            // The first character joins the name even when it is '=', so "<a =x>" yields the name
            // "=x" without a value.
            const qsizetype nameStart = i++; // a first "=" belongs to the name
            while (i < n && !IsHTMLSpace(text[i]) && text[i] != u'/' && text[i] != u'>' && text[i] != u'=')
                ++i;
            const QStringView name = text.mid(nameStart, i - nameStart);
            // The scan looks past white space for '=' without moving i. A bare attribute such as
            // "hidden" therefore stays valueless, and the next name starts at the following word.
            qsizetype after = i;
            while (after < n && IsHTMLSpace(text[after]))
                ++after;
            QStringView value;
            bool hasValue = false;
            if (after < n && text[after] == u'=') {
                hasValue = true;
                i = after + 1;
                while (i < n && IsHTMLSpace(text[i]))
                    ++i;
                if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
                    // The closing quote must match the opening one. A missing one ends the whole
                    // scan with false, not just this tag.
                    const qsizetype close = text.indexOf(text[i], i + 1);
                    if (close < 0)
                        return false;
                    value = text.mid(i + 1, close - i - 1);
                    i = close + 1;
                } else {
                    // An unquoted value keeps any '/', so "href=/a/>" gives "/a/".
                    const qsizetype valueStart = i;
                    while (i < n && !IsHTMLSpace(text[i]) && text[i] != u'>')
                        ++i;
                    value = text.mid(valueStart, i - valueStart);
                }
            }
            if (visit(name, value, hasValue))
                return true;
        }
        pos = i;
    }
    return false;
}

bool Matches(QStringView attribute, QLatin1StringView name)
{
    return attribute.endsWith(name, Qt::CaseInsensitive);
}

} // namespace

QString HTMLAttributeValue(QStringView text, QLatin1StringView name)
{
    QString found;
    // The first matching attribute decides even without a value. The result is then empty and the
    // search stops.
    ForEachAttribute(text, [&](QStringView attribute, QStringView value, bool) {
        if (!Matches(attribute, name))
            return false;
        found = value.toString();
        return true;
    });
    return found;
}

bool HasHTMLAttribute(QStringView text, QLatin1StringView name)
{
    return ForEachAttribute(text, [&](QStringView attribute, QStringView, bool) { return Matches(attribute, name); });
}

bool HasHTMLAttributeValue(QStringView text, QLatin1StringView name, QLatin1StringView value)
{
    return ForEachAttribute(text, [&](QStringView attribute, QStringView v, bool hasValue) {
        // A matching attribute without '=' never counts here, so the scan continues to later
        // attributes and tags.
        return hasValue && Matches(attribute, name) && v.compare(value, Qt::CaseInsensitive) == 0;
    });
}
