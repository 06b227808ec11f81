// tidewell-cli duplicate | classification
#include "Cli.h"
#include "CliOptions.h"
#include "core/common/Clock.h"
#include "core/components/Classification.h"
#include "core/components/ClassificationImport.h"
#include "core/components/ComponentStore.h"
#include "core/components/TreeDuplicator.h"
#include "core/db/Database.h"
#include "core/db/InstanceLock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tidewell {

namespace {

// Builds the nested JSON from the inside out: each sub component goes into its main component,
// each main component into its group, and each group into its category. A level with no entries
// still appears as an empty array rather than a missing key.
QJsonObject classificationJson(const ClassificationFile& file) {
    QJsonArray categories;
    for (const ClassificationCategory& c : file.categories) {
        QJsonArray groups;
        for (const ClassificationGroup& g : c.groups) {
            QJsonArray mains;
            for (const ClassificationMain& m : g.mainComps) {
                QJsonArray subs;
                for (const ClassificationSub& s : m.subComps)
                    subs.append(QJsonObject{{QStringLiteral("nr"), s.nr},
                                            {QStringLiteral("name"), s.name}});
                mains.append(QJsonObject{{QStringLiteral("nr"), m.nr},
                                         {QStringLiteral("name"), m.name},
                                         {QStringLiteral("subComps"), subs}});
            }
            groups.append(QJsonObject{{QStringLiteral("id"), g.id},
                                      {QStringLiteral("name"), g.name},
                                      {QStringLiteral("mainComps"), mains}});
        }
        categories.append(QJsonObject{{QStringLiteral("id"), c.id},
                                      {QStringLiteral("name"), c.name},
                                      {QStringLiteral("groups"), groups}});
    }
    // "file" is the path recorded in the file object, which for `classification list` without
    // --file is the location it was read from.
    return QJsonObject{{QStringLiteral("file"), file.path},
                       {QStringLiteral("categories"), categories}};
}

} // namespace

// Options are taken out of the argument list first, so only positional arguments are left
// afterwards. --suggest only reads the register and prints a proposed number. A real duplication
// needs --to and --name. It opens the register for change under an instance lock, checks that the
// source exists, builds the list of its sub components, narrows that list with --only when given,
// and prints what was created.
int Cli::duplicate(const QStringList& args) {
    CliOptions opts(args);
    QString to, name, only, problem;
    // --to refuses an empty value, but --name and --only accept one ("--name="). An option that is
    // not given leaves its string null, and the checks below use that to tell "not given" from
    // "given empty".
    if (!opts.takeValue(QStringLiteral("--to"), to, problem) ||
        !opts.takeValue(QStringLiteral("--name"), name, problem, CliOptions::Empty::Allowed) ||
        !opts.takeValue(QStringLiteral("--only"), only, problem, CliOptions::Empty::Allowed))
        return usage(problem);
    const bool suggest = opts.takeFlag(QStringLiteral("--suggest"));
    DuplicateOptions options;
    options.specifications = opts.takeFlag(QStringLiteral("--specs"));
    options.jobs = opts.takeFlag(QStringLiteral("--jobs"));
    options.spareParts = opts.takeFlag(QStringLiteral("--spares"));
    // With the options removed, `duplicate 120 --to 130 --name Pump` leaves exactly ["120"]. No
    // positional argument, or a second one, is a usage error.
    if (opts.remaining().size() != 1)
        return usage(QStringLiteral("duplicate wants one source main component number"));
    const QString source = opts.remaining().first().trimmed();
    const FixedClock clock(today_);

    // --suggest is answered before --to and --name are checked, so it works without them. It uses
    // openRegister, not openForChange, so it takes no lock. When no number is suggested,
    // "suggested" is printed as null.
    if (suggest) {
        auto db = openRegister();
        if (!db)
            return kError;
        const auto number = TreeDuplicator(*db, clock).suggestNumber(source);
        out_ << QJsonDocument(
                    QJsonObject{{QStringLiteral("source"), source},
                                {QStringLiteral("suggested"),
                                 number ? QJsonValue(QString::number(*number)) : QJsonValue()}})
                    .toJson(QJsonDocument::Indented);
        return kOk;
    }
    // This checks isNull, not isEmpty, so "--name=" passes here with an empty name and is left to
    // the duplicator to judge.
    if (to.isNull() || name.isNull())
        return usage(QStringLiteral("duplicate wants --to NEW and --name NAME (or --suggest)"));

    // openForChange fills lock, and the lock lives until this function returns, so it covers the
    // duplication and the output.
    std::unique_ptr<InstanceLock> lock;
    auto db = openForChange(lock);
    if (!db)
        return kError;
    bool isNumber = false;
    // A source that is not a whole number, such as "12a", gets the same message as an absent
    // component. It is not treated as a usage error.
    const qint64 sourceNumber = source.toLongLong(&isNumber);
    if (!isNumber ||
        ComponentStore(*db).GetMainComponentState(sourceNumber) != ComponentStore::State::Present)
        return fail(QStringLiteral("There is no main component %1.").arg(source));
    TreeDuplicator duplicator(*db, clock);
    std::vector<DuplicateItem> items = duplicator.sourceItems(source);
    // A main component that exists but has no sub components has nothing to duplicate.
    if (items.empty())
        return fail(kNoSubcomponentsMessage.trimmed());
    // Empty pieces such as the middle of "a,,b" are skipped, and each piece is trimmed before it
    // is compared. An empty "--only=" gives no pieces at all, so every item stays unchecked. A
    // number that is not among the items stops everything before the duplicator runs.
    if (!only.isNull()) {
        // As in the dialog: everything off, then each one named on, with its ancestors.
        for (DuplicateItem& item : items)
            item.checked = false;
        for (const QString& wanted : only.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto at = std::find_if(items.begin(), items.end(), [&](const DuplicateItem& i) {
                return i.number == wanted.trimmed();
            });
            if (at == items.end())
                return fail(QStringLiteral("%1 is not a sub component of %2.")
                                .arg(wanted.trimmed(), source));
            setDuplicateItemChecked(items, static_cast<size_t>(at - items.begin()), true);
        }
    }
    // Any status other than Done becomes a failure using duplicateMessage's text, and nothing is
    // written to out_.
    const DuplicateResult result = duplicator.duplicate(source, to, name, items, options);
    if (result.status != DuplicateStatus::Done)
        return fail(duplicateMessage(result.status));
    // The sub numbers follow the order of result.created. The revived numbers are listed
    // separately, next to whether the main component itself was revived.
    QJsonArray subs;
    for (const DuplicateItem& sub : result.created)
        subs.append(sub.number);
    out_ << QJsonDocument(QJsonObject{{QStringLiteral("mainNumber"), result.mainNumber},
                                      {QStringLiteral("mainRevived"), result.mainRevived},
                                      {QStringLiteral("subNumbers"), subs},
                                      {QStringLiteral("revived"),
                                       QJsonArray::fromStringList(result.revived)}})
                .toJson(QJsonDocument::Indented);
    return kOk;
}

// --file is optional. The first positional argument must be "list" or "import". list takes nothing
// more, while import needs at least one component number. Every number is checked against the file
// before the register is opened, so one unknown number stops the import before any lock is taken.
int Cli::classification(const QStringList& args) {
    CliOptions opts(args);
    QString path, problem;
    if (!opts.takeValue(QStringLiteral("--file"), path, problem))
        return usage(problem);
    QStringList rest = opts.remaining();
    if (rest.isEmpty())
        return usage(QStringLiteral("classification wants list or import"));
    const QString action = rest.takeFirst();
    const bool list = action == QLatin1String("list");
    if (!list && action != QLatin1String("import"))
        return usage(QStringLiteral("classification wants list or import, not '%1'").arg(action));
    if (list && !rest.isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(rest.first()));
    if (!list && rest.isEmpty())
        return usage(QStringLiteral("classification import wants component numbers"));

    // Without --file, the candidate locations come from programDir_ and dataDir_. With --file,
    // only that one path is tried.
    const ClassificationFile file = ClassificationFile::readFirst(
        path.isNull() ? ClassificationFile::locations(programDir_, dataDir_) : QStringList{path});
    if (file.status != ClassificationFile::Status::Read)
        return fail(file.failureMessage());
    if (list) {
        out_ << QJsonDocument(classificationJson(file)).toJson(QJsonDocument::Indented);
        return kOk;
    }

    // Each number is checked through the selection, and picks() then gives what
    // importClassification receives. The failure message shows the number trimmed, with the path
    // of the file that was read.
    ClassificationSelection selection(file.categories);
    for (const QString& number : rest) {
        if (!selection.checkNumber(number))
            return fail(QStringLiteral("%1 is not in the classification file %2.")
                            .arg(number.trimmed(), file.path));
    }
    // The lock is taken only after the file has been read and every number accepted.
    std::unique_ptr<InstanceLock> lock;
    auto db = openForChange(lock);
    if (!db)
        return kError;
    const ClassificationImportResult result = importClassification(*db, selection.picks());
    out_ << QJsonDocument(
                QJsonObject{
                    {QStringLiteral("inserted"), QJsonArray::fromStringList(result.inserted)},
                    {QStringLiteral("renamed"), QJsonArray::fromStringList(result.renamed)},
                    {QStringLiteral("revived"), QJsonArray::fromStringList(result.revived)}})
                .toJson(QJsonDocument::Indented);
    return kOk;
}

} // namespace tidewell
