/*
 * A send dialog that uploads the register over FTP on a worker thread while the form shows a log
 * and a progress bar. sendClick checks the fields, saves the transfer options to the user's
 * settings, builds an FtpTarget and starts a QThread around SendData::run. The worker reaches the
 * form only through queued calls to appendLog, the progress bar and finishSend. finishSend joins
 * and drops the thread, reports failures, re-enables Send unless the data was sent, stores the
 * server address and emits sendFinished. During a send, Close or Escape asks first, sets cancel_
 * and waits in a local event loop; the destructor sets cancel_ and joins the thread.
 */
#include "TSendDataFrm.h"
#include "ui/common/AppContext.h"

#include "core/backup/SendDataSettings.h"
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/MetaStore.h"
#include "ui/common/FormHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tidewell {

const QString TSendDataFrm::kMissingInput =
    QStringLiteral("Please enter username, password and ip address!");
const QString TSendDataFrm::kEncryptedIsPassive =
    QStringLiteral("Encrypted data is always sent in passive mode.");
const QString TSendDataFrm::kStopQuestion =
    QStringLiteral("The data is still being sent. Do you want to stop sending and close the "
                   "window?");

TSendDataFrm::TSendDataFrm(AppContext& ctx, QSettings& settings, QWidget* parent)
    : QDialog(parent), db_(ctx.db), prompter_(ctx.prompter), clock_(ctx.clock),
      settings_(settings) {
    setObjectName(QStringLiteral("TSendDataFrm"));
    setWindowTitle(QStringLiteral("Send data"));

    auto* options = new QGroupBox(QStringLiteral("Options:"), this);
    UsernameEdt_ = namedEdit(options, "UsernameEdt");
    UsernameEdt_->setReadOnly(true);
    // The username is the vessel's name and cannot be edited.
    UsernameEdt_->setText(ctx.vessel.name);
    passwordEdit_ = namedEdit(options, "Edit2");
    passwordEdit_->setEchoMode(QLineEdit::Password);
    serverEdit_ = namedEdit(options, "Edit3", 40);
    try {
        serverEdit_->setText(MetaStore(db_).serverIp());
    } catch (const DbError&) {
        // No stored address: the field starts empty.
    }
    // The server address comes from the register, while the passive, encrypt and CA options come
    // from the user's settings.
    const SendDataSettings stored = SendDataSettings::load(settings_);
    PassiveModeChk_ = new QCheckBox(QStringLiteral("Passive mode"), options);
    PassiveModeChk_->setObjectName(QStringLiteral("PassiveModeChk"));
    PassiveModeChk_->setChecked(stored.passive);
    EncryptChk_ = new QCheckBox(QStringLiteral("Encrypt (FTPS)"), options);
    EncryptChk_->setObjectName(QStringLiteral("EncryptChk"));
    EncryptChk_->setChecked(stored.encrypt);
    // The CA file has no field of its own; it is kept from the settings and written back unchanged
    // on each send.
    caFile_ = stored.caFile;
    auto* form = new QFormLayout(options);
    form->addRow(QStringLiteral("Username:"), UsernameEdt_);
    form->addRow(QStringLiteral("Password:"), passwordEdit_);
    form->addRow(QStringLiteral("Server ip:"), serverEdit_);
    auto* modes = new QHBoxLayout;
    modes->addWidget(PassiveModeChk_);
    modes->addWidget(EncryptChk_);
    modes->addStretch();
    form->addRow(modes);
    // The client cannot secure a data connection that the server opens: an encrypted send is
    // always passive, and the dialog says so.
    auto* passiveNote = new QLabel(kEncryptedIsPassive, options);
    passiveNote->setObjectName(QStringLiteral("EncryptedPassiveLbl"));
    passiveNote->setWordWrap(true);
    form->addRow(passiveNote);
    // Checking Encrypt forces passive on and locks that box; unchecking Encrypt unlocks the box
    // but leaves it checked.
    const auto showEncryption = [this, passiveNote](bool encrypt) {
        if (encrypt)
            PassiveModeChk_->setChecked(true);
        PassiveModeChk_->setEnabled(!encrypt);
        passiveNote->setVisible(encrypt);
    };
    connect(EncryptChk_, &QCheckBox::toggled, this, showEncryption);
    // Called once so the form starts in the state the stored encrypt flag asks for.
    showEncryption(EncryptChk_->isChecked());

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    auto* info = new QWidget(pages_);
    info->setObjectName(QStringLiteral("SendInfoPage"));
    auto* infoLayout = new QVBoxLayout(info);
    auto* howTo = new QLabel(QStringLiteral("Please specify the username, password and server ip "
                                            "in the fields above, then press send."),
                             info);
    howTo->setWordWrap(true);
    infoLayout->addWidget(howTo);
    infoLayout->addWidget(new QLabel(
        QStringLiteral("All maintenance data will be sent to the office version."), info));
    infoLayout->addStretch();
    auto* logPage = new QWidget(pages_);
    logPage->setObjectName(QStringLiteral("LogPage"));
    logMemo_ = new QPlainTextEdit(logPage);
    logMemo_->setObjectName(QStringLiteral("Memo1"));
    logMemo_->setReadOnly(true);
    SendProgressBar_ = new QProgressBar(logPage);
    SendProgressBar_->setObjectName(QStringLiteral("SendProgressBar"));
    SendProgressBar_->setRange(0, 100);
    SendProgressBar_->setValue(0);
    auto* logLayout = new QVBoxLayout(logPage);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->addWidget(logMemo_);
    logLayout->addWidget(SendProgressBar_);
    // Page 0 holds the instructions and page 1 the log; sendClick switches to page 1.
    pages_->addWidget(info);
    pages_->addWidget(logPage);

    sendButton_ = namedButton(this, "Button1", QStringLiteral("Send"));
    sendButton_->setDefault(true);
    auto* close = namedButton(this, "Button2", QStringLiteral("Close window"));
    connect(sendButton_, &QPushButton::clicked, this, &TSendDataFrm::sendClick);
    // Close goes through the overridden reject, so it asks before abandoning a running send.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttonRow({sendButton_, close}));
    resize(440, 420);
}

TSendDataFrm::~TSendDataFrm() {
    // A running worker is told to stop and is joined before the widgets it reports to are
    // destroyed.
    if (worker_) {
        cancel_ = true;
        worker_->wait();
    }
}

QStringList TSendDataFrm::logLines() const {
    const QString text = logMemo_->toPlainText();
    // An empty log gives an empty list rather than a list holding one empty line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TSendDataFrm::appendLog(const QString& line) {
    logMemo_->appendPlainText(line);
}

void TSendDataFrm::sendClick() {
    // A second click during a send is ignored; the button is also disabled while a send runs.
    if (worker_)
        return;
    // The trimmed values are checked, so a password made only of spaces counts as missing.
    if (UsernameEdt_->text().trimmed().isEmpty() || passwordEdit_->text().trimmed().isEmpty() ||
        serverEdit_->text().trimmed().isEmpty()) {
        prompter_.information(kMissingInput);
        // Focus goes to the password, since the username field is read-only.
        passwordEdit_->setFocus();
        return;
    }
    pages_->setCurrentIndex(1);
    logMemo_->clear();
    SendProgressBar_->setValue(0);
    sendButton_->setEnabled(false);

    SendDataSettings options;
    options.passive = PassiveModeChk_->isChecked();
    options.encrypt = EncryptChk_->isChecked();
    options.caFile = caFile_;
    // The options are saved before the send starts, whatever its outcome.
    options.save(settings_);

    FtpTarget target;
    target.server = serverEdit_->text().trimmed();
    target.user = UsernameEdt_->text().trimmed();
    target.password = passwordEdit_->text().trimmed();
    target.passive = options.passive;
    target.tls = options.encrypt;
    target.caFile = options.caFile;
    // The path and date are read on this thread; the lambda captures copies of them and of target,
    // so the worker reads no widgets.
    const QString registerPath = db_.path();
    const QDate today = clock_.today();
    // Reset before each send so a stop from the previous send does not end this one.
    cancel_ = false;

    // The worker reports through queued calls; this form outlives it (it waits for it).
    worker_.reset(QThread::create([this, registerPath, today, target] {
        SendData::Hooks hooks;
        hooks.log = [this](const QString& line) {
            QMetaObject::invokeMethod(
                this, [this, line] { appendLog(line); }, Qt::QueuedConnection);
        };
        hooks.progress = [this](qint64 sent, qint64 total) {
            // For example, 512 of 2048 bytes gives 25; a total of zero shows 0. The product sent *
            // 100 is computed in 64 bits.
            const int percent = total > 0 ? static_cast<int>(sent * 100 / total) : 0;
            QMetaObject::invokeMethod(
                this, [this, percent] { SendProgressBar_->setValue(percent); },
                Qt::QueuedConnection);
            // Returning false asks the transfer to stop.
            return !cancel_;
        };
        // The atomic flag is written by the GUI thread and read here.
        hooks.cancelled = [this] { return cancel_.load(); };
        const SendResult result = SendData::run(registerPath, today, target, hooks);
        // Posted last, so finishSend runs on the GUI thread after the worker's earlier queued log
        // and progress calls.
        QMetaObject::invokeMethod(
            this, [this, result] { finishSend(result); }, Qt::QueuedConnection);
    }));
    worker_->start();
}

void TSendDataFrm::finishSend(const SendResult& result) {
    // The thread posts this call as its final step, so the wait is short and worker_ can then be
    // freed.
    worker_->wait();
    worker_.reset();
    const QString message = SendData::failureMessage(result);
    if (!message.isEmpty())
        prompter_.information(message);
    // The failure details follow the lines already logged during the send.
    for (const QString& line : SendData::failureLines(result))
        appendLog(line);
    if (result.outcome != SendOutcome::Sent)
        sendButton_->setEnabled(true);
    try {
        // A failure to store the server address is logged instead of interrupting the dialog.
        SendData::rememberServer(db_, serverEdit_->text(), result);
    } catch (const DbError& e) {
        appendLog(QStringLiteral("Error: ") + e.driverText());
    }
    // stopSending's local event loop quits on this signal.
    emit sendFinished(result.outcome);
}

bool TSendDataFrm::stopSending() {
    // With no send running, the dialog may close at once.
    if (!worker_)
        return true;
    // On No, the send continues and the dialog stays open.
    if (!prompter_.question(kStopQuestion))
        return false;
    cancel_ = true;
    // The transfer notices the cancel within a second; what it still reports is taken first.
    QEventLoop loop;
    connect(this, &TSendDataFrm::sendFinished, &loop, &QEventLoop::quit);
    // Checked again because finishSend can have cleared worker_ while the question was open, and
    // then the signal would never arrive to end the loop.
    if (worker_)
        loop.exec();
    return true;
}

void TSendDataFrm::reject() {
    // Escape and the Close window button both come here; answering No keeps the dialog open.
    if (stopSending())
        QDialog::reject();
}

void TSendDataFrm::closeEvent(QCloseEvent* event) {
    if (stopSending())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace tidewell
