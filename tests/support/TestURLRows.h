#pragma once
// Test helper: adds n URL rows (on a closed loopback port) to a result file,
// so that reading or auditing the file takes a while.

#include "resultdb/uResultDBReader.h"
#include "resultdb/uURLRowStatements.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

inline void AddURLRows(const QString &file, int n)
{
    TResultDBReader db(file);
    ASSERT_TRUE(db.Database().transaction());
    QSqlQuery q(db.Database());
    ASSERT_TRUE(q.prepare(URLRowStatements::NewURLRowStatement(false)));
    for (int i = 0; i < n; ++i) {
        URLRowStatements::BindNewURLRow(q, QStringLiteral("http://127.0.0.1:1/bulk/%1.html").arg(i), QString(), 0);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    ASSERT_TRUE(db.Database().commit());
}
