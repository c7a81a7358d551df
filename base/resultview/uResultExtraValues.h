#pragma once
// The values of the result view's database columns (title, description, sizes,
// referring links ...), read from a crawl's result database on a thread of its
// own so that the window stays responsive, and kept by the ID of each URL row
// (the crawl record's DataSetID).

#include "resultview/uResultColumns.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QThread>

#include <array>
#include <atomic>
#include <optional>

class TResultExtraValues
{
public:
    bool IsLoaded(int column) const;
    // The stored text of a text column; empty when the row has none.
    QString Text(qint32 id, int column) const;
    // The stored number of a numeric column; none when the row has none.
    std::optional<qint64> Number(qint32 id, int column) const;
    // The cell text of any database column: a text, or a number in decimal.
    QString CellText(qint32 id, int column) const;
    // Why the URL got no answer, as the crawl stored it; loaded with the status column.
    QString FailureReason(qint32 id) const { return Text(id, colHTTPStatus); }

    void SetText(qint32 id, int column, const QString &text);
    void SetNumber(qint32 id, int column, qint64 number);
    void MarkLoaded(int column);
    // Takes the columns that other holds, replacing what this holds for them.
    void Merge(TResultExtraValues &&other);
    void Clear();

private:
    std::array<bool, ResultColumnCount> FLoaded{};
    std::array<QHash<qint32, QString>, ResultColumnCount> FTexts;
    std::array<QHash<qint32, qint64>, ResultColumnCount> FNumbers;
};

// Reads the wanted database columns of every URL row of a result database.
// Started, it runs to its end or until requestInterruption(); Values() and
// Error() are valid once it has finished.
class TResultExtraLoader : public QThread
{
    Q_OBJECT
public:
    TResultExtraLoader(const QString &fileName, const QString &password, const QList<int> &columns,
                       QObject *parent = nullptr);
    ~TResultExtraLoader() override;

    // Texts are read up to this many characters: what a cell and its tooltip show.
    static constexpr int CellTextLength = 1000;

    const QList<int> &Columns() const { return FColumns; }
    TResultExtraValues &Values() { return FValues; }
    // Empty when the values were read; the database's message otherwise.
    const QString &Error() const { return FError; }

protected:
    void run() override;

private:
    QString FFileName;
    QString FPassword;
    QList<int> FColumns;
    TResultExtraValues FValues;
    QString FError;
};
