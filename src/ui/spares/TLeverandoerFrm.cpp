/*
 * Shows one supplier as a read-only card. Single-line values go into labels that can be selected,
 * and the address and other info go into read-only plain-text boxes. OK just accepts. Everything
 * is copied from the Supplier at construction and the database is never read, so the card shows
 * the data as the caller loaded it.
 */
#include "TLeverandoerFrm.h"

#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tidewell {

TLeverandoerFrm::TLeverandoerFrm(const Supplier& s, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("TLeverandoerFrm"));
    setWindowTitle(QStringLiteral("Supplier"));
    // The labels can be selected with the mouse, so values such as phone numbers can be copied.
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    auto memo = [this](const char* name, const QString& text) {
        auto* m = new QPlainTextEdit(text, this);
        m->setObjectName(QLatin1String(name));
        m->setReadOnly(true);
        // The height is capped at 70 pixels, so a long address or note scrolls inside its box
        // instead of stretching the form.
        m->setMaximumHeight(70);
        return m;
    };
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), label("lblName", s.name));
    form->addRow(QStringLiteral("Address:"), memo("reAddress", s.address));
    form->addRow(QStringLiteral("Telephone:"), label("lblTelephone", s.telephone));
    form->addRow(QStringLiteral("Fax:"), label("lblFax", s.fax));
    form->addRow(QStringLiteral("E-mail:"), label("lblEmail", s.email));
    form->addRow(QStringLiteral("Other info:"), memo("memoOtherInfo", s.otherInfo));
    QPushButton* ok = namedButton(this, "Button1", QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ok}));
    setMinimumWidth(380);
}

} // namespace tidewell
