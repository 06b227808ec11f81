#pragma once

#include "core/backup/SendData.h"

#include <QDialog>
#include <QThread>
#include <atomic>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QStackedWidget;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class Prompter;

/// "Send data": packs the register and uploads it to the office's FTP server. The send runs
/// on a worker thread; the log and a progress bar of the bytes sent update while it runs.
class TSendDataFrm : public QDialog {
    Q_OBJECT
public:
    /// settings: the user's own settings, where the send options are remembered.
    TSendDataFrm(AppContext& ctx, QSettings& settings, QWidget* parent = nullptr);
    ~TSendDataFrm() override;

    static const QString kMissingInput;
    static const QString kStopQuestion;
    /// The note shown while "Encrypt (FTPS)" is checked.
    static const QString kEncryptedIsPassive;

    void sendClick();
    bool isSending() const { return worker_ != nullptr; }
    QStringList logLines() const;

signals:
    /// A send has ended, however it ended.
    void sendFinished(tidewell::SendOutcome outcome);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void appendLog(const QString& line);
    void finishSend(const SendResult& result);
    bool stopSending();

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    QSettings& settings_;
    QLineEdit* UsernameEdt_;
    QLineEdit* passwordEdit_;
    QLineEdit* serverEdit_;
    QCheckBox* PassiveModeChk_;
    QCheckBox* EncryptChk_;
    QStackedWidget* pages_;
    QPlainTextEdit* logMemo_;
    QProgressBar* SendProgressBar_;
    QPushButton* sendButton_;
    std::unique_ptr<QThread> worker_;
    std::atomic<bool> cancel_{false};
    QString caFile_;
};

} // namespace tidewell
