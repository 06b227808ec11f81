#include "TMainForm.h"

#include "core/common/Prompter.h"
#include "core/users/TMSysUserSettings.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tidewell {

const QString TMainForm::kCaption = QStringLiteral("Tidewell - v5.7");

TMainForm::TMainForm(Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), prompter_(prompter) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(kCaption);
    resize(1024, 586);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addStretch();
    layout->addWidget(buildBottomPanel());
    setCentralWidget(central);
}

QWidget* TMainForm::buildBottomPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("BottomContainerPanel"));
    panel->setFrameShape(QFrame::StyledPanel);

    auto* exit = new QPushButton(QStringLiteral("Exit"), panel);
    exit->setObjectName(QStringLiteral("ExitBtn"));
    connect(exit, &QPushButton::clicked, this, &TMainForm::ExitBtnClick);

    auto* vesselBox = new QFrame(panel);
    vesselBox->setFrameShape(QFrame::StyledPanel);
    VslNameShape_ = new QLabel(QStringLiteral("MV Demo"), vesselBox);
    VslNameShape_->setObjectName(QStringLiteral("VslNameShape"));
    VslNameShape_->setStyleSheet(QStringLiteral(
        "QLabel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3d6e9e, stop:1 "
        "#2b5179); color: white; font-weight: bold; padding: 3px 8px; }"));
    ImoNoLbl_ = new QLabel(QStringLiteral("Misc. ship data"), vesselBox);
    ImoNoLbl_->setObjectName(QStringLiteral("ImoNoLbl"));
    ImoNoLbl_->setContentsMargins(8, 2, 8, 4);
    auto* vesselLayout = new QVBoxLayout(vesselBox);
    vesselLayout->setContentsMargins(0, 0, 0, 0);
    vesselLayout->setSpacing(0);
    vesselLayout->addWidget(VslNameShape_);
    vesselLayout->addWidget(ImoNoLbl_);

    auto* maker =
        new QLabel(QStringLiteral("Tidewell planned maintenance\ntidewell-pms.example"), panel);
    maker->setObjectName(QStringLiteral("MakerLbl"));

    auto* layout = new QHBoxLayout(panel);
    layout->addWidget(exit);
    layout->addStretch();
    layout->addWidget(vesselBox);
    layout->addWidget(maker);
    return panel;
}

void TMainForm::ShowVesselIdentity(const QString& name, const QString& imoNumber) {
    vesselName_ = name;
    imoNumber_ = imoNumber;
    VslNameShape_->setText(name);
    ImoNoLbl_->setText(imoNumber);
}

void TMainForm::SetUserSettings(TMSysUserSettings* settings) {
    settings_ = settings;
}

bool TMainForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

void TMainForm::FormActivate() {
    if (!settings_ || settings_->isAdmin())
        return;
    if (!windowTitle().contains(QLatin1String("User:")))
        setWindowTitle(windowTitle() + QStringLiteral(", User: ") + settings_->UserName());
}

void TMainForm::ExitBtnClick() {
    if (prompter_.question(QStringLiteral("Are you sure you want to close the application?")))
        close();
}

} // namespace tidewell
