#pragma once
// Making a crawl's result file. The file is made under a temporary name beside
// it (its name + PartSuffix) and takes its own name only once its tables
// exist, so that a crawl killed while the file is being made leaves no file
// without tables under a result file's name.

#include "resultdb/uResultDBSchema.h"

#include <QString>

#include <functional>
#include <vector>

namespace ResultFileCreation {

inline constexpr char PartSuffix[] = ".part";

// Creates `file` with `statements` run on it. A statement that fails is
// handed to `failed` with the engine's text, and the rest still run (the crawl
// logs it and goes on, as it always did). Throws EDatabaseError naming the
// file when it exists already, or cannot be made or renamed; the temporary
// file is removed then.
void Create(const QString &file, const QString &password, const std::vector<TSchemaStatement> &statements,
            const std::function<void(const TSchemaStatement &, const QString &)> &failed);

} // namespace ResultFileCreation
