#pragma once

#include "core/db/Database.h"
#include "core/db/Schema.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace tidewell::test {

/// A new register in a fresh temporary folder, built by the real schema code.
struct TempRegister {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    TempRegister() { db = Database::createNew(path()); }
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("Tidewell.mdb")); }
    QString folder() const { return dir.path(); }
};

} // namespace tidewell::test
