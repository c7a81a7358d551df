#pragma once
// Attribute values read out of the text of a tag, or of an anchor with its
// content, in the three forms HTML allows: name="value", name='value' and
// name=value (an unquoted value ends at white space or ">"), with optional
// white space around "=". Every tag of the text is read, in text order.
//
// An attribute matches a wanted name when its own name ends with it, letter
// case ignored. So "data-src" answers for "src" when it stands first in the
// tag: the crawl has always taken a lazy image's real address for its src.

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

// The value of the first matching attribute; empty when there is none, when
// it has no value, or when its quoted value is never closed.
QString HTMLAttributeValue(QStringView text, QLatin1StringView name);

// Whether some matching attribute is in the text (with or without a value).
bool HasHTMLAttribute(QStringView text, QLatin1StringView name);

// Whether some matching attribute has exactly the value, letter case ignored.
bool HasHTMLAttributeValue(QStringView text, QLatin1StringView name, QLatin1StringView value);
