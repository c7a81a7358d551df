#include "resultdb/uResultFileNames.h"

#include "routines/uGlobalRoutines.h"

#include <algorithm>
#include <array>

namespace {

// The locale's order of day, month and year, as a format of numbers only: the
// short date format itself may write a two-digit year, a month name or blanks.
QString NumericDateFormat(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    struct TField
    {
        QChar Letter;
        const char *Numeric;
        qsizetype Position;
    };
    std::array<TField, 3> fields = {{{QLatin1Char('d'), "dd", -1}, {QLatin1Char('M'), "MM", -1},
                                     {QLatin1Char('y'), "yyyy", -1}}};
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        for (TField &field : fields)
            if (!quoted && c == field.Letter && field.Position < 0)
                field.Position = i;
    }
    // A field the format leaves out goes last, in the order day, month, year.
    for (TField &field : fields)
        if (field.Position < 0)
            field.Position = format.size() + (&field - fields.data());
    std::stable_sort(fields.begin(), fields.end(),
                     [](const TField &a, const TField &b) { return a.Position < b.Position; });
    QStringList parts;
    for (const TField &field : fields)
        parts << QLatin1String(field.Numeric);
    return parts.join(QLatin1Char('-'));
}

} // namespace

QString ResultFileNames::HostPart(const QString &url)
{
    const QString host = GetURLHost(url);
    const qsizetype lastDot = host.lastIndexOf(QLatin1Char('.'));
    return lastDot < 0 ? QString() : host.left(lastDot);
}

QString ResultFileNames::Stamp(const QDateTime &startTime, const QLocale &locale)
{
    // Numbers are written with Latin digits whatever the locale's own digits are.
    const QLocale c = QLocale::c();
    return c.toString(startTime.date(), NumericDateFormat(locale)) + QLatin1Char('_') +
           c.toString(startTime.time(), QStringLiteral("HH-mm-ss"));
}

QString ResultFileNames::FileName(const QString &folder, const QString &url, const QDateTime &startTime,
                                  const QString &extension)
{
    return JoinPath(folder, HostPart(url) + QLatin1Char('_') + Stamp(startTime) + extension);
}
