#pragma once
// The command line's options with a value, given as "--option VALUE" or
// "--option=VALUE".

#include <QLatin1String>
#include <QStringList>

// True when args[i] is `option` with its value: the value goes to `target`
// and i moves past it. False for any other word, and for `option` as the last
// word without a value (the caller then names it as unknown).
inline bool OptionValue(const QStringList &args, qsizetype &i, const char *option, QString &target)
{
    const QLatin1String o(option);
    const QString &a = args[i];
    if (a == o && i + 1 < args.size()) {
        target = args[++i];
        return true;
    }
    if (a.size() > o.size() && a.startsWith(o) && a[o.size()] == QLatin1Char('=')) {
        target = a.mid(o.size() + 1);
        return true;
    }
    return false;
}
