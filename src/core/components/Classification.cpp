#include "Classification.h"

#include "core/common/AppSettings.h"
#include "core/common/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

namespace tidewell {

namespace {

// A classification list is a few hundred kilobytes; anything far larger is not one.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

/// "id", "nr" and "name" are read as text, whether the file writes them as strings or numbers.
QString text(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return v.toVariant().toString();
    return {};
}

QJsonArray array(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toArray();
}

/// A whole number written as the register writes it (no blanks, sign or leading zeros), so
/// that the numbers of its sub components begin with exactly this text.
bool isMainNumber(const QString& nr) {
    bool ok = false;
    const int value = nr.toInt(&ok);
    return ok && value != 0 && QString::number(value) == nr;
}

/// A sub number: its main number, a point and a further part, without blanks (the picking
/// tree's captions put a blank between number and name).
bool isSubNumberOf(const QString& nr, const QString& main) {
    return nr.startsWith(main + QLatin1Char('.')) && nr.size() > main.size() + 1 &&
           !nr.contains(QLatin1Char(' '));
}

ClassificationFile malformed(ClassificationFile f, const QString& problem) {
    f.status = ClassificationFile::Status::Malformed;
    f.problem = problem;
    f.categories.clear();
    return f;
}

} // namespace

ClassificationFile ClassificationFile::read(const QString& path) {
    ClassificationFile f;
    f.path = path;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return f; // Missing
    if (file.size() > kMaxFileSize)
        return malformed(f, QStringLiteral("the file is too large to be a classification list"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return malformed(
            f, QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset));
    if (!doc.isObject() || !doc.object().value(QLatin1String("categories")).isArray())
        return malformed(f, QStringLiteral("there is no array \"categories\""));

    for (const QJsonValue& c : array(doc.object(), "categories")) {
        const QJsonObject co = c.toObject();
        ClassificationCategory category{text(co, "id"), text(co, "name"), {}};
        for (const QJsonValue& g : array(co, "groups")) {
            const QJsonObject go = g.toObject();
            ClassificationGroup group{text(go, "id"), text(go, "name"), {}};
            for (const QJsonValue& m : array(go, "mainComps")) {
                const QJsonObject mo = m.toObject();
                ClassificationMain main{text(mo, "nr"), text(mo, "name"), {}};
                if (!isMainNumber(main.nr))
                    return malformed(f, QStringLiteral("the main component \"%1\" has no whole "
                                                       "number")
                                            .arg(main.nr));
                for (const QJsonValue& s : array(mo, "subComps")) {
                    const QJsonObject so = s.toObject();
                    ClassificationSub sub{text(so, "nr"), text(so, "name")};
                    if (!isSubNumberOf(sub.nr, main.nr))
                        return malformed(f, QStringLiteral("the sub component \"%1\" does not "
                                                           "belong to main component %2")
                                                .arg(sub.nr, main.nr));
                    main.subComps.push_back(std::move(sub));
                }
                group.mainComps.push_back(std::move(main));
            }
            category.groups.push_back(std::move(group));
        }
        f.categories.push_back(std::move(category));
    }
    f.status = Status::Read;
    return f;
}

ClassificationFile ClassificationFile::readFirst(const QStringList& places) {
    const QString path = locate(places);
    if (!path.isEmpty())
        return read(path);
    ClassificationFile missing;
    missing.path = places.join(QLatin1Char('\n'));
    return missing;
}

QString ClassificationFile::failureMessage() const {
    // A file that is there but wrong is the user's to mend; only a missing one is the vendor's.
    if (status == Status::Malformed)
        return QStringLiteral("The component file ") + path + QStringLiteral(" cannot be read: ") +
               problem;
    return QStringLiteral("Could not find component file. Contact ") +
           AppSettings::current().supportEmail + QLatin1Char('\n') + path;
}

QStringList ClassificationFile::locations(const QString& programDir, const QString& dataDir) {
    return ProgramFiles::candidates(ProgramFiles::classificationFile(), programDir, dataDir);
}

QString ClassificationFile::locate(const QStringList& places) {
    return ProgramFiles::firstExisting(places);
}

QString capitalFirst(const QString& text) {
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

} // namespace tidewell
