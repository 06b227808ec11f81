/*
 * Builds the About dialog: the program name and version, the vessel name when one is given, a
 * group with the maker's text and two link labels, and an OK button that accepts. The links carry
 * no real address in their markup; each label's activation calls the injected openUrl with the URL
 * captured for it, so the caller decides how an address is opened.
 */
#include "TAbout.h"

#include "core/common/AppSettings.h"
#include "core/common/Version.h"
#include "ui/common/FormHelpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tidewell {

namespace {
QLabel* link(const QString& name, const QString& text, const QUrl& url,
             const std::function<bool(const QUrl&)>& openUrl, QWidget* parent) {
    // The href is only "#"; the URL travels in the lambda, and toHtmlEscaped keeps a caption
    // holding < or & from being read as markup.
    auto* label =
        new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // parent is the connection's context, so the link stops working when the group is destroyed;
    // the bool from openUrl is dropped.
    QObject::connect(label, &QLabel::linkActivated, parent, [openUrl, url] { openUrl(url); });
    return label;
}
} // namespace

TAbout::TAbout(const QString& vesselName, std::function<bool(const QUrl&)> openUrl, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TAbout"));
    setWindowTitle(QStringLiteral("Tidewell"));
    const AppSettings& s = AppSettings::current();

    auto* title = new QLabel(
        QStringLiteral(
            "<b style=\"font-size:14pt\">Tidewell</b><br>Planned maintenance system, version ") +
            QLatin1String(kProgramVersion),
        this);
    // The label is added even without a vessel name; it then stays empty.
    auto* vessel = new QLabel(this);
    vessel->setObjectName(QStringLiteral("Label7"));
    if (!vesselName.isEmpty())
        vessel->setText(QStringLiteral("Vessel name: ") + vesselName);

    auto* group = new QGroupBox(QStringLiteral("Program info:"), this);
    auto* info = new QVBoxLayout(group);
    info->addWidget(new QLabel(QStringLiteral("Made by Tidewell Marine Software, 2026."), group));
    info->addWidget(new QLabel(QStringLiteral("The maintenance register of one vessel: jobs, "
                                              "history, running hours and spare parts."),
                               group));
    // The caption is fixed while the address is "mailto:" followed by the support address from the
    // current settings.
    info->addWidget(link(QStringLiteral("SupportEmailLbl"), QStringLiteral("Support email"),
                         QUrl(QStringLiteral("mailto:") + s.supportEmail), openUrl, group));
    // The homepage address serves as both the caption and the target.
    info->addWidget(
        link(QStringLiteral("WebAddressLbl"), s.homepageUrl, QUrl(s.homepageUrl), openUrl, group));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    // As the default button, OK is pressed by the Enter key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(vessel);
    layout->addWidget(group);
    layout->addLayout(buttonRow({ok}));
}

} // namespace tidewell
