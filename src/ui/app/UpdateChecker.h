#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace tidewell {

class Prompter;

/// Reads the vendor's version description in the background and, when a newer version is
/// offered, asks whether to open its download page. It never downloads or runs anything.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    UpdateChecker(Prompter& prompter, std::function<bool(const QUrl&)> openUrl,
                  QObject* parent = nullptr);

    void setDescriptionUrl(const QUrl& url) { url_ = url; }
    /// Who started a check: the user from the menu, or the window on its own.
    enum class Mode { Asked, Silent };
    /// Starts a check unless one is running. A silent check ignores every error and asks at
    /// most once per run; an asked one reports what it found.
    void check(Mode mode);
    bool busy() const { return reply_ != nullptr; }

    static const QString kNewVersionQuestion;

signals:
    void finished();

private:
    void done(Mode mode);

    Prompter& prompter_;
    std::function<bool(const QUrl&)> openUrl_;
    QNetworkAccessManager* network_;
    QNetworkReply* reply_ = nullptr;
    QUrl url_;
    bool offered_ = false;
    bool tooLarge_ = false; ///< the answer in work passed the size limit and was dropped
};

} // namespace tidewell
