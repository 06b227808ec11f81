#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

namespace tidewell {

/// The About box: program and vessel, with links to support and the vendor's web site.
class TAbout : public QDialog {
    Q_OBJECT
public:
    TAbout(const QString& vesselName, std::function<bool(const QUrl&)> openUrl,
           QWidget* parent = nullptr);
};

} // namespace tidewell
