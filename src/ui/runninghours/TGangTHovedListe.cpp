/*
 * Edits the main list of running hour counters. A component is picked from a combo filled with
 * main or sub components, given today's hours and added. Existing rows can be updated through a
 * TNyeGTimerPHListeFrm or deleted. Each change goes to RunningHourList stamped with the user's
 * real name and the clock's date, and then the tree view is refilled or the row is removed.
 * setUser must be called before the dialog runs, because every change first checks the right it
 * sets, and changed() tells the opener afterwards whether anything was saved.
 */
#include "TGangTHovedListe.h"
#include "TNyeGTimerPHListeFrm.h"
#include "ui/common/AppContext.h"

#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/components/ComponentStore.h"
#include "core/db/DbError.h"
#include "core/runninghours/RunningHourList.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/ColumnFit.h"
#include "ui/common/FormHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tidewell {

namespace {
// Wraps a database failure into the message shown when a save fails, naming the action that
// failed.
QString saveFailed(const DbError& e, const char* what) {
    return vendorFailureMessage(QLatin1String(what), e.driverText());
}

// For text such as "12a" or an empty field, value becomes 0 and the result is false, so callers
// must test the result and not the value.
bool wholeNumber(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}
} // namespace

const QString TGangTHovedListe::kDuplicateMessage =
    QStringLiteral("A component is already in the list with that component number. The component "
                   "will now be select in the list. Please "
                   "edit (update) the value on that entry.");

TGangTHovedListe::TGangTHovedListe(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx),
      db_(ctx.db), prompter_(ctx.prompter), dialogs_(ctx.dialogs), clock_(ctx.clock) {
    setObjectName(QStringLiteral("TGangTHovedListe"));
    setWindowTitle(QStringLiteral("Add running hour mainlist element"));
    componentCombo_ = new QComboBox(this);
    componentCombo_->setObjectName(QStringLiteral("ComboBox1"));
    mainComponentsRadio_ = new QRadioButton(QStringLiteral("Main components"), this);
    mainComponentsRadio_->setObjectName(QStringLiteral("RadioButton1"));
    mainComponentsRadio_->setChecked(true);
    subComponentsRadio_ = new QRadioButton(QStringLiteral("Sub components"), this);
    subComponentsRadio_->setObjectName(QStringLiteral("RadioButton2"));
    hoursEdit_ = namedEdit(this, "Edit2");
    RHListView_ = new QTreeWidget(this);
    RHListView_->setObjectName(QStringLiteral("RHListView"));
    RHListView_->setRootIsDecorated(false);
    RHListView_->setHeaderLabels({QStringLiteral("Component"), QStringLiteral("Name"),
                                  QStringLiteral("R.hours today"),
                                  QStringLiteral("Last modified")});
    RHListView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    RHListView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPushButton* add = namedButton(this, "Button1", QStringLiteral("Add.."));
    QPushButton* update = namedButton(this, "Button4", QStringLiteral("Update.."));
    QPushButton* del = namedButton(this, "Button3", QStringLiteral("Delete.."));
    QPushButton* close = namedButton(this, "Button2", QStringLiteral("Close window"));
    connect(add, &QPushButton::clicked, this, &TGangTHovedListe::addClick);
    connect(update, &QPushButton::clicked, this, &TGangTHovedListe::updateClick);
    connect(del, &QPushButton::clicked, this, &TGangTHovedListe::deleteClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(RHListView_, &QTreeWidget::itemDoubleClicked, this, &TGangTHovedListe::updateClick);
    // Switching between main and sub components refills the combo and clears the hours, which were
    // typed for a component that is no longer offered.
    for (QRadioButton* r : {mainComponentsRadio_, subComponentsRadio_})
        connect(r, &QRadioButton::clicked, this, [this] {
            fillChoice();
            hoursEdit_->clear();
        });

    auto* filter = new QGroupBox(QStringLiteral("Filter components by:"), this);
    auto* fl = new QHBoxLayout(filter);
    fl->addWidget(mainComponentsRadio_);
    fl->addWidget(subComponentsRadio_);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Select component:"), componentCombo_);
    form->addRow(filter);
    form->addRow(QStringLiteral("Running hours today:"), hoursEdit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Components already in the list: "), this));
    layout->addWidget(RHListView_, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(add);
    foot->addWidget(update);
    foot->addWidget(del);
    foot->addStretch();
    foot->addWidget(close);
    layout->addLayout(foot);
    resize(520, 480);
    // fillChoice runs only after both radios exist, because it reads which one is checked.
    fillChoice();
    fillList();
}

void TGangTHovedListe::setUser(bool mayChange, const QString& realName) {
    mayChange_ = mayChange;
    realName_ = realName;
}

void TGangTHovedListe::fillChoice() {
    componentCombo_->clear();
    try {
        componentCombo_->addItems(ComponentStore(db_).componentCaptions(
            subComponentsRadio_->isChecked() ? ComponentStore::Level::Sub
                                             : ComponentStore::Level::Main));
    } catch (const DbError& e) {
        showQueryError(prompter_, e.driverText());
    }
    // No component is preselected, so addClick can recognise an untouched combo by its index of
    // -1.
    componentCombo_->setCurrentIndex(-1);
}

void TGangTHovedListe::fillList() {
    // The current row is remembered by its position, because the refill replaces every item.
    const int selected = RHListView_->currentItem()
                             ? RHListView_->indexOfTopLevelItem(RHListView_->currentItem())
                             : -1;
    RHListView_->clear();
    try {
        for (const RunningHourEntry& e : RunningHourList(db_).entries()) {
            auto* item =
                new QTreeWidgetItem(RHListView_, {e.number, e.name, QString::number(e.hours),
                                                  AppLocale::dateToText(e.lastChanged)});
            // The entry id is stored under the first column's UserRole, and update and delete read
            // it from there.
            item->setData(0, Qt::UserRole, e.id);
        }
    } catch (const DbError& e) {
        showQueryError(prompter_, e.driverText());
    }
    fitColumns(RHListView_, 1); // the name takes the room the others leave
    // This restores the row at the same position if the list is still long enough. If row 3 was
    // remembered and only 3 rows are left, nothing is selected.
    if (selected >= 0 && selected < RHListView_->topLevelItemCount())
        RHListView_->setCurrentItem(RHListView_->topLevelItem(selected));
}

void TGangTHovedListe::selectNumber(const QString& number) {
    // Selects the first row whose component number equals the trimmed number and scrolls it into
    // view; an unknown number changes nothing.
    for (int i = 0; i < RHListView_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = RHListView_->topLevelItem(i);
        if (item->text(0) == number.trimmed()) {
            RHListView_->scrollToItem(item);
            RHListView_->setCurrentItem(item);
            RHListView_->setFocus();
            return;
        }
    }
}

// Shows the refusal message when the right set by setUser is missing; without a call to setUser
// the right stays false.
bool TGangTHovedListe::checkRight() {
    if (!mayChange_)
        prompter_.information(TMSysUserSettings::kRefusalMessage);
    return mayChange_;
}

// The checks run in this order: the right, the hours as a whole number, a chosen component, a
// non-empty number, no existing entry for that number, then the refused component number. The list
// is refilled and the form cleared only after a successful add.
void TGangTHovedListe::addClick() {
    if (!checkRight())
        return;
    int hours = 0;
    if (!wholeNumber(hoursEdit_->text(), hours)) {
        prompter_.information(QStringLiteral(
            "The number you have entered in the running hours today field is not a valid number!"));
        hoursEdit_->clear();
        hoursEdit_->setFocus();
        return;
    }
    if (componentCombo_->currentIndex() < 0) {
        prompter_.information(QStringLiteral("Please select main component first!"));
        return;
    }
    // Takes the first space-separated word of the caption as the component number, so a caption
    // "101 Main engine" gives "101".
    const QString number = componentCombo_->currentText().trimmed().section(QLatin1Char(' '), 0, 0);
    if (number.trimmed().isEmpty() || hoursEdit_->text().trimmed().isEmpty()) {
        prompter_.information(QStringLiteral("Please enter both component number and running hours "
                                             "today, before pressing the add button."));
        return;
    }
    RunningHourList list(db_);
    try {
        // A duplicate is not added; instead the existing row is selected so its value can be
        // updated.
        if (list.entryByNumber(number)) {
            prompter_.information(kDuplicateMessage);
            selectNumber(number);
            return;
        }
        // This component number is refused with the message shown, and the form is cleared.
        if (number == QLatin1String("112")) {
            prompter_.information(QStringLiteral(
                "Can't add running hours on this component!\rIts a certificate component and has "
                "to be entered by date expired!"));
            componentCombo_->setCurrentIndex(-1);
            hoursEdit_->clear();
            return;
        }
        // The new entry is stamped with the user's real name and the clock's date for today.
        list.add(number, hours, realName_, clock_.today());
    } catch (const DbError& e) {
        prompter_.error(saveFailed(e, "Saving the running hours data"));
        return;
    }
    fillList();
    selectNumber(number);
    componentCombo_->setCurrentIndex(-1);
    hoursEdit_->clear();
    // This is set only after the database accepted the add, so the opener reloads only when
    // something really changed.
    changed_ = true;
}

void TGangTHovedListe::updateClick() {
    if (!checkRight())
        return;
    QTreeWidgetItem* item = RHListView_->currentItem();
    // The current item can stay set while nothing is selected, so both conditions are checked.
    if (!item || !item->isSelected()) {
        prompter_.information(QStringLiteral("No items selected in the list!"));
        return;
    }
    std::optional<RunningHourEntry> entry;
    try {
        // The entry is read again from the database by its id rather than taken from the row's
        // texts, so the edit dialog shows the stored value.
        entry = RunningHourList(db_).entry(item->data(0, Qt::UserRole).toLongLong());
    } catch (const DbError& e) {
        showQueryError(prompter_, e.driverText());
        return;
    }
    // An empty result means no entry with that id was found.
    if (!entry) {
        prompter_.information(QStringLiteral("No record found!"));
        return;
    }
    TNyeGTimerPHListeFrm d(ctx_, *entry, realName_, this);
    // The list is refilled only when the edit dialog accepted, which happens only after its save
    // succeeded.
    if (dialogs_.run(d) == QDialog::Accepted) {
        changed_ = true;
        fillList();
    }
    RHListView_->setFocus();
}

void TGangTHovedListe::deleteClick() {
    if (!checkRight())
        return;
    QTreeWidgetItem* item = RHListView_->currentItem();
    if (!item || !item->isSelected()) {
        prompter_.information(QStringLiteral("No items in the list!"));
        return;
    }
    const qint64 id = item->data(0, Qt::UserRole).toLongLong();
    const QString number = item->text(0);
    // A number containing a dot gets the question about subcomponents; any other number gets the
    // one about the component's own jobs.
    const QString question =
        number.contains(QLatin1Char('.'))
            ? QStringLiteral("Are you sure you want to delete? This might affect jobs that are "
                             "allready added with running hours. "
                             "You will have to update those jobs manually with expire dates. Note: "
                             "Deleted subcomponents will use "
                             "parent components running hours if exists.")
            : QStringLiteral("Are you sure you want to delete running hours for this component? "
                             "This will affect jobs that are "
                             "allready added with running hours on this component. You will have "
                             "to update those jobs manually "
                             "with expire dates.");
    if (prompter_.ask(QStringLiteral("Information"), question, Prompter::Icon::Question,
                      Prompter::Buttons::YesNo) != Prompter::Answer::Yes) {
        RHListView_->setFocus();
        return;
    }
    try {
        RunningHourList(db_).remove(id, realName_, clock_.today());
    } catch (const DbError& e) {
        prompter_.error(saveFailed(e, "Saving the running hour data"));
        return;
    }
    // The row is removed locally instead of refilling the list; deleting the item takes it out of
    // the tree.
    delete item;
    changed_ = true;
}

} // namespace tidewell
